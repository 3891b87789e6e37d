#pragma once

#include "discover_run.h"

#include <QEventLoop>
#include <QTimer>

// Starts a scan on its owner's thread and runs the caller's event loop until the scan has finished
// (true) or timeoutMs have passed (false).
inline bool RunScanToEnd(DiscoverRun& run, int timeoutMs)
{
    QEventLoop loop;
    QObject::connect(
        &run, &DiscoverRun::Finished, &loop, [&loop] { loop.exit(0); }, Qt::QueuedConnection);
    QTimer::singleShot(timeoutMs, &loop, [&loop] { loop.exit(1); });
    run.Start();
    return loop.exec() == 0;
}
