#pragma once

#include <QStringList>

// Runs qlixctl with args (at most timeoutMs) and returns the wall time in seconds; ok tells whether
// it exited with 0.
double TimedCliRun(const QStringList& args, int timeoutMs, bool& ok);
