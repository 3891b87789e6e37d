// Discovery end to end against simulated modules on pseudo-terminals.
#include "discover_run_end.h"
#include "discovery_scan.h"
#include "engine_test_util.h"
#include "fixed_port_source.h"
#include "link_owner.h"
#include "linux_serial_if.h"
#include "sim_fixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

// An engine on the simulated ports only (no USB listing).
std::unique_ptr<CCmdEngine> MakeEngine(FakeAppIF& app)
{
    auto* port = new CLinuxSerialIF(std::make_unique<FixedPortSource>(std::vector<UsbTtyDevice>{}));
    return std::make_unique<CCmdEngine>(port, nullptr, &app, 0);
}

// True when every published port of the simulator can be opened again (none left open in
// exclusive mode by the scan).
bool AllPortsFree(SimFixture& sim, const std::vector<std::string>& serials)
{
    for (const auto& serial : serials) {
        if (!OpenSerialAt(sim.PortPath(serial)))
            return false;
    }
    return true;
}

TEST(DiscoverySim, TwoModulesInPortOrderThroughTheThread)
{
    RegisterQIntList();
    SimFixture sim({"type=DRAVENIK,name=Studio A,serial=12345678", "type=VARK,name=Rack,serial=23456789"});
    ASSERT_TRUE(sim.Start()) << sim.Error();
    FakeAppIF app;
    auto engine = MakeEngine(app);
    LinkOwner owner;
    owner.Run();
    DiscoverRun thread(&owner);
    thread.mEngine = engine.get();
    QObject context;
    QStringList names, serials;
    QIntList indexes;
    QObject::connect(
        &thread, &DiscoverRun::PostDeviceAddedList, &context,
        [&](QStringList n, QIntList i, QStringList s) {
            names = n;
            indexes = i;
            serials = s;
        },
        Qt::BlockingQueuedConnection);
    QSignalSpy status(&thread, &DiscoverRun::PostAppStatusMessage);
    ASSERT_TRUE(RunScanToEnd(thread, 20000));
    owner.Shutdown(); // what the owner's thread wrote is seen from here on
    QCoreApplication::processEvents();

    EXPECT_EQ(names, QStringList({"Studio A - 12345678", "Rack - 23456789"}));
    EXPECT_EQ(indexes, QIntList({0, 1}));
    EXPECT_EQ(serials, QStringList({"12345678", "23456789"}));
    ASSERT_EQ(status.count(), 2);
    EXPECT_EQ(status.at(1).at(0).toString(), "Found 2 YLO Qlix devices.");
    EXPECT_FALSE(engine->GetSerialIF()->IsOpen());
    EXPECT_FALSE(engine->IsConnected());
    EXPECT_TRUE(AllPortsFree(sim, {"12345678", "23456789"}));
}

TEST(DiscoverySim, UnreadableNameAndSerialNumber)
{
    SimFixture sim({"serial=1001,status=264:1", "serial=1002,name=Desk,status=0x2000002:2"});
    ASSERT_TRUE(sim.Start()) << sim.Error();
    FakeAppIF app;
    auto engine = MakeEngine(app);
    CDiscoveryScan scan(engine.get());
    scan.Enumerate();
    const auto result = scan.ScanPorts();
    EXPECT_EQ(result.deviceNameList, QStringList({"Unknown Device - 1001", "Desk - Serial Number Not Available"}));
    EXPECT_EQ(result.deviceIndexList, QIntList({0, 1}));
    EXPECT_EQ(result.serialIDList, QStringList({"1001", "1"}));
    EXPECT_TRUE(AllPortsFree(sim, {"1001", "1002"}));
}

TEST(DiscoverySim, NoModuleGivesEmptyLists)
{
    QTemporaryDir empty;
    qputenv("QLIX_VIRTUAL_PORT_DIR", empty.path().toLocal8Bit());
    FakeAppIF app;
    auto engine = MakeEngine(app);
    CDiscoveryScan scan(engine.get());
    scan.Enumerate();
    const auto result = scan.ScanPorts();
    qunsetenv("QLIX_VIRTUAL_PORT_DIR");
    EXPECT_TRUE(result.deviceNameList.isEmpty());
    EXPECT_TRUE(result.deviceIndexList.isEmpty());
    EXPECT_TRUE(result.serialIDList.isEmpty());
    EXPECT_EQ(result.statusMessage, "No YLO Qlix devices found.");
}

// Slow: the silent port sits through eight greeting time-outs.
TEST(DiscoverySimSlow, SilentPortSpendsTheBudgetAndTheNextStillAnswers)
{
    SimFixture sim({"serial=1001,silent=1", "serial=1002,name=Desk", "serial=1003,name=Late,delay=4000"});
    ASSERT_TRUE(sim.Start()) << sim.Error();
    FakeAppIF app;
    auto engine = MakeEngine(app);
    CDiscoveryScan scan(engine.get());
    scan.Enumerate();
    const auto started = std::chrono::steady_clock::now();
    const auto result = scan.ScanPorts();
    const auto elapsed = std::chrono::steady_clock::now() - started;
    // Port 1 answers at once; port 2 answers too late for its single attempt.
    EXPECT_EQ(result.deviceIndexList, QIntList({1}));
    EXPECT_EQ(result.deviceNameList, QStringList({"Desk - 1002"}));
    // Eight searches of at least 1250 ms and seven 100 ms pauses on the silent port.
    EXPECT_GE(elapsed, std::chrono::milliseconds(8 * 1250 + 7 * 100));
    EXPECT_LT(elapsed, std::chrono::milliseconds(45000));
    EXPECT_TRUE(AllPortsFree(sim, {"1001", "1002", "1003"}));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
