#pragma once

#include "cmd_engine.h"

#include <QThread>
#include <atomic>
#include <condition_variable>
#include <mutex>

// Switches one module interface to DHCP and waits for the module to be offered an address:
// up to kPollCount polls, kPollIntervalMs apart. The main window applies the offer when
// PostIpAddressOffered arrives; finished() ends every wait.
class DHCPThread : public QThread
{
    Q_OBJECT
public:
    static constexpr int kPollCount = 60;
    static constexpr int kPollIntervalMs = 500;

    using QThread::QThread;
    ~DHCPThread() override;

    void SetEngine(CCmdEngine* engine) { mEngine = engine; }
    void SetNetIf(CCmdEngine::eNetIf_t netIf) { mNetIf = netIf; }
    CCmdEngine::eNetIf_t GetNetIf() const { return mNetIf; }

    // Starts a wait for the interface set with SetNetIf.
    void StartWait();
    // Ends a running wait at its next poll (used when the window goes away).
    void RequestStop();

signals:
    void PostAppStatusMessage(QString message);
    void PostIpAddressOffered(CCmdEngine::eNetIf_t netIf);

protected:
    void run() override;

private:
    // Waits one poll interval; false when a stop was requested.
    bool WaitPollInterval();

    std::atomic<CCmdEngine*> mEngine{nullptr};
    std::atomic<CCmdEngine::eNetIf_t> mNetIf{CCmdEngine::eNetIfControl};
    std::mutex mStopMutex;
    std::condition_variable mStopCondition;
    bool mStopRequested = false; // guarded by mStopMutex
};
