#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <vector>

// Measures how late the calling thread's event loop serves a precise 10 ms timer while the meter
// runs: every tick later than its period is a stall of that many milliseconds. The loop may be a
// nested one (a modal box): its ticks count the same.
class StallMeter
{
public:
    StallMeter();
    // Ends the measurement; a stall that has not ended yet counts up to now.
    void Stop();

    qint64 Longest() const { return mLongest; }
    // The number of stalls longer than ms (ms >= kRecordedMs).
    int Over(qint64 ms) const;

    static constexpr qint64 kRecordedMs = 16; // one frame at 60 Hz

private:
    static constexpr int kPeriodMs = 10;
    void Tick();
    void Note(qint64 late);

    QTimer mTimer;
    QElapsedTimer mClock;
    qint64 mLast = 0;
    qint64 mLongest = 0;
    std::vector<qint64> mStalls; // those over kRecordedMs
};
