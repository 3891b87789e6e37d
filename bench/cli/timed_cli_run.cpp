/*
 * Times one whole RunCli call on the monotonic clock, so system clock changes cannot distort it.
 */
#include "timed_cli_run.h"

#include "cli_runner.h"

#include <chrono>

double TimedCliRun(const QStringList& args, int timeoutMs, bool& ok)
{
    const auto start = std::chrono::steady_clock::now();
    ok = RunCli(args, timeoutMs).exitCode == 0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
