// The discovery scan against scripted ports: the three lists, the status texts, the shared retry
// budget, and the thread that delivers the result.
#include "discover_run_end.h"
#include "discovery_scan.h"
#include "engine_test_util.h"
#include "fake_module_ports.h"
#include "link_owner.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

using Module = FakeModulePorts::Module;

// The engine owns the ports object, so the raw pointer is valid only while the engine lives. The
// engine is declared last and therefore destroyed first, while the FakeAppIF it was given still
// exists.
struct ScanRig {
    FakeModulePorts* ports; // owned by the engine
    FakeAppIF app;
    std::unique_ptr<CCmdEngine> engine;

    explicit ScanRig(std::vector<Module> modules)
        : ports(new FakeModulePorts(std::move(modules))), engine(new CCmdEngine(ports, nullptr, &app, 0))
    {
        // The clock function captures the port pointer rather than the rig, so it depends on
        // nothing but the object the engine owns. With it the protocol measures time-outs in
        // simulated time, which moves when the ports are read.
        FakeModulePorts* p = ports;
        engine->GetProtocol().SetClock([p] { return p->Now(); });
    }
};

// Both statuses keep their default 0, so the two texts are read successfully unless the caller
// sets a status afterwards.
Module Named(const std::string& name, const std::string& serial)
{
    Module m;
    m.systemName = name;
    m.serialNumber = serial;
    return m;
}

// Attempt 0 means never: the fake counts the greetings it receives but puts no bytes in its input.
Module Silent()
{
    Module m;
    m.answersFromAttempt = 0;
    return m;
}

// With 3, for example, greetings 1 and 2 go unanswered and the third and later ones are answered.
Module AnswersAt(int attempt)
{
    Module m;
    m.answersFromAttempt = attempt;
    return m;
}

// Each case runs on a fresh rig. The port set is fixed by the constructor, so ScanPorts is called
// without an enumeration before it.
TEST(DiscoveryScan, ListsAndStatusText)
{
    // The text "ignored" marks a value whose read is made to fail by a non-zero status. If it
    // turned up in a list, the scan would have used the text of a failed read. An empty text with
    // status 0 is a different case: the read works and yields nothing.
    Module noName = Named("", "555");
    Module badName = Named("ignored", "556");
    badName.nameStatus = 2;
    Module noSerial = Named("Studio B", "ignored");
    noSerial.serialStatus = 2;
    Module neither = Named("", "");
    neither.serialStatus = 1;
    Module closedPort = Named("Closed", "1");
    closedPort.openable = false;

    const struct {
        const char* label;
        std::vector<Module> modules;
        QStringList names;
        // These are port positions, not list positions: with a silent port 0 and a module on port
        // 1, the single entry is 1.
        QIntList indexes;
        // A serial number that cannot be read is replaced by the port index as text, so a module
        // on port 1 gives "1". One that is read but empty stays empty, and the device name then
        // has no " - " part.
        QStringList serials;
        QString status;
    } cases[] = {
        {"two modules",
         {Named("Studio A", "12345678"), Named("Studio B", "87654321")},
         {"Studio A - 12345678", "Studio B - 87654321"},
         {0, 1},
         {"12345678", "87654321"},
         "Found 2 YLO Qlix devices."},
        {"empty system name", {noName}, {"Unknown Device - 555"}, {0}, {"555"}, "Found 1 YLO Qlix devices."},
        {"unreadable system name", {badName}, {"Unknown Device - 556"}, {0}, {"556"}, "Found 1 YLO Qlix devices."},
        {"unreadable serial number",
         {Silent(), noSerial},
         {"Studio B - Serial Number Not Available"},
         {1},
         {"1"},
         "Found 1 YLO Qlix devices."},
        {"nothing readable",
         {neither},
         {"Unknown Device - Serial Number Not Available"},
         {0},
         {"0"},
         "Found 1 YLO Qlix devices."},
        {"empty serial number", {Named("Studio C", "")}, {"Studio C"}, {0}, {""}, "Found 1 YLO Qlix devices."},
        {"port that cannot be opened",
         {closedPort, Named("Studio A", "12345678")},
         {"Studio A - 12345678"},
         {1},
         {"12345678"},
         "Found 1 YLO Qlix devices."},
        {"no port", {}, {}, {}, {}, "No YLO Qlix devices found."},
        {"no module answers", {Silent(), Silent()}, {}, {}, {}, "No YLO Qlix devices found."},
    };
    for (const auto& c : cases) {
        ScanRig rig(c.modules);
        CDiscoveryScan scan(rig.engine.get());
        const CDiscoveryScan::Result result = scan.ScanPorts();
        EXPECT_EQ(result.deviceNameList, c.names) << c.label;
        EXPECT_EQ(result.deviceIndexList, c.indexes) << c.label;
        EXPECT_EQ(result.serialIDList, c.serials) << c.label;
        EXPECT_EQ(result.statusMessage, c.status) << c.label;
        // Whatever the last port did, the scan must end with no port open and the engine
        // disconnected, since the next user of the link starts from there.
        EXPECT_FALSE(rig.ports->IsOpen()) << c.label;
        EXPECT_FALSE(rig.engine->IsConnected()) << c.label;
        // A scan opens a usable port exactly once, however often it greets it. The fake counts
        // successful opens, so a port that refuses to open stays at 0.
        for (int i = 0; i < int(c.modules.size()); ++i)
            EXPECT_EQ(rig.ports->At(i).opens, c.modules[size_t(i)].openable ? 1 : 0) << c.label << " port " << i;
    }
}

