// The command engine against a scripted module: exact request bytes, reply decoding, composite
// sequences and the connection results.
#include "engine_test_util.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Bytes_t = std::vector<uint8_t>;

// The engine offers version 2 in its greeting and then works with the smaller of that and the
// module's version. The rows lie below, at and above 2: 1 stays 1, 2 stays 2, and 7 comes down to
// 2.
TEST(EngineHandshake, SendsVersionTwoAndKeepsTheSmallerVersion)
{
    const struct {
        uint32_t moduleVersion;
        unsigned negotiated;
    } cases[] = {{1, 1}, {2, 2}, {7, 2}};
    for (const auto& c : cases) {
        ScriptedEngine rig;
        rig.Reply(Hiya(c.moduleVersion));
        EXPECT_EQ(rig.engine.Handshake(), 0);
        EXPECT_EQ(rig.engine.GetProtocolVersion(), c.negotiated) << "module version " << c.moduleVersion;
        // Type "HWDY", a big-endian payload length of 4, the version 2 as a 32-bit word, then four
        // CRC bytes. The greeting is the same in each row, because the engine learns the module's
        // version only from the answer.
        const Bytes_t hwdy = {0x48, 0x57, 0x44, 0x59, 0, 0, 0, 4, 0, 0, 0, 2, 0x4E, 0x11, 0x58, 0xDD};
        EXPECT_EQ(rig.serial->Written(), hwdy);
    }
}

TEST(EngineHandshake, FailureIsReturnedUnchanged)
{
    ScriptedEngine rig;
    rig.Reply(Nack("UNSUPCMD"));
    // The reason in a NACK picks the result: "UNSUPCMD" gives 5 here, while tests further down get
    // 4 from "INVLDCRC" and 1 from "TIMEDOUT".
    EXPECT_EQ(rig.engine.Handshake(), 5);
    EXPECT_FALSE(rig.engine.CheckConnection()); // nothing more scripted: times out
}

// A version 2 module is asked for its name, which picks the type by an exact, case-sensitive
// match: "dravenik" gives 0 and still connects. A version 1 module is not asked and counts as type
// 1. The nine bytes of "VARK\0junk" show that the name ends at the first NUL.
TEST(EngineConnect, TypeFromIdentityName)
{
    const struct {
        uint32_t version;
        std::string name; // empty: no identity request expected
        int moduleId;
    } cases[] = {
        {1, "", 1},
        {2, "ZORLINK", 1},
        {2, "VARK", 2},
        {2, "DRAVENIK", 3},
        {2, "DRAVENIK-SDI", 4},
        {2, "dravenik", 0},
        {2, "Something", 0},
        {2, std::string("VARK\0junk", 9), 2},
    };
    for (const auto& c : cases) {
        ScriptedEngine rig;
        rig.Reply(Hiya(c.version));
        // Replies must be queued in the order of the requests, so an identity answer may be queued
        // only where HURU is expected; otherwise it would stand in front of the answer to PGID.
        if (!c.name.empty())
            rig.Reply(Iama(c.name));
        rig.Reply(Pidc(264, "Studio A"));
        ASSERT_EQ(rig.engine.Connect(), CCmdEngine::eConnectOk) << c.name;
        EXPECT_EQ(rig.engine.GetModuleId(), c.moduleId) << c.name;
        EXPECT_TRUE(rig.engine.IsConnected());
        // One request from the constructor, one from the connection.
        EXPECT_EQ(rig.app.changeModuleType, 2);
        EXPECT_EQ(rig.app.newConnection, 1);

        std::vector<std::string> types;
        for (const auto& p : rig.Sent())
            types.push_back(p.type);
        const std::vector<std::string> expected = !c.name.empty() ? std::vector<std::string>{"HWDY", "HURU", "PGID"}
                                                                  : std::vector<std::string>{"HWDY", "PGID"};
        EXPECT_EQ(types, expected) << c.name;
    }
}

