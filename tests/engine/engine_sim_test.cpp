// The command engine end to end against simulated modules.
#include "sim_engine.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <thread>

namespace {

// Connects to the modules in turn through one engine, so identity and protocol version must be
// replaced at each connection and not kept from the previous one.
TEST(EngineSim, ConnectIdentifiesEveryModuleType)
{
    // Both ZORLINK entries must give id 1, although the first is a protocol-1 module that is not
    // asked for its type. The lower-case "dravenik" gives 0 just like an unknown type, which shows
    // that names are compared with regard to case.
    SimEngine rig({"type=ZORLINK,proto=1,serial=1001", "type=ZORLINK,serial=1002", "type=VARK,serial=1003",
                   "type=DRAVENIK,serial=1004", "type=DRAVENIK-SDI,serial=1005", "type=dravenik,serial=1006",
                   "type=OTHER,serial=1007"});
    ASSERT_TRUE(rig.Start()) << rig.sim.Error();
    // The ports come in the order of the specifications, so index i below refers to the i-th
    // entry.
    ASSERT_EQ(rig.Port()->GetPortCount(), 7);
    const int expectedIds[] = {1, 1, 2, 3, 4, 0, 0};
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(rig.ConnectTo(i)) << "port " << i;
        EXPECT_EQ(rig.engine->GetModuleId(), expectedIds[i]) << "port " << i;
        EXPECT_TRUE(rig.engine->IsConnected());
        EXPECT_EQ(rig.engine->GetProtocolVersion(), i == 0 ? 1u : 2u) << "port " << i;
    }
    // The protocol-1 module was never asked "HURU"; the others were.
    EXPECT_NE(rig.sim.WaitForTranscript({"\"serial\":\"1002\"", "\"HURU\""}), "");
    // An empty result means that no matching line turned up within the short wait. The search for
    // module 1002 comes first on purpose: that module was connected after 1001, so by then the
    // transcript already covers the connection to 1001.
    EXPECT_EQ(rig.sim.WaitForTranscript({"\"serial\":\"1001\"", "\"HURU\""}, 100), "");
    rig.Port()->Close();
}

// A failed connection must also leave the engine reporting that it is not connected.
TEST(EngineSim, ConnectToASilentModuleFails)
{
    SimEngine rig({"serial=2001,silent=1"});
    ASSERT_TRUE(rig.Start()) << rig.sim.Error();
    EXPECT_FALSE(rig.ConnectTo(0));
    EXPECT_FALSE(rig.engine->IsConnected());
}

TEST(EngineSim, SystemNameRoundTripsAsUtf8)
{
    SimEngine rig({"type=VARK,serial=3001"});
    ASSERT_TRUE(rig.Start()) << rig.sim.Error();
    ASSERT_TRUE(rig.ConnectTo(0));
    // Holds a two-byte and a three-byte UTF-8 character, so a conversion to Latin-1 on either path
    // would change the name.
    const QString name = QString::fromUtf8("Caf\xC3\xA9 \xE2\x98\x95 Studio");
    QString reply;
    EXPECT_EQ(rig.engine->SetSystemName(name, reply), 0);
    QString read;
    EXPECT_EQ(rig.engine->GetSystemName(read), 0);
    EXPECT_EQ(read, name);
    // Asks the simulator directly. Without this, a matching mistake in writing and reading would
    // cancel out and go unnoticed.
    EXPECT_EQ(rig.sim.GetParam("3001", "name"), name.toStdString());
}

// Status 1 on the first identifier makes the engine try 0x50010000, and 4003 is still read. Status
// 2 does not: module 4004 would answer on the second identifier, yet the result is 8 and the value
// stays empty. In the last case the second read is refused as well, which also gives 8.
TEST(EngineSim, SerialNumberFallback)
{
    const struct {
        const char* spec;
        int result;
        QString value;
    } cases[] = {
        {"serial=4001", 0, "4001"},
        {"serial=4002,serialalt=1", 0, "4002"},
        {"serial=4003,status=0x2000002:1", 0, "4003"},
        {"serial=4004,status=0x2000002:2", 8, ""},
        {"serial=4005,status=0x2000002:1,status=0x50010000:2", 8, ""},
    };
    // Built from the table so that the port index and the case index are the same.
    std::vector<std::string> specs;
    for (const auto& c : cases)
        specs.push_back(c.spec);
    SimEngine rig(specs);
    ASSERT_TRUE(rig.Start()) << rig.sim.Error();
    for (int i = 0; i < int(std::size(cases)); ++i) {
        ASSERT_TRUE(rig.ConnectTo(i)) << cases[i].spec;
        QString value;
        EXPECT_EQ(rig.engine->GetSerialNumber(value), cases[i].result) << cases[i].spec;
        EXPECT_EQ(value, cases[i].value) << cases[i].spec;
    }
}

