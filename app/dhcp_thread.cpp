#include "dhcp_thread.h"

#include "dhcp_wait.h"
#include "thread_handoff.h"

DHCPThread::~DHCPThread()
{
    RequestStop();
    wait();
}

void DHCPThread::StartWait()
{
    {
        std::lock_guard<std::mutex> lock(mWaitMutex);
        mStopRequested = false;
    }
    start();
}

void DHCPThread::RequestStop()
{
    std::lock_guard<std::mutex> lock(mWaitMutex);
    mStopRequested = true;
    if (mWait)
        mWait->RequestStop();
}

bool DHCPThread::Attach(CDhcpWait* wait)
{
    std::lock_guard<std::mutex> lock(mWaitMutex);
    mWait = wait;
    return !mStopRequested;
}

void DHCPThread::run()
{
    CCmdEngine* engine = mEngine;
    const CCmdEngine::eNetIf_t netIf = mNetIf;
    if (!engine)
        return;

    emit PostAppStatusMessage(tr("Obtaining IP Address from DHCP..."));
    CDhcpWait wait(engine, netIf);
    if (!Attach(&wait)) {
        Attach(nullptr);
        return;
    }
    // Ends early when the module is disconnected meanwhile (removed, or another one selected):
    // it is no longer the module the user asked to configure.
    const bool offered = wait.WaitForOffer();
    ThreadHandoff::ReleaseToMainThread(); // the wait comes before finished() on the main thread
    if (!Attach(nullptr))
        return;
    if (offered)
        emit PostIpAddressOffered(netIf);
    else
        emit PostAppStatusMessage(tr("Could not obtain IP address from DHCP"));
}