// Whether the module refuses or stays silent, in the greeting or in the identity step, the result
// is the same eConnectNoResponse. The type stays 0 and no new-connection signal is requested.
TEST(EngineConnect, GreetingOrIdentityFailureIsConnectionError)
{
    const std::vector<std::vector<Bytes_t>> scripts = {
        {},                          // no greeting answer
        {Nack("TIMEDOUT")},          // greeting refused
        {Hiya(2), Nack("UNSUPCMD")}, // identity refused
        {Hiya(2)},                   // identity never answered
    };
    for (const auto& script : scripts) {
        ScriptedEngine rig;
        for (const auto& reply : script)
            rig.Reply(reply);
        EXPECT_EQ(rig.engine.Connect(), CCmdEngine::eConnectNoResponse);
        EXPECT_FALSE(rig.engine.IsConnected());
        EXPECT_EQ(rig.engine.GetModuleId(), 0);
        EXPECT_EQ(rig.app.newConnection, 0);
    }
}

// The system name is read last, and its result does not decide the connection: status 2, which a
// plain parameter read reports as 8, still lets Connect() return 0.
TEST(EngineConnect, UnreadableSystemNameStillConnects)
{
    ScriptedEngine rig;
    rig.Reply(Hiya(2));
    rig.Reply(Iama("VARK"));
    rig.Reply(Pidc(264, "", 2));
    EXPECT_EQ(rig.engine.Connect(), 0);
    EXPECT_TRUE(rig.engine.IsConnected());
}

// While the engine is connected, CheckConnection() writes nothing and Connect() leaves out HWDY.
// The identity is still asked again, so a VARK replaced by a DRAVENIK is noticed and the type goes
// from 2 to 3.
TEST(EngineConnect, ConnectedEngineSkipsTheGreeting)
{
    ScriptedEngine rig;
    rig.Reply(Hiya(2));
    rig.Reply(Iama("VARK"));
    rig.Reply(Pidc(264, "x"));
    ASSERT_EQ(rig.engine.Connect(), 0);
    const size_t before = rig.serial->Written().size();
    EXPECT_TRUE(rig.engine.CheckConnection());
    EXPECT_EQ(rig.serial->Written().size(), before);

    rig.Reply(Iama("DRAVENIK"));
    rig.Reply(Pidc(264, "x"));
    ASSERT_EQ(rig.engine.Connect(), 0);
    EXPECT_EQ(rig.engine.GetModuleId(), 3);
    // The first connection sent HWDY, HURU and PGID as packets 0 to 2, so index 3 is the first
    // request of the second connection.
    EXPECT_EQ(rig.Sent().at(3).type, "HURU");

    rig.engine.ClearConnected();
    EXPECT_FALSE(rig.engine.IsConnected());
}

// Parameter 264 is decoded as UTF-8 and 513 as Latin-1. The bytes C3 A9 are therefore one
// character, U+00E9, for the first and two characters, U+00C3 and U+00A9, for the second. Both
// stop at the NUL, so the 0x41 behind it never shows.
TEST(EngineText, DecodingDependsOnTheIdentifier)
{
    // The explicit length keeps the NUL and the byte after it; without it the string would end
    // after two bytes.
    const std::string bytes("\xC3\xA9\x00\x41", 4);
    const struct {
        uint32_t id;
        QString expected;
    } cases[] = {{264, QString(QChar(0xE9))}, {513, QString(QChar(0xC3)) + QChar(0xA9)}};
    for (const auto& c : cases) {
        ScriptedEngine rig;
        rig.Reply(Pidc(c.id, bytes));
        QString value = "unchanged";
        EXPECT_EQ(rig.engine.GetParamById(c.id, value), 0);
        EXPECT_EQ(value, c.expected) << c.id;
    }
}

