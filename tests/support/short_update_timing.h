#pragma once

#include "update_timing.h"

// The update sequence's waits shortened for tests: every poll count is kept, each interval is a
// fraction of the real one, with room left for the simulator's own verification (1.5 s), commit
// (2 s) and a quick reboot (rebootms up to 3 s) under a sanitizer's load.
inline CUpdateTiming ShortUpdateTiming()
{
    CUpdateTiming timing;
    timing.uploadLocationWaitMs = 1000;
    timing.verifyPollMs = 300;         // 15 polls: 4.5 s
    timing.commitPollMs = 150;         // 30 polls: 4.5 s
    timing.committedStatePollMs = 100; // 10 reads: 1 s
    timing.reconnectPollMs = 300;      // 45 checks: 13.5 s
    timing.returnWaitMs = 3000;
    timing.returnPollMs = 100;
    return timing;
}

// The same for a window test: room for the rebooted module's discovery (3 s settle) during the
// reconnect wait.
inline CUpdateTiming ShortWindowUpdateTiming()
{
    CUpdateTiming timing = ShortUpdateTiming();
    timing.reconnectPollMs = 500;
    return timing;
}
