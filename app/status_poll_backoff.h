#pragma once

#include <chrono>

// Paces the status polling of a module that stopped answering: after a time-out the polling pauses
// for a while and then tries once more; the first answer resumes it. A module that answers is
// polled as before.
class StatusPollBackoff
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kDefaultPause{10000};

    void SetPause(std::chrono::milliseconds pause) { mPause = pause; }
    std::chrono::milliseconds Pause() const { return mPause; }

    // False while a pause after a time-out lasts.
    bool MayPoll() const;
    // A poll ended at a time-out: the next one waits a pause.
    void TimedOut();
    // A poll got its answers; true when the module was silent before (polling resumes).
    bool Answered();
    bool IsSilent() const { return mSilent; }
    // A new connection starts without a pause.
    void Reset() { mSilent = false; }

private:
    std::chrono::milliseconds mPause = kDefaultPause;
    bool mSilent = false;
    Clock::time_point mResumeAt{};
};