// The apply count is read before and after, and must grow by exactly one although address, mask,
// gateway and mode are all set. The second case has an empty gateway, which must read back as
// empty.
TEST(EngineSim, NetworkConfigurationIsAppliedPerInterface)
{
    SimEngine rig({"type=DRAVENIK,serial=5001"});
    ASSERT_TRUE(rig.Start()) << rig.sim.Error();
    ASSERT_TRUE(rig.ConnectTo(0));
    const struct {
        CCmdEngine::eNetIf_t netIf;
        QString address, mask, gateway;
    } cases[] = {
        {CCmdEngine::eNetIfControl, "192.168.10.2", "255.255.255.0", "192.168.10.1"},
        {CCmdEngine::eNetIfMedia, "10.20.0.2", "255.255.0.0", ""},
    };
    for (const auto& c : cases) {
        unsigned countBefore = 0;
        ASSERT_EQ(rig.engine->GetNetworkApplyCount(c.netIf, countBefore), 0);
        EXPECT_EQ(rig.engine->SetNetworkConfig(c.netIf, c.address, c.mask, c.gateway), 0);
        QString address, mask, gateway;
        unsigned mode = 0, countAfter = 0;
        EXPECT_EQ(rig.engine->GetIpAddress(c.netIf, address), 0);
        EXPECT_EQ(rig.engine->GetSubnetMask(c.netIf, mask), 0);
        EXPECT_EQ(rig.engine->GetGateway(c.netIf, gateway), 0);
        EXPECT_EQ(rig.engine->GetIpMode(c.netIf, mode), 0);
        EXPECT_EQ(rig.engine->GetNetworkApplyCount(c.netIf, countAfter), 0);
        EXPECT_EQ(address, c.address);
        EXPECT_EQ(mask, c.mask);
        EXPECT_EQ(gateway, c.gateway);
        // Mode 2 is what SetNetworkConfig leaves behind on both interfaces.
        EXPECT_EQ(mode, 2u);
        EXPECT_EQ(countAfter, countBefore + 1);
    }
}

// The gateway is refused after its request has gone out. Neither the mode nor the apply count may
// be written after that, so the address the module reports stays the old one.
TEST(EngineSim, RejectedNetworkWriteStopsTheSequence)
{
    SimEngine rig({"type=VARK,serial=6001"});
    ASSERT_TRUE(rig.Start()) << rig.sim.Error();
    ASSERT_TRUE(rig.ConnectTo(0));
    const auto net = CCmdEngine::eNetIfControl;
    unsigned countBefore = 0;
    QString addressBefore;
    ASSERT_EQ(rig.engine->GetNetworkApplyCount(net, countBefore), 0);
    ASSERT_EQ(rig.engine->GetIpAddress(net, addressBefore), 0);
    // The module refuses a gateway that is not a dotted IPv4 address.
    EXPECT_EQ(rig.engine->SetNetworkConfig(net, "192.168.20.2", "255.255.255.0", "no-gateway"), 8);
    unsigned countAfter = 0;
    QString addressAfter;
    EXPECT_EQ(rig.engine->GetNetworkApplyCount(net, countAfter), 0);
    EXPECT_EQ(rig.engine->GetIpAddress(net, addressAfter), 0);
    EXPECT_EQ(countAfter, countBefore);
    EXPECT_EQ(addressAfter, addressBefore);
    // Identifier 260 in the transcript proves that the sequence got as far as the gateway. Without
    // it, the missing mode write would prove nothing.
    EXPECT_NE(rig.sim.WaitForTranscript({"\"request\"", "\"id\":260"}), "") << "gateway was not sent";
    EXPECT_EQ(rig.sim.WaitForTranscript({"\"request\"", "\"id\":257"}, 100), "") << "mode was written";
}

// Being busy blocks the update on a VARK but not on a DRAVENIK, so the third module is expected to
// allow it.
TEST(EngineSim, UpdateAllowedOnlyWhenTheVarkIsIdle)
{
    SimEngine rig({"type=VARK,serial=7001", "type=VARK,serial=7002,busy=1", "type=DRAVENIK,serial=7003,busy=1"});
    ASSERT_TRUE(rig.Start()) << rig.sim.Error();
    const bool expected[] = {true, false, true};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(rig.ConnectTo(i));
        // Starts as the opposite of the expected answer, so a call that returns 0 without setting
        // the output fails the test.
        bool allowed = !expected[i];
        EXPECT_EQ(rig.engine->IsUpdateAllowed(allowed), 0) << i;
        EXPECT_EQ(allowed, expected[i]) << i;
    }
}

} // namespace

