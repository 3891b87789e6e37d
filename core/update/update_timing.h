#pragma once

#include <QtGlobal>

// Every wait of the firmware update sequence. The defaults are the module's documented timings;
// tests and the command-line tool may shorten them (Scaled), never the other way round by default.
struct CUpdateTiming {
    // Upload location reads before giving up.
    qint64 uploadLocationWaitMs = 5000;
    // Verification state polls while the module verifies the image.
    int verifyPolls = 15;
    unsigned long verifyPollMs = 1000;
    // Commit state polls while the module commits.
    int commitPolls = 30;
    unsigned long commitPollMs = 500;
    // Update state reads until the module reports the image committed.
    int committedStatePolls = 10;
    unsigned long committedStatePollMs = 500;
    // Checks for the rebooted module (45 checks, one a second).
    int reconnectPolls = 45;
    unsigned long reconnectPollMs = 1000;
    // How long a program that is about to end waits for a module that went away during its update
    // to come back, so that its update state can be put back at once; and how often it looks.
    qint64 returnWaitMs = 15000;
    unsigned long returnPollMs = 500;

    // The same waits multiplied by factor (0 < factor <= 1); the number of polls is kept, so the
    // sequence takes the same steps in less time.
    CUpdateTiming Scaled(double factor) const;
    // The default timing scaled by QLIX_UPDATE_TIMING_SCALE when that holds a number in (0, 1]
    // (tests of the programs); the default timing otherwise.
    static CUpdateTiming FromEnvironment();
};
