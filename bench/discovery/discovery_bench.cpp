// Discovery of 1, 4 and 16 simulated modules, and the reads of one periodic status refresh of a
// two-LAN module.
//
//   BM_DiscoveryAboveSettle/N  enumeration and the port scan: the time a scan takes beyond its
//                              fixed 3 s settle pause
//   BM_DiscoveryFullRun/N      one whole scan, settle pause included
//   BM_StatusRefreshTwoLan     the fifteen reads of one refresh (media LAN, then control LAN)
#include "device_model_reader.h"
#include "discovery_scan.h"
#include "engine_test_util.h"
#include "fixed_port_source.h"
#include "linux_serial_if.h"
#include "qlix_ip.h"
#include "sim_fixture.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::vector<std::string> ModuleSpecs(int count)
{
    static const char* types[] = {"ZORLINK", "VARK", "DRAVENIK", "DRAVENIK-SDI"};
    std::vector<std::string> specs;
    for (int i = 0; i < count; ++i)
        specs.push_back(std::string("type=") + types[i % 4] + ",serial=" + std::to_string(20000001 + i));
    return specs;
}

struct SimRig {
    SimFixture sim;
    FakeAppIF app;
    std::unique_ptr<CCmdEngine> engine;

    explicit SimRig(int modules) : sim(ModuleSpecs(modules)) {}
    // Starts the modules and the engine; a failure skips the benchmark with its reason.
    bool Start(benchmark::State& state)
    {
        if (!sim.Start()) {
            state.SkipWithError(sim.Error().c_str());
            return false;
        }
        auto* port = new CLinuxSerialIF(std::make_unique<FixedPortSource>(std::vector<UsbTtyDevice>{}));
        engine = std::make_unique<CCmdEngine>(port, nullptr, &app, 0);
        return true;
    }
};

void CheckFound(benchmark::State& state, const CDiscoveryScan::Result& result, int expected)
{
    if (int(result.deviceIndexList.size()) != expected)
        state.SkipWithError("not every module was found");
}

void BM_DiscoveryAboveSettle(benchmark::State& state)
{
    const int modules = int(state.range(0));
    SimRig rig(modules);
    if (!rig.Start(state))
        return;
    CDiscoveryScan scan(rig.engine.get());
    for (auto _ : state) {
        scan.Enumerate();
        const auto result = scan.ScanPorts();
        CheckFound(state, result, modules);
    }
    state.counters["modules"] = modules;
}
BENCHMARK(BM_DiscoveryAboveSettle)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DiscoveryFullRun(benchmark::State& state)
{
    const int modules = int(state.range(0));
    SimRig rig(modules);
    if (!rig.Start(state))
        return;
    CDiscoveryScan scan(rig.engine.get());
    for (auto _ : state)
        CheckFound(state, scan.Run(), modules);
}
BENCHMARK(BM_DiscoveryFullRun)->Arg(1)->Arg(4)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StatusRefreshTwoLan(benchmark::State& state)
{
    SimFixture sim({"type=DRAVENIK,serial=30000001"});
    FakeAppIF app;
    if (!sim.Start()) {
        state.SkipWithError(sim.Error().c_str());
        return;
    }
    auto* port = new CLinuxSerialIF(std::make_unique<FixedPortSource>(std::vector<UsbTtyDevice>{}));
    CCmdEngine engine(port, nullptr, &app, 0);
    port->Enumerate();
    if (!port->Open(0) || engine.Connect() != 0) {
        state.SkipWithError("cannot connect to the simulated module");
        return;
    }
    // The window's periodic refresh of a two-LAN page: media LAN, then control LAN and module values.
    CQlixIP model(&engine);
    for (auto _ : state) {
        CDeviceModelReader reader(&engine, CDeviceModelReader::OnTimeout::Stop);
        reader.ReadMedia(model);
        reader.ReadControl(model);
        if (reader.TimedOut())
            state.SkipWithError("a status read timed out");
    }
    if (model.GetIpAddress().isEmpty() || model.GetMediaIpAddress().isEmpty())
        state.SkipWithError("a status read failed");
    state.counters["reads"] = 15;
    port->Close();
}
BENCHMARK(BM_StatusRefreshTwoLan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
