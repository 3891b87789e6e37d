// The window's request sequences against simulated modules: what each asks, in which order, and
// what its snapshot says.
#include "module_requests.h"
#include "param_ids.h"
#include "qlix_ip.h"
#include "sim_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The parameter ids of the requests the module received from transcript line `from` on.
std::vector<unsigned> RequestedIds(const SimFixture& sim, size_t from)
{
    // The transcript has one JSON event per line and is searched as plain text. Lines that are not
    // requests, and requests that carry no parameter id, are left out, so the result lists
    // parameter requests only, in the order of their arrival.
    const std::vector<std::string> lines = sim.TranscriptLines();
    std::vector<unsigned> ids;
    for (size_t i = from; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const size_t id = line.find("\"id\":");
        if (line.find("\"event\":\"request\"") == std::string::npos || id == std::string::npos)
            continue;
        // The 5 skips the characters of "id": including its quotes and colon, and stoul() stops at
        // the first character that is not a digit.
        ids.push_back(unsigned(std::stoul(line.substr(id + 5))));
    }
    return ids;
}

constexpr unsigned kSerial = ParamId::SerialNumber;
constexpr unsigned kName = ParamId::SystemName;
constexpr unsigned kVersion = ParamId::FirmwareVersion;
constexpr unsigned kAuth = ParamId::WebAuthEnabled;