// The module answers the system name only after the search gave up; the next request, for the
// firmware version, must not report that name as the version.
TEST(EngineSim, LateAnswerIsNotTakenForTheNextParameter)
{
    // The fault holds back answers for identifier 264, the system name, for 1500 ms. Other
    // parameters are answered normally.
    SimEngine rig({"serial=3001,name=Desk,fw=4.5.6,late=264:1500"});
    ASSERT_TRUE(rig.Start()) << rig.sim.Error();
    ASSERT_TRUE(rig.ConnectTo(0)); // its system name read times out
    QString version;
    // Keeps what is printed to stderr during this read out of the test log. The captured text is
    // not checked.
    testing::internal::CaptureStderr();
    EXPECT_EQ(rig.engine->GetFirmwareVersion(version), ePktOk);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(version, "4.5.6");
    QString name;
    // Takes the delay away, so that this read can show the name is still readable in the normal
    // way.
    rig.sim.SetFaults("3001", "late=264:0");
    EXPECT_EQ(rig.engine->GetSystemName(name), ePktOk);
    EXPECT_EQ(name, "Desk");
    rig.Port()->Close();
}

// A late answer for the same parameter carries the value of its time: once the module's state has
// changed, the next read reports the new value, not the late one.
TEST(EngineSim, LateAnswerOfTheSameParameterIsDiscarded)
{
    SimEngine rig({"serial=3002,late=518:1500"});
    ASSERT_TRUE(rig.Start()) << rig.sim.Error();
    ASSERT_TRUE(rig.ConnectTo(0));
    // Taken before the request, because the sleep below is measured from the moment of asking.
    const auto asked = std::chrono::steady_clock::now();
    // An arbitrary start value that must still be there after the time-out.
    unsigned state = 77;
    EXPECT_EQ(rig.engine->GetUpdateState(state), ePktTimedOut);
    EXPECT_EQ(state, 77u);
    // Both changes are made before the second read: the delay is lifted so that the new answer
    // comes in time, and the state becomes 6 so that it differs from the one in the late answer.
    ASSERT_TRUE(rig.sim.SetFaults("3002", "late=518:0"));
    ASSERT_TRUE(rig.sim.SetParam("3002", "updatestate", "6"));
    // The answer is held back for 1500 ms, so 2000 ms after the request it is waiting in the
    // input. Reading earlier would not test whether it is discarded.
    std::this_thread::sleep_until(asked + std::chrono::milliseconds(2000)); // the late answer is here
    EXPECT_EQ(rig.engine->GetUpdateState(state), ePktOk);
    EXPECT_EQ(state, 6u);
    rig.Port()->Close();
}

// The module goes silent at run time and comes back: reads in between fail, none reports a value.
TEST(EngineSim, ModuleSilentAtRunTimeReportsNoValues)
{
    SimEngine rig({"serial=3003,name=Studio"});
    ASSERT_TRUE(rig.Start()) << rig.sim.Error();
    ASSERT_TRUE(rig.ConnectTo(0));
    ASSERT_TRUE(rig.sim.SetFaults("3003", "silent=1"));
    // A recognisable text shows that a timed-out read leaves the caller's string alone.
    QString name = "kept";
    EXPECT_EQ(rig.engine->GetSystemName(name), ePktTimedOut);
    EXPECT_EQ(name, "kept");
    ASSERT_TRUE(rig.sim.SetFaults("3003", "silent=0"));
    // The engine is not connected again first: the existing connection must work once the module
    // answers.
    EXPECT_EQ(rig.engine->GetSystemName(name), ePktOk);
    EXPECT_EQ(name, "Studio");
    rig.Port()->Close();
}

// A module without long packets receives a shortened name for a long path; the name written for
// verification is exactly the one it received.
TEST(EngineSim, VerifyNameOfALongPathIsTheNameTheModuleReceived)
{
    SimEngine rig({"serial=3004,klong=0"});
    ASSERT_TRUE(rig.Start()) << rig.sim.Error();
    ASSERT_TRUE(rig.ConnectTo(0));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString name;
    // 150 letters that run through the alphabet, to which the directory and ".ylos" are added.
    for (int i = 0; i < 150; ++i)
        name += QChar('a' + i % 26); // no runs: repeat prefixing cannot shorten it
    const QString path = dir.filePath(name + ".ylos");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(3000, 'x'));
    file.close();
    // The upload has to come first, since it settles which name the module receives and
    // SetVerifyFileName must then send the same one.
    ASSERT_TRUE(rig.engine->UploadFile(path));
    EXPECT_EQ(rig.engine->SetVerifyFileName(path), ePktOk);
    const std::string files = rig.sim.Command("files 3004");
    ASSERT_EQ(files.rfind("OK ", 0), 0u) << files;
    // Skips "OK " and then three fields that each end in a colon. The rest of the line is taken as
    // the name, so a colon inside the name would not cut it short.
    size_t at = 3;
    for (int field = 0; field < 3; ++field)
        at = files.find(':', at) + 1;
    const std::string received = files.substr(at);
    // Makes sure that the name really was shortened. With a full-length name the comparison below
    // would hold without testing anything.
    EXPECT_LT(received.size(), size_t(path.size()));
    // A search that may match only at position 0: the received name must be the beginning of the
    // path, not some other part of it.
    EXPECT_EQ(path.toStdString().rfind(received, 0), 0u) << received;
    EXPECT_EQ(rig.sim.GetParam("3004", "verifyfile"), received);
    rig.Port()->Close();
}