// Covers each way text comes back: PSTC, IAMA, and the PIDC that answers a write with read-back.
// The calls below must keep the order in which the replies are queued.
TEST(EngineText, TextReadsStopAtTheFirstNul)
{
    ScriptedEngine rig;
    // 8 characters, the NUL and 4 more make 13 bytes; a wrong count would cut the tail or read
    // past the literal.
    rig.Reply(Pstc(266, std::string("10.0.0.9\0tail", 13)));
    rig.Reply(Hiya(2));
    rig.Reply(Iama(std::string("VARK\0\0", 6)));
    rig.Reply(WirePacket("PIDC", Payload({264, 0, 1}, std::string("reply\0x", 7))));
    QString text;
    EXPECT_EQ(rig.engine.GetParamString(266, text), 0);
    EXPECT_EQ(text, "10.0.0.9");
    ASSERT_EQ(rig.engine.Handshake(), 0);
    EXPECT_EQ(rig.engine.GetModuleName(text), 0);
    EXPECT_EQ(text, "VARK");
    EXPECT_EQ(rig.engine.SetParamStringReadBack(264, "n", text), 0);
    EXPECT_EQ(text, "reply");
}

// A parameter status of 1 becomes result 7, a status of 2 becomes 8, and no answer at all becomes
// 1. The same variable goes through all three reads, so a single failure that touches it shows in
// the last check.
TEST(EngineText, FailedReadLeavesTheValue)
{
    ScriptedEngine rig;
    rig.Reply(Pidc(513, "", 1));
    rig.Reply(Pstc(527, "", 2));
    QString value = "kept";
    EXPECT_EQ(rig.engine.GetParamById(513, value), 7);
    EXPECT_EQ(rig.engine.GetParamString(527, value), 8);
    EXPECT_EQ(rig.engine.GetParamById(513, value), 1); // time-out
    EXPECT_EQ(value, "kept");
}

// Writing uses the same encodings as reading: U+00E9 goes out as C3 A9 for 264 and as E9 for 513.
// The euro sign, U+20AC, has no Latin-1 code and becomes '?'. A NUL always ends the text, so even
// an empty one sends a byte.
TEST(EngineText, WrittenTextEncodingAndTerminator)
{
    const struct {
        uint32_t id;
        QString text;
        Bytes_t tail;
    } cases[] = {
        {525, "abc", {0x61, 0x62, 0x63, 0x00}},
        {264, QString(QChar(0xE9)), {0xC3, 0xA9, 0x00}},
        {513, QString(QChar(0xE9)), {0xE9, 0x00}},
        {513, QString(QChar(0x20AC)), {'?', 0x00}},
        {258, "", {0x00}},
    };
    for (const auto& c : cases) {
        ScriptedEngine rig;
        rig.Reply(Pidc(c.id, ""));
        EXPECT_EQ(rig.engine.SetParamString(c.id, c.text), 0);
        const auto sent = rig.Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].type, "PSID");
        // The payload is the identifier word followed by the text without a length field: "abc"
        // makes 4 + 4 = 8 bytes, the empty text 4 + 1 = 5.
        EXPECT_EQ(sent[0].payload.size(), 4 + c.tail.size());
        EXPECT_EQ(sent[0].Word(0), c.id);
        EXPECT_EQ(sent[0].Tail(4), c.tail) << c.text.toStdString();
    }
}

// The largest 32-bit value must arrive as 4294967295 and not be taken for -1 or an error. Only
// status 0 stores the number that came with the answer.
TEST(EngineNumbers, ReadKeepsUnsignedMeaningAndUnknownStatusKeepsTheValue)
{
    ScriptedEngine rig;
    rig.Reply(P32c(518, 0xFFFFFFFFu));
    rig.Reply(P32c(518, 5, 3)); // status 3: success without a number
    rig.Reply(P32c(518, 5, 1));
    unsigned value = 0;
    EXPECT_EQ(rig.engine.GetParam32(518, value), 0);
    EXPECT_EQ(value, 4294967295u);
    // 42 differs from the last value read and from the 5 in both remaining replies, so a number
    // stored by mistake would show.
    value = 42;
    EXPECT_EQ(rig.engine.GetParam32(518, value), 0);
    EXPECT_EQ(value, 42u);
    EXPECT_EQ(rig.engine.GetParam32(518, value), 7);
    EXPECT_EQ(value, 42u);
}

