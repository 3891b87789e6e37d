/*
 * Shortens the update's waits by a factor, which can come from the environment, and leaves poll
 * counts alone.
 */
#include "update_timing.h"

#include <QString>

#include <cmath>

namespace {

template <class T> T Scale(T value, double factor)
{
    // Rounds to the nearest integer, so a tiny factor can give 0: 500 * 0.0005 = 0.25 becomes 0.
    return T(std::llround(double(value) * factor));
}

} // namespace

CUpdateTiming CUpdateTiming::Scaled(double factor) const
{
    // Written as a negation so that NaN, which fails every comparison, also returns the timing
    // unscaled.
    if (!(factor > 0.0) || factor > 1.0)
        return *this;
    CUpdateTiming timing = *this;
    timing.uploadLocationWaitMs = Scale(uploadLocationWaitMs, factor);
    timing.verifyPollMs = Scale(verifyPollMs, factor);
    timing.commitPollMs = Scale(commitPollMs, factor);
    timing.committedStatePollMs = Scale(committedStatePollMs, factor);
    timing.reconnectPollMs = Scale(reconnectPollMs, factor);
    timing.returnWaitMs = Scale(returnWaitMs, factor);
    timing.returnPollMs = Scale(returnPollMs, factor);
    return timing;
}

CUpdateTiming CUpdateTiming::FromEnvironment()
{
    bool ok = false;
    // An unset variable reads as an empty string, which clears ok.
    const double factor = qEnvironmentVariable("QLIX_UPDATE_TIMING_SCALE").toDouble(&ok);
    return ok ? CUpdateTiming{}.Scaled(factor) : CUpdateTiming{};
}
