// Commands on different modules at the same time, as a script per module runs them: 8 simulated
// modules, each round one `set-name` and one `info` per module at once (20 rounds), failures
// counted; and 30 `update`s at once, one per module. The goal is no failure at all.

#include "cli_runner.h"
#include "sim_fixture.h"
#include "ylos_image.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

namespace {

// Module i gets serial 43000001 + i, the same base that Serial() uses: for i = 7 both give
// 43000008. Change one without the other and the commands name modules the simulator was not
// given. The extra text is appended as it stands, so it must start with its own comma unless it is
// empty.
std::vector<std::string> Specs(int modules, const std::string& extra)
{
    std::vector<std::string> specs;
    for (int i = 0; i < modules; ++i)
        specs.push_back("type=ZORLINK,serial=" + std::to_string(43000001 + i) + extra);
    return specs;
}

QString Serial(int i)
{
    return QString::number(43000001 + i);
}

// Runs every argument list at once; the number of runs that did not exit 0.
int RunAtOnce(const std::vector<QStringList>& runs, int timeoutMs)
{
    std::vector<std::future<int>> exits;
    // The async policy gives each run its own thread; the default policy may defer a run until
    // get(), which would put the runs one after another. The lambda holds its own copy of args.
    for (const QStringList& args : runs)
        exits.push_back(std::async(std::launch::async, [args, timeoutMs] { return RunCli(args, timeoutMs).exitCode; }));
    int failures = 0;
    // get() blocks until that run ends, so the function returns only after the slowest one.
    for (auto& exit : exits)
        failures += exit.get() != 0 ? 1 : 0;
    return failures;
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ParallelSetNameAndInfo(benchmark::State& state)
{
    const int modules = 8;
    const int rounds = int(state.range(0));
    SimFixture sim(Specs(modules, ""));
    if (!sim.Start()) {
        state.SkipWithError("simulator not available");
        return;
    }
    int failures = 0, commands = 0;
    double slowestRound = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int round = 0; round < rounds; ++round) {
            std::vector<QStringList> runs;
            for (int i = 0; i < modules; ++i) {
                // Both commands for a module go into the same batch, so they also overlap each
                // other: 8 modules make 16 runs a round, and 20 rounds make 320 commands.
                runs.push_back(
                    {"--serial", Serial(i), "set-name", QStringLiteral("Rack %1 round %2").arg(i).arg(round)});
                runs.push_back({"--serial", Serial(i), "info"});
            }
            // Taken after the argument lists are built, so the slowest round covers only the runs.
            const auto roundStart = std::chrono::steady_clock::now();
            failures += RunAtOnce(runs, 60000);
            commands += int(runs.size());
            slowestRound = std::max(slowestRound, SecondsSince(roundStart));
        }
        state.SetIterationTime(SecondsSince(start));
    }
    state.counters["commands"] = commands;
    state.counters["failures"] = failures;
    state.counters["slowest_round_s"] = slowestRound;
}

void BM_ParallelUpdates(benchmark::State& state)
{
    const int modules = int(state.range(0));
    SimFixture sim(Specs(modules, ",verifyms=300,commitms=500,rebootms=1500"));
    QTemporaryDir dir;
    const std::vector<uint8_t> image = MakeYlosImage("3.0.0", std::vector<uint8_t>(64 * 1024, 0x3c));
    const QString path = dir.filePath("fw.ylos");
    QFile file(path);
    // The order matters: the image is written only once the simulator has started, and a short
    // write counts as a failure too.
    if (!sim.Start() || !file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(image.data()), qint64(image.size())) != qint64(image.size())) {
        state.SkipWithError("simulator or image not available");
        return;
    }
    // Closing flushes what QFile still buffers; the update processes open the image by its path
    // and could otherwise read a truncated file.
    file.close();
    int failures = 0;
    for (auto _ : state) {
        std::vector<QStringList> runs;
        for (int i = 0; i < modules; ++i)
            runs.push_back({"--serial", Serial(i), "update", path, "--yes"});
        const auto start = std::chrono::steady_clock::now();
        failures += RunAtOnce(runs, 600000);
        state.SetIterationTime(SecondsSince(start));
    }
    // Equals the number of updates run because the registration fixes one iteration; failures
    // would add up over several.
    state.counters["updates"] = modules;
    state.counters["failures"] = failures;
}

// The argument is the number of rounds here, but the number of modules in the line below.
BENCHMARK(BM_ParallelSetNameAndInfo)->Arg(20)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ParallelUpdates)->Arg(30)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