// A number is written as identifier and value, with no text or terminator. The value -1 travels as
// its two's complement, 0xFFFFFFFF, and the module confirms with a PIDC as it does for text.
TEST(EngineNumbers, SetSendsTwoWords)
{
    ScriptedEngine rig;
    rig.Reply(Pidc(518, ""));
    EXPECT_EQ(rig.engine.SetParamById(518, -1), 0);
    const auto sent = rig.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload.size(), 8u);
    EXPECT_EQ(sent[0].Word(0), 518u);
    EXPECT_EQ(sent[0].Word(1), 0xFFFFFFFFu);
}

// The serial number is read from 0x2000002, and 0x50010000 is asked only if the text is exactly
// "0" or the status is 1. "00" counts as a real value, and status 2 or a time-out ends the search.
// When the second read fails as well, its result is returned: 8 for status 2, not the 7 of the
// first read.
TEST(EngineSerialNumber, FallbackOnZeroTextAndStatusOneOnly)
{
    const struct {
        const char* label;
        std::vector<Bytes_t> script;
        int result;
        QString value;
        size_t requests;
    } cases[] = {
        {"text 0", {Pidc(0x2000002, "0"), Pidc(0x50010000, "SN77")}, 0, "SN77", 2},
        {"text 00", {Pidc(0x2000002, "00"), Pidc(0x50010000, "SN77")}, 0, "00", 1},
        {"status 1", {Pidc(0x2000002, "", 1), Pidc(0x50010000, "SN77")}, 0, "SN77", 2},
        {"status 1, fallback fails", {Pidc(0x2000002, "", 1), Pidc(0x50010000, "", 2)}, 8, "", 2},
        {"status 2", {Pidc(0x2000002, "", 2), Pidc(0x50010000, "SN77")}, 8, "", 1},
        {"timed out", {}, 1, "", 1},
        {"plain", {Pidc(0x2000002, "12345678")}, 0, "12345678", 1},
    };
    for (const auto& c : cases) {
        ScriptedEngine rig;
        for (const auto& reply : c.script)
            rig.Reply(reply);
        QString value;
        EXPECT_EQ(rig.engine.GetSerialNumber(value), c.result) << c.label;
        EXPECT_EQ(value, c.value) << c.label;
        const auto sent = rig.Sent();
        // Replies left in the queue do not matter, only requests sent: the "status 2" row queues a
        // second answer that must stay unasked for.
        ASSERT_EQ(sent.size(), c.requests) << c.label;
        EXPECT_EQ(sent[0].Word(0), 0x2000002u);
        if (c.requests == 2) {
            EXPECT_EQ(sent[1].type, "PGID");
            EXPECT_EQ(sent[1].Word(0), 0x50010000u);
        }
    }
}

// The parameter identifiers of one network interface, in the order in which the engine writes
// them. The rows fill the struct by position, so the order of the fields matters.
struct NetIds {
    uint32_t address, mask, gateway, mode, counter;
};

