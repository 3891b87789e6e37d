// Wall time of `qlixctl update --all` for 1, 4 and 8 simulated modules, and its ratio to a single
// module's update measured on the same simulator just before (1.0 means the updates overlap
// completely). Module timings are shortened; the sequence's own waits are unchanged.
// Also the wall time of one `qlixctl update` of a 1 MiB image of random bytes with the module's
// verification, commit and reboot times at zero, the module answering block check 1 or 3.

#include "sim_fixture.h"
#include "timed_cli_run.h"
#include "ylos_image.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

const std::string kQuick = ",verifyms=300,commitms=1200,rebootms=1500";

QString WriteImage(const QTemporaryDir& dir, const std::string& version,
                   const std::vector<uint8_t>& payload = std::vector<uint8_t>(64 * 1024, 0x5a))
{
    const QString path = dir.filePath(QString::fromStdString(version + ".ylos"));
    return WriteYlosImage(path.toStdString(), version, payload) ? path : QString();
}

double Seconds(const QStringList& args, bool& ok)
{
    return TimedCliRun(args, 300000, ok);
}

void BM_UpdateAll(benchmark::State& state)
{
    const int modules = int(state.range(0));
    std::vector<std::string> specs;
    for (int i = 0; i < modules; ++i)
        specs.push_back("type=ZORLINK,serial=" + std::to_string(40000001 + i) + kQuick);
    SimFixture sim(specs);
    QTemporaryDir dir;
    const QString image = WriteImage(dir, "3.0.0");
    if (!sim.Start() || image.isEmpty()) {
        state.SkipWithError("simulator or image not available");
        return;
    }
    double single = 0;
    double all = 0;
    for (auto _ : state) {
        bool ok = false;
        single = Seconds({"--serial", "40000001", "update", image, "--yes"}, ok);
        if (ok)
            all = Seconds({"update", image, "--yes", "--all"}, ok);
        if (!ok) {
            state.SkipWithError("update failed");
            return;
        }
        state.SetIterationTime(all);
    }
    state.counters["single_s"] = single;
    state.counters["all_s"] = all;
    state.counters["ratio"] = all / single;
}

BENCHMARK(BM_UpdateAll)->Arg(1)->Arg(4)->Arg(8)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

std::vector<uint8_t> RandomPayload(size_t size)
{
    std::mt19937 generator(7);
    std::vector<uint8_t> bytes(size);
    for (auto& b : bytes)
        b = static_cast<uint8_t>(generator());
    return bytes;
}

void BM_UpdateBlockCheck(benchmark::State& state)
{
    const std::string blockCheck = std::to_string(state.range(0));
    SimFixture sim({"type=ZORLINK,serial=41000001,verifyms=0,commitms=0,rebootms=0,kbct=" + blockCheck});
    QTemporaryDir dir;
    const QString image = WriteImage(dir, "3.0.0", RandomPayload(1u << 20));
    if (!sim.Start() || image.isEmpty()) {
        state.SkipWithError("simulator or image not available");
        return;
    }
    for (auto _ : state) {
        bool ok = false;
        const double seconds = Seconds({"update", image, "--yes"}, ok);
        if (!ok) {
            state.SkipWithError("update failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

BENCHMARK(BM_UpdateBlockCheck)->Arg(1)->Arg(3)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
