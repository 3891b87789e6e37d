#pragma once

#include "cmd_engine.h"

#include <QThread>
#include <atomic>

// Waits for a module interface to be offered an address by DHCP after switching it to DHCP.
// Placeholder: the DHCP wait itself is filled in with the network configuration work.
class DHCPThread : public QThread
{
    Q_OBJECT
public:
    using QThread::QThread;

    void SetEngine(CCmdEngine* engine) { mEngine = engine; }
    void SetNetIf(CCmdEngine::eNetIf_t netIf) { mNetIf = netIf; }

signals:
    void PostAppStatusMessage(QString message);
    void PostIpAddressOffered(CCmdEngine::eNetIf_t netIf);

protected:
    void run() override;

private:
    std::atomic<CCmdEngine*> mEngine{nullptr};
    std::atomic<CCmdEngine::eNetIf_t> mNetIf{CCmdEngine::eNetIfControl};
};