// Address, mask, gateway and mode are written first, and then the interface's counter is read and
// written back one higher. An interface value outside the enumerators, such as 7, uses the control
// interface's identifiers.
TEST(EngineNetworkConfig, WritesStaticConfigurationAndRaisesTheCounter)
{
    const struct {
        CCmdEngine::eNetIf_t netIf;
        NetIds ids;
    } cases[] = {
        {CCmdEngine::eNetIfControl, {258, 259, 260, 257, 267}},
        {CCmdEngine::eNetIfMedia, {43, 44, 45, 42, 51}},
        {CCmdEngine::eNetIf_t(7), {258, 259, 260, 257, 267}},
    };
    for (const auto& c : cases) {
        ScriptedEngine rig;
        for (const uint32_t id : {c.ids.address, c.ids.mask, c.ids.gateway, c.ids.mode})
            rig.Reply(Pidc(id, ""));
        rig.Reply(P32c(c.ids.counter, 41));
        rig.Reply(Pidc(c.ids.counter, ""));
        EXPECT_EQ(rig.engine.SetNetworkConfig(c.netIf, "192.168.0.2", "255.255.255.0", "192.168.0.1"), 0);
        const auto sent = rig.Sent();
        ASSERT_EQ(sent.size(), 6u);
        const std::vector<std::string> types = {"PSID", "PSID", "PSID", "PSID", "PG32", "PSID"};
        // The counter stands here twice because PG32 reads it before PSID writes it.
        const std::vector<uint32_t> ids = {c.ids.address, c.ids.mask,    c.ids.gateway,
                                           c.ids.mode,    c.ids.counter, c.ids.counter};
        for (size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(sent[i].type, types[i]) << i;
            EXPECT_EQ(sent[i].Word(0), ids[i]) << i;
        }
        // The explicit lengths count the terminating NUL: 11 + 1 = 12 bytes for this address and
        // 13 + 1 = 14 for the mask.
        EXPECT_EQ(sent[0].Tail(4), Bytes(std::string("192.168.0.2\0", 12)));
        EXPECT_EQ(sent[1].Tail(4), Bytes(std::string("255.255.255.0\0", 14)));
        EXPECT_EQ(sent[2].Tail(4), Bytes(std::string("192.168.0.1\0", 12)));
        // The mode goes out as the number 2, and the counter as the 41 read above plus one.
        EXPECT_EQ(sent[3].Word(1), 2u);
        EXPECT_EQ(sent[5].Word(1), 42u);
    }
}

// Each row fails one step later than the row before, so the number of requests is the number of
// the failing step. Nothing follows a failure: the counter is not raised after a refused mode, and
// values already written are not put back.
TEST(EngineNetworkConfig, StopsAtTheFirstFailure)
{
    const struct {
        const char* label;
        std::vector<Bytes_t> script;
        int result;
        size_t requests;
    } cases[] = {
        {"address", {Pidc(258, "", 1)}, 7, 1},
        {"mask", {Pidc(258, ""), Nack("INVLDCRC")}, 4, 2},
        {"gateway", {Pidc(258, ""), Pidc(259, ""), Pidc(260, "", 2)}, 8, 3},
        {"mode", {Pidc(258, ""), Pidc(259, ""), Pidc(260, ""), Nack("UNSUPCMD")}, 5, 4},
        {"counter read", {Pidc(258, ""), Pidc(259, ""), Pidc(260, ""), Pidc(257, ""), P32c(267, 0, 1)}, 7, 5},
        {"counter write",
         {Pidc(258, ""), Pidc(259, ""), Pidc(260, ""), Pidc(257, ""), P32c(267, 0), Pidc(267, "", 2)},
         8,
         6},
    };
    for (const auto& c : cases) {
        ScriptedEngine rig;
        for (const auto& reply : c.script)
            rig.Reply(reply);
        EXPECT_EQ(rig.engine.SetNetworkConfig(CCmdEngine::eNetIfControl, "1.2.3.4", "255.0.0.0", "1.2.3.1"), c.result)
            << c.label;
        EXPECT_EQ(rig.Sent().size(), c.requests) << c.label;
    }
}

