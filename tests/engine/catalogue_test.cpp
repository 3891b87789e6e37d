// The named parameter accessors: each sends its packet type with its identifier (media or control
// by interface) and its value.
#include "engine_test_util.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using Net = CCmdEngine::eNetIf_t;
constexpr Net kControl = CCmdEngine::eNetIfControl;
constexpr Net kMedia = CCmdEngine::eNetIfMedia;

// One row of the catalogue: a call, and the single packet it must send. Type and identifier are
// checked for every row, the value and the text just where the row gives one.
struct AccessorCase {
    const char* label;
    std::function<int(CCmdEngine&)> call;
    std::string type;
    uint32_t id;
    // Optional because 0 is a real expectation: switching a flag off must send the word 0, which
    // differs from a row that has no value to check.
    std::optional<uint32_t> valueWord; // second word of a number write
    // An empty string means that no text is checked.
    std::string text;                  // text of a text write, without the NUL
};

// Targets for the values the accessors read. Being globals, they can be used by lambdas without
// captures. The catalogue test does not look at what ends up in them.
QString gText;
unsigned gNumber;
bool gFlag;

// Builds the rows in the order label, call, type, identifier, value word, text. Reads use PG32 for
// numbers and flags and PGID or PGST for texts, while writes of both kinds use PSID. Where an
// accessor takes an interface, control and media have different identifiers, such as 257 and 42
// for the IP mode. A pair of braces stands for no value in the fifth column and for no text in the
// sixth.
std::vector<AccessorCase> Catalogue()
{
    using E = CCmdEngine;
    // Some rows fix less obvious choices. An interface value that is neither control nor media,
    // here 7, reads the control identifier 261. GetDhcpAddress uses PGST although the other
    // address reads use PGID. Calls such as RequestCommit and RevertToFactory take no value from
    // the caller, so their rows fix the constant that is sent.
    return {
        {"GetSystemName", [](E& e) { return e.GetSystemName(gText); }, "PGID", 264, {}, {}},
        {"SetSystemName", [](E& e) { return e.SetSystemName("Studio", gText); }, "PSID", 264, {}, "Studio"},
        {"GetFirmwareVersion", [](E& e) { return e.GetFirmwareVersion(gText); }, "PGID", 513, {}, {}},
        {"GetSafebootVersion", [](E& e) { return e.GetSafebootVersion(gText); }, "PGID", 516, {}, {}},
        {"GetBootloaderVersion", [](E& e) { return e.GetBootloaderVersion(gText); }, "PGID", 517, {}, {}},
        {"GetSafebootMode", [](E& e) { return e.GetSafebootMode(gNumber); }, "PG32", 0x50040000, {}, {}},
        {"GetIpMode control", [](E& e) { return e.GetIpMode(kControl, gNumber); }, "PG32", 257, {}, {}},
        {"GetIpMode media", [](E& e) { return e.GetIpMode(kMedia, gNumber); }, "PG32", 42, {}, {}},
        {"SetIpMode control", [](E& e) { return e.SetIpMode(kControl, 1); }, "PSID", 257, 1, {}},
        {"SetIpMode media", [](E& e) { return e.SetIpMode(kMedia, 2); }, "PSID", 42, 2, {}},
        {"SetStaticIpAddress media",
         [](E& e) { return e.SetStaticIpAddress(kMedia, "10.0.0.2"); },
         "PSID",
         43,
         {},
         "10.0.0.2"},
        {"SetStaticSubnetMask media",
         [](E& e) { return e.SetStaticSubnetMask(kMedia, "255.0.0.0"); },
         "PSID",
         44,
         {},
         "255.0.0.0"},
        {"SetStaticGateway media",
         [](E& e) { return e.SetStaticGateway(kMedia, "10.0.0.1"); },
         "PSID",
         45,
         {},
         "10.0.0.1"},
        {"GetIpAddress control", [](E& e) { return e.GetIpAddress(kControl, gText); }, "PGID", 261, {}, {}},
        {"GetIpAddress media", [](E& e) { return e.GetIpAddress(kMedia, gText); }, "PGID", 47, {}, {}},
        {"GetIpAddress value 7", [](E& e) { return e.GetIpAddress(Net(7), gText); }, "PGID", 261, {}, {}},
        {"GetSubnetMask control", [](E& e) { return e.GetSubnetMask(kControl, gText); }, "PGID", 262, {}, {}},
        {"GetSubnetMask media", [](E& e) { return e.GetSubnetMask(kMedia, gText); }, "PGID", 48, {}, {}},
        {"GetGateway control", [](E& e) { return e.GetGateway(kControl, gText); }, "PGID", 263, {}, {}},
        {"GetGateway media", [](E& e) { return e.GetGateway(kMedia, gText); }, "PGID", 46, {}, {}},
        {"GetMacAddress control", [](E& e) { return e.GetMacAddress(kControl, gText); }, "PGID", 265, {}, {}},
        {"GetMacAddress media", [](E& e) { return e.GetMacAddress(kMedia, gText); }, "PGID", 49, {}, {}},
        {"GetDhcpAddress control", [](E& e) { return e.GetDhcpAddress(kControl, gText); }, "PGST", 266, {}, {}},
        {"GetDhcpAddress media", [](E& e) { return e.GetDhcpAddress(kMedia, gText); }, "PGST", 50, {}, {}},
        {"GetNetworkApplyCount control",
         [](E& e) { return e.GetNetworkApplyCount(kControl, gNumber); },
         "PG32",
         267,
         {},
         {}},
        {"GetNetworkApplyCount media",
         [](E& e) { return e.GetNetworkApplyCount(kMedia, gNumber); },
         "PG32",
         51,
         {},
         {}},
        {"SetNetworkApplyCount media", [](E& e) { return e.SetNetworkApplyCount(kMedia, 9); }, "PSID", 51, 9, {}},
        {"GetUPnPHostEnabled control", [](E& e) { return e.GetUPnPHostEnabled(kControl, gFlag); }, "PG32", 269, {}, {}},
        {"GetUPnPHostEnabled media", [](E& e) { return e.GetUPnPHostEnabled(kMedia, gFlag); }, "PG32", 60, {}, {}},
        {"SetUPnPHostEnabled true", [](E& e) { return e.SetUPnPHostEnabled(kControl, true); }, "PSID", 269, 1, {}},
        {"SetUPnPHostEnabled false", [](E& e) { return e.SetUPnPHostEnabled(kControl, false); }, "PSID", 269, 0, {}},
        {"GetLinkUp control", [](E& e) { return e.GetLinkUp(kControl, gFlag); }, "PG32", 270, {}, {}},
        {"GetLinkUp media", [](E& e) { return e.GetLinkUp(kMedia, gFlag); }, "PG32", 53, {}, {}},
        {"GetWebAuthEnabled", [](E& e) { return e.GetWebAuthEnabled(gFlag); }, "PG32", 0x32090000, {}, {}},
        {"SetWebAuthEnabled", [](E& e) { return e.SetWebAuthEnabled(false); }, "PSID", 0x32090000, 0, {}},
        {"ResetWebPassword", [](E& e) { return e.ResetWebPassword(); }, "PSID", 0x7B020000, {}, "kumquats"},
        {"RevertToFactory", [](E& e) { return e.RevertToFactory(); }, "PSID", 0x63010000, 2, {}},
        {"GetUpdateState", [](E& e) { return e.GetUpdateState(gNumber); }, "PG32", 518, {}, {}},
        {"SetUpdateState", [](E& e) { return e.SetUpdateState(8); }, "PSID", 518, 8, {}},
        {"GetVerifyState", [](E& e) { return e.GetVerifyState(gNumber); }, "PG32", 520, {}, {}},
        {"RequestCommit", [](E& e) { return e.RequestCommit(); }, "PSID", 521, 1, {}},
        {"GetCommitState", [](E& e) { return e.GetCommitState(gNumber); }, "PG32", 522, {}, {}},
        {"GetCommitProgress", [](E& e) { return e.GetCommitProgress(gNumber); }, "PG32", 523, {}, {}},
        {"RequestReboot", [](E& e) { return e.RequestReboot(1); }, "PSID", 524, 1, {}},
        {"SetVerifyFileName", [](E& e) { return e.SetVerifyFileName("img.ylos"); }, "PSID", 525, {}, "img.ylos"},
        {"GetUploadLock", [](E& e) { return e.GetUploadLock(gNumber); }, "PG32", 526, {}, {}},
        {"SetUploadLock", [](E& e) { return e.SetUploadLock(1); }, "PSID", 526, 1, {}},
        {"GetUploadLocation", [](E& e) { return e.GetUploadLocation(gText); }, "PGST", 527, {}, {}},
    };
}

