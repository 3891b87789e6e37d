#pragma once

#include "cmd_engine.h"

#include <QThread>
#include <atomic>
#include <mutex>

class CDhcpWait;

// Switches one module interface to DHCP and waits, off the GUI thread, for the module to be
// offered an address (CDhcpWait: up to 60 polls, 500 ms apart). The main window applies the offer
// when PostIpAddressOffered arrives; finished() ends every wait.
class DHCPThread : public QThread
{
    Q_OBJECT
public:
    using QThread::QThread;
    ~DHCPThread() override;

    void SetEngine(CCmdEngine* engine) { mEngine = engine; }
    void SetNetIf(CCmdEngine::eNetIf_t netIf) { mNetIf = netIf; }

    // Starts a wait for the interface set with SetNetIf.
    void StartWait();
    // Ends a running wait at its next poll, without a report (used when the window goes away).
    void RequestStop();

signals:
    void PostAppStatusMessage(QString message);
    void PostIpAddressOffered(CCmdEngine::eNetIf_t netIf);

protected:
    void run() override;

private:
    // Publishes the running wait so that RequestStop reaches it; false when a stop came first.
    bool Attach(CDhcpWait* wait);

    std::atomic<CCmdEngine*> mEngine{nullptr};
    std::atomic<CCmdEngine::eNetIf_t> mNetIf{CCmdEngine::eNetIfControl};
    std::mutex mWaitMutex;
    CDhcpWait* mWait = nullptr;  // guarded by mWaitMutex
    bool mStopRequested = false; // guarded by mWaitMutex
};
