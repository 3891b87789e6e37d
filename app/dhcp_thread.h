#pragma once

#include "cmd_engine.h"

#include <QList>
#include <QThread>
#include <atomic>
#include <mutex>

class CDhcpWait;

// Switches module interfaces to DHCP, one after the other, and waits, off the GUI thread, for the
// module to be offered an address on each (CDhcpWait: up to 60 polls, 500 ms apart). The main
// window applies an offer when PostIpAddressOffered arrives; finished() ends every wait. A module
// that refuses the mode ends the waits at once with "Set Network Configuration failed".
class DHCPThread : public QThread
{
    Q_OBJECT
public:
    using QThread::QThread;
    ~DHCPThread() override;

    void SetEngine(CCmdEngine* engine) { mEngine = engine; }
    void SetNetIf(CCmdEngine::eNetIf_t netIf) { SetNetIfs({netIf}); }
    // The interfaces the next wait switches, in this order.
    void SetNetIfs(const QList<CCmdEngine::eNetIf_t>& netIfs);
    QList<CCmdEngine::eNetIf_t> NetIfs() const;

    // Starts a wait for the interfaces set with SetNetIf or SetNetIfs.
    void StartWait();
    // Ends a running wait at its next poll, without a report (the window goes away, or the module
    // it was started on is disconnected).
    void RequestStop();

signals:
    void PostAppStatusMessage(QString message);
    void PostIpAddressOffered(CCmdEngine::eNetIf_t netIf);

protected:
    void run() override;

private:
    // Publishes the running wait so that RequestStop reaches it; false when a stop came first.
    bool Attach(CDhcpWait* wait);
    // One interface; false when the waits end here.
    bool WaitOn(CCmdEngine* engine, CCmdEngine::eNetIf_t netIf);

    std::atomic<CCmdEngine*> mEngine{nullptr};
    mutable std::mutex mWaitMutex;
    QList<CCmdEngine::eNetIf_t> mNetIfs{CCmdEngine::eNetIfControl}; // guarded by mWaitMutex
    CDhcpWait* mWait = nullptr;                                     // guarded by mWaitMutex
    bool mStopRequested = false;                                    // guarded by mWaitMutex
};