// The scan has seven retries for all ports together, on top of one first attempt per port. In the
// second case port 0 answers at attempt 3 and uses two retries, the silent port 1 uses the other
// five (six greetings), and port 2 has to answer its first greeting. In the first case port 2
// would answer at attempt 2 but is greeted once, so it is not found.
TEST(DiscoveryScan, RetryBudgetIsSharedByTheWholeScan)
{
    const struct {
        const char* label;
        std::vector<Module> modules;
        std::vector<int> greetings;
        QIntList found;
    } cases[] = {
        // The first silent port spends the whole budget; later ports get one attempt each.
        {"silent first", {Silent(), AnswersAt(1), AnswersAt(2), Silent()}, {8, 1, 1, 1}, {1}},
        {"late answer, then silent", {AnswersAt(3), Silent(), AnswersAt(1)}, {3, 6, 1}, {0, 2}},
        {"answers within the budget", {AnswersAt(8)}, {8}, {0}},
        {"answers after the budget", {AnswersAt(9)}, {8}, {}},
    };
    for (const auto& c : cases) {
        ScanRig rig(c.modules);
        CDiscoveryScan scan(rig.engine.get());
        // Greeting time-outs pass on the simulated clock, but the pauses between attempts are
        // real, so a real clock can measure them.
        const auto started = std::chrono::steady_clock::now();
        const CDiscoveryScan::Result result = scan.ScanPorts();
        const auto elapsed = std::chrono::steady_clock::now() - started;
        EXPECT_EQ(result.deviceIndexList, c.found) << c.label;
        int pauses = 0;
        for (int i = 0; i < int(c.modules.size()); ++i) {
            EXPECT_EQ(rig.ports->At(i).greetings, c.greetings[size_t(i)]) << c.label << " port " << i;
            // A port greeted n times has n - 1 pauses: three greetings give two, a single one
            // gives none.
            pauses += std::max(0, c.greetings[size_t(i)] - 1);
        }
        // Each failed attempt but the last of a port is followed by a 100 ms pause.
        EXPECT_LE(pauses, CDiscoveryScan::kRetryBudget);
        EXPECT_GE(elapsed, pauses * CDiscoveryScan::kRetryPause) << c.label;
    }
}

// A module chosen in the window while the scan runs leaves the engine connected: the scan still
// greets every port itself, so a silent port is not listed and no port stays open.
TEST(DiscoveryScan, GreetsEveryPortWhileTheEngineCountsAsConnected)
{
    // The silent port sits between two answering ones. A scan that relied on the engine's
    // connected state instead of greeting the port would list it as well.
    ScanRig rig({Named("Studio A", "12345678"), Silent(), Named("Studio B", "87654321")});
    ASSERT_TRUE(rig.ports->Open(0));
    ASSERT_EQ(rig.engine->Connect(), 0);
    ASSERT_TRUE(rig.engine->IsConnected());
    CDiscoveryScan scan(rig.engine.get());
    const CDiscoveryScan::Result result = scan.ScanPorts();
    EXPECT_EQ(result.deviceIndexList, QIntList({0, 2}));
    EXPECT_EQ(result.deviceNameList, QStringList({"Studio A - 12345678", "Studio B - 87654321"}));
    // The silent port may be greeted several times while retries are left, so just a lower bound
    // is checked. Port 0 was already contacted by the set-up above, so its count is not checked at
    // all.
    EXPECT_GE(rig.ports->At(1).greetings, 1);
    EXPECT_EQ(rig.ports->At(2).greetings, 1);
    EXPECT_FALSE(rig.ports->IsOpen());
    EXPECT_FALSE(rig.engine->IsConnected());
}