// Builds a successful reply of the kind that belongs to the request type, with the same
// identifier. PGID and PSID share the last return, since a text read and a write are both
// completed by a PIDC packet.
std::vector<uint8_t> CompletionFor(const std::string& type, uint32_t id)
{
    if (type == "PG32")
        return P32c(id, 1);
    if (type == "PGST")
        return Pstc(id, "x");
    return Pidc(id, "x");
}

TEST(Catalogue, EveryAccessorSendsItsIdentifier)
{
    for (const auto& c : Catalogue()) {
        // A new rig per row keeps the sent packets of different rows apart, so exactly one is
        // expected below.
        ScriptedEngine rig;
        // The reply is queued before the call because the accessor sends its request and waits for
        // the answer in one go.
        rig.Reply(CompletionFor(c.type, c.id));
        EXPECT_EQ(c.call(rig.engine), 0) << c.label;
        const auto sent = rig.Sent();
        // An assertion rather than an expectation, because the lines below index the first packet.
        // A failure here ends the whole test, including the rows still to come.
        ASSERT_EQ(sent.size(), 1u) << c.label;
        EXPECT_EQ(sent[0].type, c.type) << c.label;
        EXPECT_EQ(sent[0].Word(0), c.id) << c.label;
        if (c.valueWord) {
            // Four bytes of identifier and four of value. The size has to be right before the
            // second word is read, and the check also rules out extra data behind it.
            ASSERT_EQ(sent[0].payload.size(), 8u) << c.label;
            EXPECT_EQ(sent[0].Word(1), *c.valueWord) << c.label;
        }
        if (!c.text.empty()) {
            // The text starts after the 4-byte identifier and ends with a NUL, so "Studio" is sent
            // as seven bytes. The NUL is added as a counted string because appending a "\0"
            // literal would add nothing.
            EXPECT_EQ(sent[0].Tail(4), Bytes(c.text + std::string(1, '\0'))) << c.label;
        }
    }
}