// A ZORLINK may be updated without further reads. A VARK is asked for two registers, and both must
// hold 1 or 3; a 2 or a 0 in either one forbids the update. The second register is read even if
// the first already forbids it, hence three requests for "VARK 2,1".
TEST(EngineUpdateAllowed, VarkBusyRegisters)
{
    const struct {
        const char* label;
        std::vector<Bytes_t> script;
        int result;
        bool allowed;
        size_t requests;
    } cases[] = {
        {"ZORLINK", {Iama("ZORLINK")}, 0, true, 1},
        {"VARK 1,3", {Iama("VARK"), P32c(0x7D011E0A, 1), P32c(0x7D011F0A, 3)}, 0, true, 3},
        {"VARK 3,1", {Iama("VARK"), P32c(0x7D011E0A, 3), P32c(0x7D011F0A, 1)}, 0, true, 3},
        {"VARK 2,1", {Iama("VARK"), P32c(0x7D011E0A, 2), P32c(0x7D011F0A, 1)}, 0, false, 3},
        {"VARK 1,0", {Iama("VARK"), P32c(0x7D011E0A, 1), P32c(0x7D011F0A, 0)}, 0, false, 3},
        {"VARK first fails", {Iama("VARK"), P32c(0x7D011E0A, 0, 1)}, 7, false, 2},
        {"VARK second fails", {Iama("VARK"), P32c(0x7D011E0A, 1), Nack("TIMEDOUT")}, 1, false, 3},
        {"no identity", {Nack("UNSUPCMD")}, 5, false, 1},
    };
    for (const auto& c : cases) {
        ScriptedEngine rig;
        for (const auto& reply : c.script)
            rig.Reply(reply);
        // Starting from false means that a failed read must not turn the permission on.
        bool allowed = false;
        EXPECT_EQ(rig.engine.IsUpdateAllowed(allowed), c.result) << c.label;
        EXPECT_EQ(allowed, c.allowed) << c.label;
        const auto sent = rig.Sent();
        ASSERT_EQ(sent.size(), c.requests) << c.label;
        EXPECT_EQ(sent[0].type, "HURU");
        // A ZORLINK or a failed identity leaves one request, so the register requests may be
        // looked at only when they were sent.
        if (c.requests > 1) {
            EXPECT_EQ(sent[1].Word(0), 0x7D011E0Au);
        }
        if (c.requests > 2) {
            EXPECT_EQ(sent[2].Word(0), 0x7D011F0Au);
        }
    }
}

// A refused EDTM ends the upload after one request. The progress is set to 0.5 beforehand so that
// the 0 at the end proves a reset and not just the initial value.
TEST(EngineUpload, RefusedStartReportsFailure)
{
    ScriptedEngine rig;
    rig.engine.SetProgress(0.5f);
    rig.Reply(Nack("UNSUPCMD"));
    EXPECT_FALSE(rig.engine.UploadFile("/tmp/image.ylos"));
    const auto sent = rig.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, "EDTM");
    EXPECT_EQ(sent[0].Word(0), 0u);
    EXPECT_EQ(rig.engine.GetProgress(), 0.0f);
}

TEST(EngineMeta, ModuleNamesInterfaceTypeAndProgressCast)
{
    ScriptedEngine rig;
    const QMap<int, QString> expected = {
        {0, "Unknown"}, {1, "ZORLINK"}, {2, "VARK"}, {3, "DRAVENIK"}, {4, "DRAVENIK-SDI"}};
    EXPECT_EQ(CCmdEngine::sModuleNameMap, expected);
    // The lookup by name finds the enum only if it is registered under exactly this spelling,
    // which Qt needs to carry it through queued signals by name.
    EXPECT_EQ(QMetaType::fromName("CCmdEngine::eNetIf_t"), QMetaType::fromType<CCmdEngine::eNetIf_t>());
    // qt_metacast() returns a void pointer, and static_cast does not adjust it, so it must already
    // point at the CProgressIF part of the engine. Setting the progress through it and reading it
    // back from the engine proves that.
    auto* progress = static_cast<CProgressIF*>(rig.engine.qt_metacast("CProgressIF"));
    ASSERT_NE(progress, nullptr);
    progress->SetProgress(0.25f);
    EXPECT_EQ(rig.engine.GetProgress(), 0.25f);
    // Version 2 is also what an engine reports before any handshake.
    EXPECT_EQ(rig.engine.GetProtocolVersion(), 2u);
    EXPECT_FALSE(rig.engine.IsConnected());
}

} // namespace