// Receives the thread's signals in the main thread, as the main window does.
struct ThreadObserver {
    // Receiver context of the connections. It belongs to the main thread, which makes Qt run the
    // lambdas there and not in the emitting thread.
    QObject context;
    QStringList statusMessages;
    QStringList names;
    QIntList indexes;
    QStringList serials;
    bool listDelivered = false;
    // Copy of listDelivered taken when the reconnection signal arrives, which records the order of
    // the two signals.
    bool reconnectedAfterList = false;
    int reconnected = 0;
};

// Runs the whole path: settle time, enumeration, scan, delivery of the lists, then the
// reconnection notice. The notice depends on a flag set inside the list handler, so this works
// only if delivery blocks until the handler has returned.
TEST(DiscoverRunOnOwner, SettlesThenDeliversTheListsBlockingAndNotifiesReconnection)
{
    // Signal arguments that cross threads go through Qt's meta-type system, so the list type is
    // registered before the run starts.
    RegisterQIntList();
    ScanRig rig({Named("Studio A", "12345678")});
    LinkOwner owner;
    owner.Run();
    DiscoverRun thread(&owner);
    thread.mEngine = rig.engine.get();
    ThreadObserver seen;
    // No connection type is given. As the signal comes from another thread, Qt queues it, and a
    // message can still be waiting when the run has ended.
    QObject::connect(&thread, &DiscoverRun::PostAppStatusMessage, &seen.context,
                     [&](QString message) { seen.statusMessages << message; });
    // The emitting thread waits until this lambda returns, so the main thread must process events
    // during the run or both would wait for each other.
    QObject::connect(
        &thread, &DiscoverRun::PostDeviceAddedList, &seen.context,
        [&](QStringList names, QIntList indexes, QStringList serials) {
            seen.names = names;
            seen.indexes = indexes;
            seen.serials = serials;
            seen.listDelivered = true;
            thread.mNotifyReconnected = true; // as the window does when the updated module is back
        },
        Qt::BlockingQueuedConnection);
    QObject::connect(
        &thread, &DiscoverRun::SignalUpdatedDeviceReconnected, &seen.context,
        [&] {
            // False here would mean that the notice overtook the lists.
            seen.reconnectedAfterList = seen.listDelivered;
            ++seen.reconnected;
        },
        Qt::BlockingQueuedConnection);

    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunScanToEnd(thread, 15000));
    owner.Shutdown(); // what the owner's thread wrote is seen from here on
    const auto elapsed = std::chrono::steady_clock::now() - started;
    QCoreApplication::processEvents(); // the queued status message

    // The lower bound shows that the run really waits for the settle time. The upper bound leaves
    // room for a slow machine.
    EXPECT_GE(elapsed, CDiscoveryScan::kSettleTime);
    EXPECT_LT(elapsed, std::chrono::milliseconds(10000));
    // The run enumerates the ports itself, and does so once.
    EXPECT_EQ(rig.ports->enumerations, 1);
    EXPECT_EQ(seen.statusMessages, QStringList({"Looking for YLO devices...", "Found 1 YLO Qlix devices."}));
    EXPECT_EQ(seen.names, QStringList({"Studio A - 12345678"}));
    EXPECT_EQ(seen.indexes, QIntList({0}));
    EXPECT_EQ(seen.serials, QStringList({"12345678"}));
    EXPECT_EQ(seen.reconnected, 1);
    EXPECT_TRUE(seen.reconnectedAfterList);
    // The run clears the flag after the notice, so one request gives one signal.
    EXPECT_FALSE(thread.mNotifyReconnected);
    EXPECT_FALSE(rig.ports->IsOpen());
}

} // namespace

int main(int argc, char** argv)
{
    // Queued signals and processEvents need an application object, so it is created before the
    // tests run.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
