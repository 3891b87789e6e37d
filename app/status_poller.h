#pragma once

#include "mailbox.h"
#include "module_requests.h"
#include "status_poll_backoff.h"

#include <QObject>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

class CCmdEngine;

// One part of a status poll as the window receives it: the values read, immutable, and how the
// polling goes on.
struct StatusSnapshot {
    int connection = 0; // the connection the poll was asked for
    int ownPolls = 0;   // the window's own polls before this part was read
    CModuleRequests::StatusValues status;
    bool media = false; // the module has a media LAN
    bool last = true;   // the poll ends with this part; otherwise Continue() goes on
    struct Outcome {
        bool resumed = false;               // the module answered again after a silence
        std::chrono::milliseconds pause{0}; // the pause that follows a time-out
    };
    Outcome outcome; // how the polling goes on (last part)
};

// Polls the connected module's status on a thread of its own (the link's owner thread), once a
// second while started and whenever asked, and hands each part of a poll to the window in a queued
// Polled(): the media LAN's values first where the module has one, then the rest. The window shows
// each part and answers with Continue(): the next part is read after what the window read for the
// one before, and the poll ends when the window has shown its last part. The window never waits for
// a poll: a poll asked for or due while another runs is skipped. A module that stopped answering is
// polled at the pace of its back-off. The public functions are called on the window's thread; the
// polling itself runs only on the poller's thread.
class StatusPoller : public QObject
{
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 1000;
    // The longest a poll waits for another user of the module before it is skipped.
    static constexpr int kLockWaitMs = 250;
    enum class Trigger { Timer, Asked };
    // mayPoll runs on the poller's thread before each poll: false skips it.
    using MayPoll = std::function<bool(Trigger)>;

    StatusPoller(CCmdEngine* engine, MayPoll mayPoll, QObject* parent = nullptr);
    ~StatusPoller() override;

    // Starts the poller's thread; the polling itself starts with Start().
    void Run();
    // Stops the timer, waits for a running poll to end and ends the thread.
    void Shutdown();

    void Start();
    void Stop();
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
    // The window has shown the part it was given: the poll goes on (goOn) or ends.
    void Continue(bool goOn);
    // The part of a poll announced by Polled() (window's thread).
    std::optional<StatusSnapshot> TakeSnapshot();

signals:
    // A part of a poll is ready: TakeSnapshot() gives it (one per signal).
    void Polled();
    // A call waits in the mailbox (internal: runs RunPosted() on the poller's thread).
    void CallPosted();

private:
    // Runs a queued call on the poller's thread, with the hand-over visible to ThreadSanitizer.
    void Post(std::function<void()> call);
    void RunPosted();
    void Tick(Trigger trigger);
    void Poll(Trigger trigger);
    // Reads the first part of a poll under the engine's lock; false when it was skipped.
    bool PollLocked(Trigger trigger, StatusSnapshot& snapshot);
    void ReadPart(CModuleRequests::StatusValues::Part part, StatusSnapshot& snapshot);

    CCmdEngine* mEngine;
    MayPoll mMayPoll;
    QThread mThread;
    QTimer* mTimer = nullptr; // lives on mThread; the calls posted there run in its context
    Mailbox<std::function<void()>> mPosted;
    Mailbox<StatusSnapshot> mSnapshots;
    mutable std::mutex mBackoffMutex;
    StatusPollBackoff mBackoff; // under mBackoffMutex
    std::atomic<int> mConnection{0};
    std::atomic<int> mOwnPolls{0};
    std::atomic<bool> mActive{false};
    std::atomic<bool> mBusy{false}; // a poll is queued or running, or the window shows a part of it
};
