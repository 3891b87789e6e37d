#include "status_poller.h"

#include "link_owner.h"
#include "module_type.h"
#include "queued_call_handoff.h"
#include "thread_handoff.h"

#include <vector>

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
    // The window has shown the last part of the poll (or dropped the poll): the next may start.
    if (!goOn)
        mBusy = false;
}

void StatusPoller::Poll(Trigger trigger)
{
    std::vector<StatusSnapshot> parts;
    if (!PollLocked(trigger, parts)) {
        mBusy = false;
        return;
    }
    for (StatusSnapshot& part : parts) {
        mSnapshots.Put(std::move(part));
        emit Polled();
    }
}

bool StatusPoller::PollLocked(Trigger trigger, std::vector<StatusSnapshot>& parts)
{
    // Whoever holds the module for longer (an update's transfer) is not waited for: the poll is
    // skipped. What is checked below holds until the poll's requests are sent.
    const auto lock = mEngine->TryLockTransactions(kLockWaitMs);
    if (!lock.owns_lock() || (trigger == Trigger::Timer && !mActive) || !mMayPoll(trigger) || !BackoffAllows())
        return false;
    // Both parts in one block of requests: a poll that the window stops showing halfway (another
    // module chosen meanwhile) is still a whole poll to the module.
    using Part = CModuleRequests::StatusValues::Part;
    if (HasMediaLan(mEngine->GetModuleId())) {
        ReadPart(Part::Media, parts.emplace_back());
        if (parts.back().last)
            return true;
    }
    ReadPart(Part::Control, parts.emplace_back());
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