// A name goes into the field only if it was read, differs from the text shown and the user is not
// typing. Then the serial number is asked for right after the name, in addition to the read that
// ends each page, so kSerial appears twice in that row. Manufacturing mode adds the two loader
// versions before the last read.
TEST(ModuleRequests, PageReadAsksForTheSerialNumberOfANewNameOnlyWhenTheFieldTakesIt)
{
    SimEngine rig({"type=VARK,serial=9001,name=Desk"});
    ASSERT_TRUE(rig.Start()) << rig.sim.Error();
    ASSERT_TRUE(rig.ConnectTo(0));
    const struct {
        const char* what;
        const char* faults; // removed again after the case
        // The text in the field, and whether the user is typing in it.
        CModuleRequests::NameField field;
        bool manufacturing;
        std::vector<unsigned> asked;
        bool showName;
    } cases[] = {
        {"field shows the name", "", {"Desk", false}, false, {kVersion, kName, kAuth, kSerial}, false},
        {"field shows another name", "", {"Old", false}, false, {kVersion, kName, kSerial, kAuth, kSerial}, true},
        {"user is typing", "", {"Old", true}, false, {kVersion, kName, kAuth, kSerial}, false},
        {"manufacturing mode",
         "",
         {"Desk", false},
         true,
         {kVersion, kName, kAuth, ParamId::SafebootVersion, ParamId::BootloaderVersion, kSerial},
         false},
        {"name not given", "status=264:2", {"Old", false}, false, {kVersion, kName, kAuth, kSerial}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (*c.faults) {
            ASSERT_TRUE(rig.sim.SetFaults("9001", c.faults));
        }
        // The transcript keeps growing over the rows, so its length is noted to count only what
        // this page read asks.
        const size_t from = rig.sim.TranscriptLines().size();
        const CModuleRequests::PageValues values = CModuleRequests(rig.engine.get()).ReadPage(c.field, c.manufacturing);
        EXPECT_EQ(RequestedIds(rig.sim, from), c.asked);
        EXPECT_EQ(values.showName, c.showName);
        // The extra serial number is present exactly when the name is to be shown, so a caller can
        // rely on having both or neither.
        EXPECT_EQ(values.serialForName.has_value(), c.showName);
        // The only row with a fault refuses parameter 264, so that is the one row without a system
        // name. The other values are still read after the refusal.
        EXPECT_EQ(values.systemName.has_value(), !*c.faults);
        EXPECT_EQ(values.serialNumber.value_or("none"), "9001");
        EXPECT_EQ(values.firmwareVersion.has_value(), true);
        if (*c.faults) {
            ASSERT_TRUE(rig.sim.SetFaults("9001", "status=264:0"));
        }
    }
}

// A blank field brings back the module's name, and a name over the limit is refused unless the
// module already holds it. Only the remaining names are sent, and only while connected. The rows
// use a limit of 10: "Eleven char" has 11 characters and is too long, while the 14 of "Studio Rack
// 12" are kept because that is the module's own name.
TEST(ModuleRequests, SystemNameIsSentOnlyWhenItIsANewNameWithinTheLimit)
{
    using Outcome = CModuleRequests::NameChange::Outcome;
    SimEngine rig({"type=ZORLINK,serial=9101,name=Desk"});
    ASSERT_TRUE(rig.Start()) << rig.sim.Error();
    ASSERT_TRUE(rig.ConnectTo(0));
    constexpr int kLimit = 10;
    const struct {
        const char* what;
        const char* held; // the module's name before
        QString typed;
        const char* faults; // removed again after the case
        bool connected;
        Outcome outcome;
        const char* after; // the module's name afterwards
        bool serialRead;
    } cases[] = {
        {"blank field", "Desk", "   ", "", true, Outcome::Restored, "Desk", true},
        {"new name too long", "Desk", "Eleven char", "", true, Outcome::TooLong, "Desk", false},
        {"module's own long name", "Studio Rack 12", "Studio Rack 12", "", true, Outcome::KeptLong, "Studio Rack 12",
         true},
        {"new name", "Desk", "Booth 3", "", true, Outcome::Set, "Booth 3", true},
        {"refused", "Desk", "Booth 4", "status=264:1", true, Outcome::Failed, "Desk", false},
        {"no module", "Desk", "Booth 5", "", false, Outcome::NotConnected, "Desk", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The name is put into the simulated module directly, before the transcript position is
        // taken, so each row starts from a known state whatever the row before it wrote.
        ASSERT_TRUE(rig.sim.SetParam("9101", "name", c.held));
        if (*c.faults) {
            ASSERT_TRUE(rig.sim.SetFaults("9101", c.faults));
        }
        if (!c.connected)
            rig.engine->ClearConnected();
        const size_t from = rig.sim.TranscriptLines().size();
        const CModuleRequests::NameChange change = CModuleRequests(rig.engine.get()).SetSystemName(c.typed, kLimit);
        EXPECT_EQ(change.outcome, c.outcome);
        EXPECT_EQ(rig.sim.GetParam("9101", "name"), c.after);
        // When the outcome has a name to show, it must be the one the module holds afterwards, not
        // the text that was typed.
        EXPECT_EQ(change.ShowsName() ? change.name.toStdString() : std::string(c.after), c.after);
        EXPECT_EQ(change.serialNumber.has_value(), c.serialRead);
        // A refused write has still reached the module and counts as one; the other outcomes must
        // not send any.
        const bool sent = c.outcome == Outcome::Set || c.outcome == Outcome::Failed;
        EXPECT_EQ(rig.sim.CountAllWrites("9101", from), sent ? 1 : 0);
        if (c.outcome == Outcome::Failed) {
            EXPECT_NE(change.setResult, 0);
        }
        if (*c.faults) {
            ASSERT_TRUE(rig.sim.SetFaults("9101", "status=264:0"));
        }
        // Restores the connection the row took away, so that a row added after it does not start
        // unconnected.
        if (!c.connected) {
            ASSERT_TRUE(rig.ConnectTo(0));
        }
    }
}

// The authentication switch, 0x32090000, is written first, and the password is touched only if the
// module took it. A module that keeps authentication on therefore keeps its password too.
TEST(ModuleRequests, PasswordIsResetOnlyOnceAuthenticationIsOff)
{
    SimEngine rig({"type=ZORLINK,serial=9201"});
    ASSERT_TRUE(rig.Start()) << rig.sim.Error();
    ASSERT_TRUE(rig.ConnectTo(0));
    const struct {
        const char* what;
        const char* faults;
        bool disabled;
        bool passwordAsked;
    } cases[] = {
        {"switch refused", "status=0x32090000:1", false, false},
        {"switch taken", "status=0x32090000:0", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both rows start with authentication on, so the 0 or 1 at the end shows what the call
        // did. The second row's status 0 also lifts the fault set by the first.
        ASSERT_TRUE(rig.sim.SetParam("9201", "0x32090000", "1"));
        ASSERT_TRUE(rig.sim.SetFaults("9201", c.faults));
        const size_t from = rig.sim.TranscriptLines().size();
        const CModuleRequests::AuthReset reset = CModuleRequests(rig.engine.get()).DisableAuthentication();
        EXPECT_EQ(reset.disableResult == 0, c.disabled);
        // This is 0 even when the password was never asked for, so it says nothing by itself:
        // disableResult has to be looked at first.
        EXPECT_EQ(reset.passwordResult, 0);
        const std::vector<unsigned> asked = RequestedIds(rig.sim, from);
        const bool passwordAsked = std::find(asked.begin(), asked.end(), ParamId::WebPassword) != asked.end();
        EXPECT_EQ(passwordAsked, c.passwordAsked);
        EXPECT_EQ(rig.sim.GetParam("9201", "0x32090000"), c.disabled ? "0" : "1");
    }
}

// A serial number the module refused is no serial number, not an empty one: an unprogrammed
// module's empty serial number and a refused read must stay apart (put-backs are found by it).
TEST(ModuleRequests, IdentityTellsARefusedSerialNumberFromAnEmptyOne)
{
    SimEngine rig({"type=ZORLINK,serial=9202"});
    ASSERT_TRUE(rig.Start()) << rig.sim.Error();
    ASSERT_TRUE(rig.ConnectTo(0));
    const std::optional<QString> serial = CModuleRequests(rig.engine.get()).ReadIdentity().serialNumber;
    ASSERT_TRUE(serial.has_value());
    EXPECT_EQ(*serial, "9202");
    // The fault refuses the PGID command as a whole and not one parameter. The result must then
    // have no value, whereas an empty serial number would be a value holding an empty string.
    ASSERT_TRUE(rig.sim.SetFaults("9202", "nack=PGID:UNSUPCMD"));
    EXPECT_FALSE(CModuleRequests(rig.engine.get()).ReadIdentity().serialNumber.has_value());
}

// Opening the port succeeds for both modules, since a silent one shows only when it is asked
// something. The port of the silent module must be closed again, while the other stays open for
// use.
TEST(ModuleRequests, ModuleThatDoesNotAnswerIsLetGo)
{
    SimEngine rig({"type=ZORLINK,serial=9301", "type=ZORLINK,serial=9302,silent=1"});
    ASSERT_TRUE(rig.Start()) << rig.sim.Error();
    const struct {
        int port;
        bool connected;
    } cases[] = {{0, true}, {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        // An engine that still counts as connected would skip the greeting, so the flag left by
        // the row before must go.
        rig.engine->ClearConnected();
        const CModuleRequests::Connection connection = CModuleRequests(rig.engine.get()).ConnectPort(c.port);
        EXPECT_TRUE(connection.opened);
        EXPECT_EQ(connection.result == CCmdEngine::eConnectOk, c.connected);
        EXPECT_EQ(rig.Port()->IsOpen(), c.connected);
        EXPECT_EQ(rig.engine->IsConnected(), c.connected);
        rig.Port()->Close();
    }
}

// Counts the callbacks for changed parts and checks that a time-out ends the poll. For two LANs
// polled twice, reporting both each time would make 4 callbacks; 2 are expected because unchanged
// values are not reported again.
TEST(ModuleRequests, StatusPollShowsEachChangedPartAndStopsAtASilentModule)
{
    SimEngine rig({"type=DRAVENIK,serial=9401", "type=DRAVENIK,serial=9402,late=47:1500", "type=ZORLINK,serial=9403"});
    ASSERT_TRUE(rig.Start()) << rig.sim.Error();
    const std::vector<unsigned> media = {47, 48, 46, 49, 42, 53};
    const struct {
        const char* what;
        int port;
        int polls;
        int changes; // changed parts over all polls
        bool timedOut;
        std::vector<unsigned> firstAsked; // the first poll's first requests
    } cases[] = {
        {"two LANs, asked twice", 0, 2, 2, false, media},
        {"two LANs, media LAN silent", 1, 1, 0, true, {47}},
        {"one LAN", 2, 1, 1, false, {kName, 261}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(rig.ConnectTo(c.port));
        // A new model for each row, so that values from another module cannot hide or cause a
        // change.
        CQlixIP model(rig.engine.get());
        const bool twoLan = c.port != 2;
        const size_t from = rig.sim.TranscriptLines().size();
        int changes = 0;
        bool timedOut = false;
        // The result of the last poll is the one that is checked.
        for (int i = 0; i < c.polls; ++i)
            timedOut = CModuleRequests(rig.engine.get()).PollStatus(model, twoLan ? &model : nullptr, [&changes] {
                ++changes;
            });
        EXPECT_EQ(changes, c.changes);
        EXPECT_EQ(timedOut, c.timedOut);
        std::vector<unsigned> asked = RequestedIds(rig.sim, from);
        // A poll that went through asks for more than the table lists, so only the beginning is
        // compared; min() keeps resize() from padding a short list with zeros. After a time-out
        // the whole list is compared, which proves that nothing was asked after 47.
        if (!c.timedOut)
            asked.resize(std::min(asked.size(), c.firstAsked.size()));
        EXPECT_EQ(asked, c.firstAsked);
        rig.Port()->Close();
    }
}

// LANs are handled in list order and UPnP after them. A static LAN is written if the first
// callback agrees, and the second callback reports it once the module has taken it. A DHCP LAN is
// only listed in the result for the caller. A refusal ends the run, so a refused media LAN leaves
// both the control LAN and UPnP unasked.
TEST(ModuleRequests, SettingsFileWritesConfirmedStaticLansAndStopsAtTheFirstRefusal)
{
    using Refused = CModuleRequests::SettingsApply::Refused;
    using LanChange = CModuleRequests::LanChange;
    constexpr auto kMedia = CCmdEngine::eNetIfMedia;
    constexpr auto kControl = CCmdEngine::eNetIfControl;
    SimEngine rig({"type=DRAVENIK,serial=9501"});
    ASSERT_TRUE(rig.Start()) << rig.sim.Error();
    ASSERT_TRUE(rig.ConnectTo(0));
    const LanChange media{kMedia, true, "10.1.0.5", "255.255.0.0", "10.1.0.1"};
    const LanChange control{kControl, true, "10.2.0.5", "255.255.0.0", "10.2.0.1"};
    const LanChange controlDhcp{kControl, false, "", "", ""};
    const struct {
        const char* what;
        QList<LanChange> lans;
        // Without a value UPnP is not written at all, while false is a setting like true and is
        // sent.
        std::optional<bool> upnp;
        const char* faults;
        const char* cleared; // the faults removed again
        std::vector<CCmdEngine::eNetIf_t> declined;
        Refused refused;
        std::vector<CCmdEngine::eNetIf_t> applied;
        QList<CCmdEngine::eNetIf_t> dhcp;
        // Whether the UPnP request reached the module, which is also true for the row where it is
        // refused.
        bool upnpWritten;
    } cases[] = {
        {"both static and UPnP", {media, control}, true, "", "", {}, Refused::None, {kMedia, kControl}, {}, true},
        {"media declined, control DHCP",
         {media, controlDhcp},
         {},
         "",
         "",
         {kMedia},
         Refused::None,
         {},
         {kControl},
         false},
        {"media refused", {media, control}, true, "status=43:1", "status=43:0", {}, Refused::Network, {}, {}, false},
        {"UPnP refused",
         {media, controlDhcp},
         false,
         "status=269:1",
         "status=269:0",
         {},
         Refused::Upnp,
         {kMedia},
         {kControl},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (*c.faults) {
            ASSERT_TRUE(rig.sim.SetFaults("9501", c.faults));
        }
        const size_t from = rig.sim.TranscriptLines().size();
        std::vector<CCmdEngine::eNetIf_t> applied;
        const CModuleRequests::SettingsApply result =
            CModuleRequests(rig.engine.get())
                .ApplySettings(
                    c.lans, c.upnp,
                    [&c](LanChange& lan) {
                        return std::find(c.declined.begin(), c.declined.end(), lan.netIf) == c.declined.end();
                    },
                    [&applied](const LanChange& lan) { applied.push_back(lan.netIf); });
        EXPECT_EQ(result.refused, c.refused);
        // LANs taken before a refusal are still reported: with UPnP refused, the media LAN is in
        // the list.
        EXPECT_EQ(applied, c.applied);
        if (c.refused == Refused::None) {
            EXPECT_EQ(result.dhcp, c.dhcp);
        }
        const std::vector<unsigned> asked = RequestedIds(rig.sim, from);
        const auto askedFor = [&asked](unsigned id) {
            return std::find(asked.begin(), asked.end(), id) != asked.end();
        };
        EXPECT_EQ(askedFor(ParamId::UPnPHostEnabled.control), c.upnpWritten);
        const bool mediaDeclined = !c.declined.empty();
        // A refused address was still asked for, so only a declined media LAN is missing from the
        // transcript.
        EXPECT_EQ(askedFor(ParamId::StaticIpAddress.media), !mediaDeclined);
        // Nothing after a refused LAN, and a DHCP LAN is not written here.
        EXPECT_EQ(askedFor(ParamId::StaticIpAddress.control), c.refused == Refused::None && c.lans[1].isStatic);
        // The second LAN of each row is the control LAN, static or DHCP, which is why index 1
        // decides here.
        EXPECT_EQ(askedFor(ParamId::IpMode.control), c.refused == Refused::None && c.lans[1].isStatic);
        if (*c.cleared) {
            ASSERT_TRUE(rig.sim.SetFaults("9501", c.cleared));
        }
    }
}

// An IPv6 address gets the brackets a URL needs to tell its colons from the one before a port.
// Anything beyond a bare address, be it a leading space, a prefix length, a port or a path, gives
// an empty host and is not trimmed into a usable one.
TEST(ModuleRequests, OnlyAPlainAddressBecomesAWebPageHost)
{
    const struct {
        QString address;
        QString host;
    } cases[] = {
        {"192.168.1.10", "192.168.1.10"},
        {"fe80::1", "[fe80::1]"},
        {"", ""},
        {" 10.0.0.1", ""},
        {"10.0.0.1/24", ""},
        {"10.0.0.1:80", ""},
        {"evil.example/x", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CModuleRequests::HostOf(c.address), c.host) << c.address.toStdString();
}

} // namespace
