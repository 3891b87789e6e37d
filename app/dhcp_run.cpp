#include "dhcp_run.h"

#include "dhcp_wait.h"
#include "link_owner.h"
#include "queued_call_handoff.h"

#include <QCoreApplication>
#include <QTimer>

DhcpRun::DhcpRun(LinkOwner* owner, QObject* parent) : QObject(parent), mOwner(owner)
{
    QueuedCallHandoff::ReleaseOnEverySignal(this);
    mTimer = new QTimer;
    mTimer->setSingleShot(true);
    mTimer->setInterval(CDhcpWait::kPollInterval);
    mTimer->moveToThread(owner->Context()->thread());
    connect(mTimer, &QTimer::timeout, mTimer, [this] { Step(); });
}

DhcpRun::~DhcpRun()
{
    // The owner's thread has ended (or never ran): nothing uses the timer or the wait.
    delete mTimer;
}

void DhcpRun::SetNetIfs(const QList<CCmdEngine::eNetIf_t>& netIfs)
{
    const std::lock_guard lock(mNetIfsMutex);
    mNetIfs = netIfs;
}

QList<CCmdEngine::eNetIf_t> DhcpRun::NetIfs() const
{
    const std::lock_guard lock(mNetIfsMutex);
    return mNetIfs;
}

void DhcpRun::StartWait()
{
    mStop = false;
    mRunning = true;
    mOwner->Post([this, netIfs = NetIfs()] {
        mRunNetIfs = netIfs;
        Begin(0);
    });
}

void DhcpRun::Begin(int index)
{
    CCmdEngine* engine = mEngine;
    if (index >= mRunNetIfs.size() || !engine) {
        Finish();
        return;
    }
    mIndex = index;
    mAttempts = 0;
    emit PostAppStatusMessage(QCoreApplication::translate("DHCPThread", "Obtaining IP Address from DHCP..."));
    if (mStop) {
        Finish();
        return;
    }
    mWait = std::make_unique<CDhcpWait>(engine, mRunNetIfs[index]);
    if (!mWait->SetDhcpMode()) {
        emit PostAppStatusMessage(QCoreApplication::translate("DHCPThread", "Set Network Configuration failed"));
        Finish();
        return;
    }
    mTimer->start();
}

void DhcpRun::Step()
{
    if (!mWait)
        return;
    ++mAttempts;
    CCmdEngine* engine = mEngine;
    // A stop comes before the window disconnects the module under this lock: an offer is taken
    // only by the module the wait was started on.
    auto lock = engine->LockTransactions();
    if (mStop) {
        lock.unlock();
        Finish();
        return;
    }
    const CCmdEngine::eNetIf_t netIf = mRunNetIfs[mIndex];
    switch (mWait->PollOnce()) {
    case CDhcpWait::Poll::Waiting:
        if (mAttempts < CDhcpWait::kPollCount) {
            mTimer->start();
            return;
        }
        [[fallthrough]];
    case CDhcpWait::Poll::Ended:
        lock.unlock();
        // The module was disconnected meanwhile (removed, or another one selected), or gave no
        // address in time.
        emit PostAppStatusMessage(QCoreApplication::translate("DHCPThread", "Could not obtain IP address from DHCP"));
        Finish();
        return;
    case CDhcpWait::Poll::Offered:
        mOffers.Put({netIf, CModuleRequests(engine).ApplyDhcpOffer(netIf)});
        lock.unlock();
        emit OfferTaken();
        Begin(mIndex + 1);
        return;
    }
}

void DhcpRun::Finish()
{
    mWait.reset();
    mTimer->stop();
    mRunning = false;
    emit Finished();
}
