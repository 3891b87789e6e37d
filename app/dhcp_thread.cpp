#include "dhcp_thread.h"

#include "host_address.h"

#include <chrono>

DHCPThread::~DHCPThread()
{
    RequestStop();
    wait();
}

void DHCPThread::StartWait()
{
    {
        std::lock_guard<std::mutex> lock(mStopMutex);
        mStopRequested = false;
    }
    start();
}

void DHCPThread::RequestStop()
{
    {
        std::lock_guard<std::mutex> lock(mStopMutex);
        mStopRequested = true;
    }
    mStopCondition.notify_all();
}

bool DHCPThread::WaitPollInterval()
{
    std::unique_lock<std::mutex> lock(mStopMutex);
    return !mStopCondition.wait_for(lock, std::chrono::milliseconds(kPollIntervalMs),
                                    [this] { return mStopRequested; });
}

void DHCPThread::run()
{
    CCmdEngine* engine = mEngine;
    const CCmdEngine::eNetIf_t netIf = mNetIf;
    if (!engine)
        return;

    emit PostAppStatusMessage(tr("Obtaining IP Address from DHCP..."));
    engine->SetIpMode(netIf, 1);

    QString offered; // keeps the last value read successfully
    for (int attempt = 0; attempt < kPollCount; ++attempt) {
        if (!WaitPollInterval())
            return;
        // A module that was disconnected meanwhile (removed, or another one selected) is not ours
        // to configure any more.
        if (!engine->IsConnected())
            break;
        QString value;
        if (engine->GetDhcpAddress(netIf, value) == 0)
            offered = value;
        if (!offered.isEmpty() && IsIpv4Address(offered)) {
            emit PostIpAddressOffered(netIf);
            return;
        }
    }
    emit PostAppStatusMessage(tr("Could not obtain IP address from DHCP"));
}
