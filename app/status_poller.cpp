#include "status_poller.h"

#include "link_owner.h"
#include "module_type.h"
#include "queued_call_handoff.h"
#include "thread_handoff.h"

StatusPoller::StatusPoller(LinkOwner* owner, CCmdEngine* engine, MayPoll mayPoll, QObject* parent)
    : QObject(parent), mOwner(owner), mEngine(engine), mMayPoll(std::move(mayPoll))
{
    QueuedCallHandoff::ReleaseOnEverySignal(this);
    mTimer = new QTimer;
    mTimer->setInterval(kIntervalMs);
    mTimer->moveToThread(owner->Context()->thread());
    connect(mTimer, &QTimer::timeout, mTimer, [this] { Tick(Trigger::Timer); });
}

StatusPoller::~StatusPoller()
{
    // The owner's thread has ended (or never ran): the timer is stopped and nothing uses it.
    delete mTimer;
}

void StatusPoller::Shutdown()
{
    mActive = false;
    // The timer stops on its own thread, before the owner's loop ends.
    Post([this] { mTimer->stop(); });
}

void StatusPoller::Start()
{
    mActive = true;
    Post([this] { mTimer->start(); });
}

void StatusPoller::RestartInterval()
{
    if (mTimer->isActive())
        mTimer->start();
}

void StatusPoller::Stop()
{
    mActive = false;
    Post([this] { mTimer->stop(); });
}

void StatusPoller::Restart(int connection)
{
    mConnection = connection;
    const std::lock_guard lock(mBackoffMutex);
    mBackoff.Reset();
}

void StatusPoller::SetPause(std::chrono::milliseconds pause)
{
    const std::lock_guard lock(mBackoffMutex);
    mBackoff.SetPause(pause);
}

bool StatusPoller::BackoffAllows() const
{
    const std::lock_guard lock(mBackoffMutex);
    return mBackoff.MayPoll();
}

StatusPoller::Outcome StatusPoller::NotePoll(bool timedOut)
{
    const std::lock_guard lock(mBackoffMutex);
    Outcome outcome;
    if (timedOut)
        mBackoff.TimedOut();
    else
        outcome.resumed = mBackoff.Answered();
    outcome.pause = mBackoff.Pause();
    return outcome;
}

void StatusPoller::Ask()
{
    if (mBusy.exchange(true))
        return;
    Post([this] { Poll(Trigger::Asked); });
}

void StatusPoller::Post(std::function<void()> call)
{
    mOwner->Post(std::move(call));
}

std::optional<StatusSnapshot> StatusPoller::TakeSnapshot()
{
    return mSnapshots.Take();
}

void StatusPoller::Tick(Trigger trigger)
{
    if (mBusy.exchange(true))
        return;
    Poll(trigger);
}

void StatusPoller::Continue(bool goOn)
{
    Post([this, goOn] {
        if (!goOn || !mEngine->IsConnected()) {
            mBusy = false;
            return;
        }
        StatusSnapshot snapshot;
        ReadPart(CModuleRequests::StatusValues::Part::Control, snapshot);
        mSnapshots.Put(std::move(snapshot));
        emit Polled();
    });
}

void StatusPoller::Poll(Trigger trigger)
{
    StatusSnapshot snapshot;
    if (!PollLocked(trigger, snapshot)) {
        mBusy = false;
        return;
    }
    mSnapshots.Put(std::move(snapshot));
    emit Polled();
}

bool StatusPoller::PollLocked(Trigger trigger, StatusSnapshot& snapshot)
{
    // Whoever holds the module for longer (an update's transfer) is not waited for: the poll is
    // skipped. What is checked below holds until the poll's requests are sent.
    const auto lock = mEngine->TryLockTransactions(kLockWaitMs);
    if (!lock.owns_lock() || (trigger == Trigger::Timer && !mActive) || !mMayPoll(trigger) || !BackoffAllows())
        return false;
    using Part = CModuleRequests::StatusValues::Part;
    ReadPart(HasMediaLan(mEngine->GetModuleId()) ? Part::Media : Part::Control, snapshot);
    return true;
}

void StatusPoller::ReadPart(CModuleRequests::StatusValues::Part part, StatusSnapshot& snapshot)
{
    snapshot.connection = mConnection;
    snapshot.ownPolls = mOwnPolls;
    snapshot.status = CModuleRequests(mEngine).ReadStatus(part);
    snapshot.media = HasMediaLan(snapshot.status.moduleId);
    // Once a read timed out nothing more is asked.
    snapshot.last = part == CModuleRequests::StatusValues::Part::Control || snapshot.status.timedOut;
    if (snapshot.last)
        snapshot.outcome = NotePoll(snapshot.status.timedOut);
}
