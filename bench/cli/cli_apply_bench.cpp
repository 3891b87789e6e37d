// Wall time of `qlixctl apply` for a plan that changes the name, the control LAN's static address
// and the UPnP switch of 1, 4 and 8 simulated modules (each iteration alternates between two
// plans, so every run writes), and of applying the same plan again (reads only, nothing written).

#include "sim_fixture.h"
#include "timed_cli_run.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

QString WritePlan(const QTemporaryDir& dir, int modules, int variant)
{
    QByteArray text = "serial,name,control_mode,control_address,control_mask,control_gateway,upnp\n";
    for (int i = 0; i < modules; ++i)
        text += QStringLiteral("%1,Rack %2 v%3,static,10.%3.0.%2,255.255.0.0,10.%3.0.254,%4\n")
                    .arg(41000001 + i)
                    .arg(i + 1)
                    .arg(variant)
                    .arg(variant == 1 ? "on" : "off")
                    .toUtf8();
    const QString path = dir.filePath(QStringLiteral("plan-%1.csv").arg(variant));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(text);
    return path;
}

double Seconds(const QStringList& args, bool& ok)
{
    return TimedCliRun(args, 120000, ok);
}

void BM_ApplyPlan(benchmark::State& state)
{
    const int modules = int(state.range(0));
    std::vector<std::string> specs;
    for (int i = 0; i < modules; ++i)
        specs.push_back("type=ZORLINK,serial=" + std::to_string(41000001 + i));
    SimFixture sim(specs);
    QTemporaryDir dir;
    const QString plans[2] = {WritePlan(dir, modules, 1), WritePlan(dir, modules, 2)};
    if (!sim.Start() || plans[0].isEmpty() || plans[1].isEmpty()) {
        state.SkipWithError("simulator or plan not available");
        return;
    }
    int variant = 0;
    double changed = 0, unchanged = 0;
    for (auto _ : state) {
        bool ok = false;
        variant = 1 - variant;
        changed = Seconds({"apply", plans[variant]}, ok);
        if (ok)
            unchanged = Seconds({"apply", plans[variant]}, ok);
        if (!ok) {
            state.SkipWithError("apply failed");
            return;
        }
        state.SetIterationTime(changed);
    }
    state.counters["apply_s"] = changed;
    state.counters["unchanged_s"] = unchanged;
}

BENCHMARK(BM_ApplyPlan)->Arg(1)->Arg(4)->Arg(8)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
