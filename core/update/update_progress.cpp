#include "update_progress.h"

#include <algorithm>

namespace {

// Shares of the whole, roughly as the phases last with a typical image: the transfer takes most
// of the time, the reboot and the module's return the next largest part.
constexpr double kPhaseStart[CUpdateProgress::ePhaseCount + 1] = {0.0, 0.60, 0.70, 0.85, 1.0};

} // namespace

double CUpdateProgress::PhaseStart(int phase)
{
    return kPhaseStart[std::clamp(phase, 0, int(ePhaseCount))];
}

void CUpdateProgress::Start()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mPhase = eTransfer;
    mValue = 0.0;
}

void CUpdateProgress::Enter(int phase)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (phase <= mPhase || phase >= ePhaseCount)
        return;
    mPhase = phase;
    Raise(PhaseStart(phase));
}

void CUpdateProgress::Advance(int phase, double fraction)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (phase != mPhase)
        return;
    const double start = PhaseStart(phase);
    Raise(start + (PhaseStart(phase + 1) - start) * std::clamp(fraction, 0.0, 1.0));
}

void CUpdateProgress::Complete()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mPhase = ePhaseCount;
    mValue = 1.0;
}

int CUpdateProgress::Phase() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mPhase;
}

double CUpdateProgress::Value() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mValue;
}

void CUpdateProgress::Raise(double value)
{
    mValue = std::max(mValue, std::min(value, kBelowComplete));
}
