// Device models: the settings file they write and what restoring a file sends to the module.
#include "engine_test_util.h"
#include "qlix.h"
#include "qlix_ip.h"
#include <array>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <array>
#include <gtest/gtest.h>

#include <map>

namespace {

using KeyMap = std::map<QString, QString>;

// Runs fn inside group of an INI file at path and writes the file.
template <typename Fn> void WithGroup(const QString& path, const QString& group, Fn fn)
{
    // Opening an existing file keeps the keys already in it; fn's writes are merged with them. The
    // tests use this helper both to prepare a file and to run a save or restore on it.
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(group);
    fn(settings);
    settings.endGroup();
    settings.sync();
}

KeyMap ReadAll(const QString& path)
{
    QSettings settings(path, QSettings::IniFormat);
    KeyMap keys;
    // allKeys is called outside any group, so the keys keep their group, as in "VARK/_ipMode".
    // Values are compared as text.
    for (const QString& key : settings.allKeys())
        keys[key] = settings.value(key).toString();
    return keys;
}

// Fills in every control value, including name, MAC address, link and flags that a save is
// expected to leave out, so that a stray key would show up in the comparison.
void SetControl(CQlix& model, int mode)
{
    model.SetIpMode(mode);
    model.SetIpAddress("192.168.0.2");
    model.SetSubnetMask("255.255.255.0");
    model.SetGatewayAddress("192.168.0.1");
    model.SetUPnPHostEnabled(true);
    model.SetMacAddress("00:11:22:33:44:55");
    model.SetSystemName("Studio A");
    model.SetWebAuthEnabled(true);
    model.SetLinkUp(true);
}

void SetMedia(CQlixIP& model, int mode)
{
    model.SetMediaIpMode(mode);
    model.SetMediaIpAddress("10.1.0.2");
    model.SetMediaSubnetMask("255.255.0.0");
    model.SetMediaGatewayAddress("10.1.0.1");
    model.SetMediaMacAddress("00:11:22:33:44:66");
}

// The address, mask, gateway and mode parameters of each LAN, and its apply counter.
struct LanIds {
    std::array<uint32_t, 4> writes;
    uint32_t counter;
};
// The order of the writes matters: the tests expect address, mask, gateway and then mode, followed
// by a read and a write of the counter.
constexpr LanIds kControlLan{{258, 259, 260, 257}, 267};
constexpr LanIds kMediaLan{{43, 44, 45, 42}, 51};

// Answers for one complete static configuration write (five writes and the counter read).
void ReplyNetworkConfig(ScriptedEngine& rig, const LanIds& lan)
{
    // Replies must be queued in the order the requests go out, before the restore starts.
    for (uint32_t id : lan.writes)
        rig.Reply(Pidc(id, ""));
    rig.Reply(P32c(lan.counter, 4));
    rig.Reply(Pidc(lan.counter, ""));
}

// Reduces each request to its type and parameter identifier, enough to compare the order of a
// whole restore; values are checked separately where they matter.
std::vector<std::pair<std::string, uint32_t>> Requests(const ScriptedEngine& rig)
{
    std::vector<std::pair<std::string, uint32_t>> requests;
    for (const auto& p : rig.Sent())
        requests.emplace_back(p.type, p.Word(0));
    return requests;
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty directory and an
// engine without requests or replies. path is initialised from dir and must stay declared after
// it.
class SettingsFile : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path = dir.filePath("VARK Setup");
    ScriptedEngine rig;
};

// Compares the whole file, so an extra key fails as surely as a missing one. Mode 1 saves only the
// mode, while modes 0 and 2 also save address, mask and gateway. The same holds for the media LAN
// in the cases tried, and its keys are expected only from the two-LAN model.
TEST_F(SettingsFile, SaveWritesModeAndStaticAddressesOnly)
{
    const struct {
        const char* label;
        bool twoLan;
        int mode;
        int mediaMode;
        KeyMap expected;
    } cases[] = {
        {"one LAN static",
         false,
         2,
         0,
         {{"VARK/_ipMode", "2"},
          {"VARK/_ipAddress", "192.168.0.2"},
          {"VARK/_subnetMask", "255.255.255.0"},
          {"VARK/_gatewayAddress", "192.168.0.1"}}},
        {"one LAN DHCP", false, 1, 0, {{"VARK/_ipMode", "1"}}},
        {"one LAN mode 0",
         false,
         0,
         0,
         {{"VARK/_ipMode", "0"},
          {"VARK/_ipAddress", "192.168.0.2"},
          {"VARK/_subnetMask", "255.255.255.0"},
          {"VARK/_gatewayAddress", "192.168.0.1"}}},
        {"two LAN, media static",
         true,
         1,
         2,
         {{"VARK/_ipMode", "1"},
          {"VARK/_mediaIpMode", "2"},
          {"VARK/_mediaIpAddress", "10.1.0.2"},
          {"VARK/_mediaSubnetMask", "255.255.0.0"},
          {"VARK/_mediaGatewayAddress", "10.1.0.1"}}},
        {"two LAN, both DHCP", true, 1, 1, {{"VARK/_ipMode", "1"}, {"VARK/_mediaIpMode", "1"}}},
    };
    for (const auto& c : cases) {
        // Without this, addresses saved by the static case could remain in the file and show up in
        // the DHCP case that follows.
        QFile::remove(path);
        CQlixIP twoLan(&rig.engine);
        CQlix oneLan(&rig.engine);
        // The cast gives both branches the same type, so model refers to one of the two objects
        // and no sliced copy is made.
        CQlix& model = c.twoLan ? static_cast<CQlix&>(twoLan) : oneLan;
        SetControl(model, c.mode);
        SetMedia(twoLan, c.mediaMode);
        bool saved = false;
        WithGroup(path, "VARK", [&](QSettings& s) { saved = model.SaveSettings(&s); });
        EXPECT_TRUE(saved) << c.label;
        EXPECT_EQ(ReadAll(path), c.expected) << c.label;
    }
    EXPECT_TRUE(rig.Sent().empty()); // saving never talks to the module
}

TEST_F(SettingsFile, RestoreDhcpLeavesTheInterfaceToTheDhcpFlow)
{
    WithGroup(path, "VARK", [](QSettings& s) {
        s.setValue("_ipMode", "1");
        s.setValue("_UPnPHostEnabled", 1);
    });
    // A single reply is enough, because in DHCP mode the UPnP flag is the only value the restore
    // itself writes.
    rig.Reply(Pidc(269, ""));
    CQlix model(&rig.engine);
    bool restored = false;
    WithGroup(path, "VARK", [&](QSettings& s) { restored = model.RestoreSettings(&s); });
    EXPECT_TRUE(restored);
    // The mode, the offer and the apply counter belong to the DHCP flow the caller runs.
    EXPECT_EQ(model.DhcpInterfaces(), QList<CCmdEngine::eNetIf_t>{CCmdEngine::eNetIfControl});
    const auto sent = rig.Sent();
    // Stops the test here if the count is wrong, before sent[0] is accessed.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Word(0), 269u);
    EXPECT_EQ(sent[0].Word(1), 1u);
    EXPECT_EQ(model.GetIpMode(), 1);
    EXPECT_TRUE(model.GetUPnPHostEnabled());
}

TEST_F(SettingsFile, RestoreStaticWritesTheConfigurationThenUPnP)
{
    WithGroup(path, "VARK", [](QSettings& s) {
        s.setValue("_ipMode", "2");
        s.setValue("_ipAddress", "192.168.7.2");
        s.setValue("_subnetMask", "255.255.255.0");
        s.setValue("_gatewayAddress", "192.168.7.1");
        s.setValue("_UPnPHostEnabled", 0);
    });
    // Seven replies for seven requests: six for the network configuration and one for the UPnP
    // flag.
    ReplyNetworkConfig(rig, kControlLan);
    rig.Reply(Pidc(269, ""));
    CQlix model(&rig.engine);
    // Starts opposite to the file's 0, so the false checked at the end must come from the restore.
    model.SetUPnPHostEnabled(true);
    WithGroup(path, "VARK", [&](QSettings& s) { model.RestoreSettings(&s); });
    const std::vector<std::pair<std::string, uint32_t>> expected = {
        {"PSID", 258}, {"PSID", 259}, {"PSID", 260}, {"PSID", 257}, {"PG32", 267}, {"PSID", 267}, {"PSID", 269}};
    EXPECT_EQ(Requests(rig), expected);
    const auto sent = rig.Sent();
    // The text follows the four-byte identifier and includes its end mark. The explicit length of
    // 12 keeps that zero, which the plain string constructor would drop.
    EXPECT_EQ(sent[0].Tail(4), Bytes(std::string("192.168.7.2\0", 12)));
    EXPECT_EQ(sent[6].Word(1), 0u);
    EXPECT_EQ(model.GetIpAddress(), "192.168.7.2");
    EXPECT_EQ(model.GetGatewayAddress(), "192.168.7.1");
    EXPECT_FALSE(model.GetUPnPHostEnabled());
}

// The control LAN is on DHCP here, so none of its parameters 257-260 is written; it is only listed
// in DhcpInterfaces. The media LAN is static and gets the full sequence, and the UPnP write comes
// last although the file has no key for it.
TEST_F(SettingsFile, TwoLanRestoreWritesTheMediaLanFirst)
{
    WithGroup(path, "DRAVENIK", [](QSettings& s) {
        s.setValue("_ipMode", "1");
        s.setValue("_mediaIpMode", "2");
        s.setValue("_mediaIpAddress", "10.1.0.2");
        s.setValue("_mediaSubnetMask", "255.255.0.0");
        // An empty gateway is still a value: parameter 45 is written and the model ends up with an
        // empty address.
        s.setValue("_mediaGatewayAddress", "");
    });
    ReplyNetworkConfig(rig, kMediaLan);
    rig.Reply(Pidc(269, ""));
    CQlixIP model(&rig.engine);
    WithGroup(path, "DRAVENIK", [&](QSettings& s) { model.RestoreSettings(&s); });
    const std::vector<std::pair<std::string, uint32_t>> expected = {
        {"PSID", 43}, {"PSID", 44}, {"PSID", 45}, {"PSID", 42}, {"PG32", 51}, {"PSID", 51}, {"PSID", 269}};
    EXPECT_EQ(Requests(rig), expected);
    EXPECT_EQ(model.DhcpInterfaces(), QList<CCmdEngine::eNetIf_t>{CCmdEngine::eNetIfControl});
    EXPECT_EQ(model.GetMediaIpAddress(), "10.1.0.2");
    EXPECT_EQ(model.GetMediaGatewayAddress(), "");
}

TEST_F(SettingsFile, OtherGroupOrBadModeReappliesStaticValues)
{
    // A file saved for another module type: no key is found, the model's values are re-applied.
    // A mode that is not a number counts as 0 and restores the static configuration.
    const struct {
        // In the first case the "1" sits in a group the restore does not open, so the model keeps
        // mode 2 and its own address. In the second the group matches, so the address comes from
        // the file while "dhcp" converts to 0. Both end in the same seven requests.
        const char* label;
        const char* group;
        QString mode;
        QString expectedAddress;
    } cases[] = {
        {"other module type", "ZORLINK", "1", "192.168.0.2"},
        {"non-numeric mode", "VARK", "dhcp", "172.16.0.5"},
    };
    for (const auto& c : cases) {
        QFile::remove(path);
        WithGroup(path, c.group, [&](QSettings& s) {
            s.setValue("_ipMode", c.mode);
            s.setValue("_ipAddress", "172.16.0.5");
        });
        // A separate engine for each case keeps the request count and indexes starting from zero.
        ScriptedEngine local;
        ReplyNetworkConfig(local, kControlLan);
        local.Reply(Pidc(269, ""));
        CQlix model(&local.engine);
        // Mode 2 is needed for the case where no key is found: the model's own mode then decides,
        // and with DHCP no address would be written.
        SetControl(model, 2);
        WithGroup(path, "VARK", [&](QSettings& s) { model.RestoreSettings(&s); });
        const auto sent = local.Sent();
        ASSERT_EQ(sent.size(), 7u) << c.label;
        EXPECT_EQ(sent[0].Word(0), 258u) << c.label;
        EXPECT_EQ(sent[0].Tail(4), Bytes(c.expectedAddress.toStdString() + std::string(1, '\0'))) << c.label;
        // Neither file holds a UPnP key, so the 1 comes from SetControl.
        EXPECT_EQ(sent[6].Word(1), 1u) << c.label; // the model's UPnP flag
    }
}

TEST_F(SettingsFile, RestoreStopsAtTheFirstRefusedWriteAndNamesIt)
{
    WithGroup(path, "VARK", [](QSettings& s) { s.setValue("_ipMode", "2"); });
    CQlix model(&rig.engine); // nothing scripted: every request times out
    // Starts true, so the false checked below must come from RestoreSettings.
    bool restored = true;
    WithGroup(path, "VARK", [&](QSettings& s) { restored = model.RestoreSettings(&s); });
    EXPECT_FALSE(restored);
    EXPECT_EQ(model.RefusedItem(), "control LAN network configuration");
    // A timeout is reported in the same way as a refusal, with the packet result telling the two
    // apart.
    EXPECT_EQ(model.RefusedResult(), int(ePktTimedOut));
    // The failed address write ends the restore: nothing more is sent.
    const std::vector<std::pair<std::string, uint32_t>> expected = {{"PSID", 258}};
    // 258 is the address, the first write of the sequence. Mask, gateway, mode, counter and the
    // UPnP flag must all be absent.
    EXPECT_EQ(Requests(rig), expected);
}

} // namespace