// The three replies are used up in the order they are queued, one per getter call.
TEST(Catalogue, FlagsReadNonZeroAsTrueAndFailedReadsKeepTheFlag)
{
    ScriptedEngine rig;
    // The value 2 shows that any non-zero number counts as true, not just 1.
    rig.Reply(P32c(269, 2));
    rig.Reply(P32c(270, 0));
    // Here the third argument is a module status. It makes the read fail, and the call returns 8.
    rig.Reply(P32c(0x32090000, 0, 2));
    bool flag = false;
    EXPECT_EQ(rig.engine.GetUPnPHostEnabled(CCmdEngine::eNetIfControl, flag), 0);
    EXPECT_TRUE(flag);
    EXPECT_EQ(rig.engine.GetLinkUp(CCmdEngine::eNetIfControl, flag), 0);
    EXPECT_FALSE(flag);
    // Set to the opposite of the 0 in the failed reply, so the test would notice if that value
    // were stored.
    flag = true;
    EXPECT_EQ(rig.engine.GetWebAuthEnabled(flag), 8);
    EXPECT_TRUE(flag);
}

// Writes one character, U+00E9, which is the two bytes C3 A9 in UTF-8. The same two bytes come
// back in the reply, where Latin-1 decoding turns them into two characters. The reply text is
// therefore not equal to the name that was set.
TEST(Catalogue, SystemNameIsUtf8BothWaysAndTheReplyIsLatin1)
{
    ScriptedEngine rig;
    rig.Reply(WirePacket("PIDC", Payload({264, 0, 1}, "\xC3\xA9")));
    QString reply;
    EXPECT_EQ(rig.engine.SetSystemName(QString(QChar(0xE9)), reply), 0);
    // The identifier is skipped. The NUL after the two bytes belongs to the text sent.
    EXPECT_EQ(rig.Sent().at(0).Tail(4), (std::vector<uint8_t>{0xC3, 0xA9, 0x00}));
    EXPECT_EQ(reply, QString(QChar(0xC3)) + QChar(0xA9));
}

} // namespace
