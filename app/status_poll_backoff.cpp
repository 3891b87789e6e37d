/*
 * Keeps a silent flag and a resume time; each time-out, even a repeated one, starts a full pause
 * from now.
 */
#include "status_poll_backoff.h"

bool StatusPollBackoff::MayPoll() const
{
    return !mSilent || Clock::now() >= mResumeAt;
}

void StatusPollBackoff::TimedOut()
{
    mSilent = true;
    mResumeAt = Clock::now() + mPause;
}

bool StatusPollBackoff::Answered()
{
    const bool wasSilent = mSilent;
    mSilent = false;
    return wasSilent;
}
