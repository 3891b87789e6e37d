#pragma once

#include "mailbox.h"
#include "module_requests.h"
#include "status_poll_backoff.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

class CCmdEngine;
class LinkOwner;

// One part of a status poll as the window receives it: the values read, immutable, and how the
// polling goes on.
struct StatusSnapshot {
    int connection = 0; // the connection the poll was asked for
    int ownPolls = 0;   // the window's own polls before this part was read
    CModuleRequests::StatusValues status;
    bool media = false; // the module has a media LAN
    bool last = true;   // the poll ends with this part; otherwise the control part follows
    struct Outcome {
        bool resumed = false;               // the module answered again after a silence
        std::chrono::milliseconds pause{0}; // the pause that follows a time-out
    };
    Outcome outcome; // how the polling goes on (last part)
};

// Polls the connected module's status on the thread that owns the link (LinkOwner), once a
// second while started and whenever asked, and hands each part of a poll to the window in a queued
// Polled(): the media LAN's values first where the module has one, then the rest, both read in one
// block of requests. The window shows each part and answers with Continue(); the poll ends when it
// has shown the last part or dropped one. The window never waits for a poll: a poll asked for or
// due while another runs (or is shown) is skipped. A module that stopped answering is
// polled at the pace of its back-off. The public functions are called on the window's thread; the
// polling itself runs only on the owner's thread.
class StatusPoller : public QObject
{
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 1000;
    // The longest a poll waits for another user of the module before it is skipped.
    static constexpr int kLockWaitMs = 250;
    enum class Trigger { Timer, Asked };
    // mayPoll runs on the owner's thread before each poll: false skips it.
    using MayPoll = std::function<bool(Trigger)>;

    // Polls on the owner's thread; the polling starts with Start().
    StatusPoller(LinkOwner* owner, CCmdEngine* engine, MayPoll mayPoll, QObject* parent = nullptr);
    ~StatusPoller() override;

    // Stops the polling for good; the owner ends after the poll it runs.
    void Shutdown();

    void Start();
    void Stop();
    // On the owner's thread, after a call that kept it busy: the tick that fell due meanwhile is
    // dropped (it would have been skipped then) and the next one comes an interval later.
    void RestartInterval();
    bool IsActive() const { return mActive.load(); }
    using Outcome = StatusSnapshot::Outcome;
    // For a poll the window runs itself: false while the pause after a time-out lasts; and what
    // its end means for the polling. Any thread.
    bool BackoffAllows() const;
    Outcome NotePoll(bool timedOut);
    // The window polls on its own now (under the engine's lock): parts read before are older than
    // what it shows. Its count, for StatusSnapshot::ownPolls.
    int NoteOwnPoll() { return ++mOwnPolls; }
    int OwnPolls() const { return mOwnPolls.load(); }
    // A new connection: its polls carry connection and start without a pause.
    void Restart(int connection);
    void SetPause(std::chrono::milliseconds pause);
    // Asks for one poll soon, unless one is already queued or running.
    void Ask();
    // The window has shown the part it was given: the poll goes on to the next part (goOn) or
    // ends, and the next poll may start.
    void Continue(bool goOn);
    // The part of a poll announced by Polled() (window's thread).
    std::optional<StatusSnapshot> TakeSnapshot();

signals:
    // A part of a poll is ready: TakeSnapshot() gives it (one per signal).
    void Polled();

private:
    // Runs a call on the owner's thread, after those posted before.
    void Post(std::function<void()> call);
    void Tick(Trigger trigger);
    void Poll(Trigger trigger);
    // Reads the parts of a poll under the engine's lock; false when it was skipped.
    bool PollLocked(Trigger trigger, std::vector<StatusSnapshot>& parts);
    void ReadPart(CModuleRequests::StatusValues::Part part, StatusSnapshot& snapshot);

    LinkOwner* mOwner;
    CCmdEngine* mEngine;
    MayPoll mMayPoll;
    QTimer* mTimer = nullptr; // lives on the owner's thread
    Mailbox<StatusSnapshot> mSnapshots;
    mutable std::mutex mBackoffMutex;
    StatusPollBackoff mBackoff; // under mBackoffMutex
    std::atomic<int> mConnection{0};
    std::atomic<int> mOwnPolls{0};
    std::atomic<bool> mActive{false};
    std::atomic<bool> mBusy{false}; // a poll is queued or running, or the window shows a part of it
};
