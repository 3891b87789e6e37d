/*
 * Runs DHCP waits for a list of interfaces on a worker thread. StartWait() clears the old stop
 * request and starts run(), which calls WaitOn() for one interface after another until one fails
 * or a stop arrives. The current wait lives on the worker's stack and is shared through mWait,
 * under mWaitMutex, so that RequestStop() can reach it.
 */
#include "dhcp_thread.h"

#include "dhcp_wait.h"
#include "thread_handoff.h"

DHCPThread::~DHCPThread()
{
    RequestStop();
    wait();
}

void DHCPThread::SetNetIfs(const QList<CCmdEngine::eNetIf_t>& netIfs)
{
    std::lock_guard<std::mutex> lock(mWaitMutex);
    mNetIfs = netIfs;
}

QList<CCmdEngine::eNetIf_t> DHCPThread::NetIfs() const
{
    std::lock_guard<std::mutex> lock(mWaitMutex);
    return mNetIfs;
}

void DHCPThread::StartWait()
{
    {
        std::lock_guard<std::mutex> lock(mWaitMutex);
        // Cleared before start(), or a stop left from an earlier run would end this one at its
        // first Attach().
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
    if (!engine)
        return;
    for (CCmdEngine::eNetIf_t netIf : NetIfs()) {
        if (!WaitOn(engine, netIf))
            return;
    }
}

bool DHCPThread::WaitOn(CCmdEngine* engine, CCmdEngine::eNetIf_t netIf)
{
    emit PostAppStatusMessage(tr("Obtaining IP Address from DHCP..."));
    CDhcpWait wait(engine, netIf);
    if (!Attach(&wait)) {
        Attach(nullptr);
        return false;
    }
    // Ends early when the module is disconnected meanwhile (removed, or another one selected):
    // it is no longer the module the user asked to configure.
    const bool offered = wait.WaitForOffer();
    ThreadHandoff::ReleaseToMainThread(); // the wait comes before finished() on the main thread
    // Withdrawn before wait leaves scope, so RequestStop() cannot reach a dead object; a stop that
    // came during the wait also ends here, unreported.
    if (!Attach(nullptr))
        return false;
    if (wait.ModeResult() != 0) {
        emit PostAppStatusMessage(tr("Set Network Configuration failed"));
        return false;
    }
    if (!offered) {
        emit PostAppStatusMessage(tr("Could not obtain IP address from DHCP"));
        return false;
    }
    emit PostIpAddressOffered(netIf);
    return true;
}
