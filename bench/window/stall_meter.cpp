/*
 * Takes the gap between successive timer ticks, less the period, as the lateness of the event
 * loop.
 */
#include "stall_meter.h"

#include <algorithm>

StallMeter::StallMeter()
{
    mTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&mTimer, &QTimer::timeout, [this] { Tick(); });
    mClock.start();
    mTimer.start(kPeriodMs);
}

void StallMeter::Stop()
{
    if (!mTimer.isActive())
        return;
    mTimer.stop();
    // Treats the stop as a final tick.
    Note(mClock.elapsed() - mLast - kPeriodMs);
}

int StallMeter::Over(qint64 ms) const
{
    return int(std::count_if(mStalls.begin(), mStalls.end(), [ms](qint64 stall) { return stall > ms; }));
}

void StallMeter::Tick()
{
    const qint64 now = mClock.elapsed();
    // Ticks at 20 and 45 ms give 45 - 20 - 10 = 15 ms late.
    Note(now - mLast - kPeriodMs);
    mLast = now;
}

void StallMeter::Note(qint64 late)
{
    if (late <= 0)
        return;
    mLongest = std::max(mLongest, late);
    if (late > kRecordedMs)
        mStalls.push_back(late);
}
