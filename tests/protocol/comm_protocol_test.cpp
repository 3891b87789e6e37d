/*
 * Checks CCommProtocol at three levels: the packets it builds, the bytes it puts on a port, and
 * how it receives responses. Building needs no port, so those tests pass null and inspect the
 * packet itself, with FromBe turning its big-endian fields into host numbers. Sending is compared
 * with literal bytes at the far end of a pty. The tests of truncated packets and of the search
 * limit take both the incoming chunks and the clock from ScriptedSerial, so read calls and elapsed
 * time have exact expected values; the closed port test runs on real time instead.
 */
#include "comm_protocol.h"
#include "fixed_port_source.h"
#include "linux_serial_if.h"
#include "progress_if.h"
#include "pty_pair.h"
#include "scripted_serial.h"
#include "wire_packet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <ctime>

using namespace std::literals;

namespace {

// A null payload gives an empty vector whatever the length says. Otherwise the bytes are copied,
// so the result outlives FreePkt. The length must be in host order, as FromBe returns it.
std::vector<uint8_t> PayloadOf(const pkt_t& pkt, unsigned length)
{
    return pkt.payload ? std::vector<uint8_t>(pkt.payload, pkt.payload + length) : std::vector<uint8_t>{};
}

// Reads a packet field that is held in wire order. Going through the single bytes makes the result
// independent of the host's byte order: 00 00 01 08 becomes 264.
uint32_t FromBe(uint32_t stored)
{
    unsigned char b[4];
    std::memcpy(b, &stored, 4);
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

// Keeps the reported fractions in order so that a test can look at the last one. GetProgress
// returns -1 until something has been recorded.
class RecordingProgress : public CProgressIF
{
public:
    void SetProgress(float fraction) override { values.push_back(fraction); }
    float GetProgress() override { return values.empty() ? -1.0f : values.back(); }
    std::vector<float> values;
};

} // namespace

TEST(CommProtocolWire, HuruAndHwdyGoOutAsSpecifiedBytes)
{
    PtyPair pty;
    auto port = OpenSerialAt(pty.SlavePath());
    ASSERT_TRUE(port);
    CCommProtocol protocol(port.get(), nullptr);

    pkt_t huru{PktType("NVLD"), 0, nullptr, 0};
    protocol.BuildPkt(&huru, PktType("HURU"));
    protocol.sendpkt(&huru);
    protocol.FreePkt(&huru);
    // A packet without payload has no length field: the four type bytes are followed at once by
    // the four CRC bytes, 8 in total.
    EXPECT_EQ(pty.ReadMaster(8, 1000), (std::vector<uint8_t>{0x48, 0x55, 0x52, 0x55, 0x5F, 0x02, 0x29, 0x66}));

    pkt_t hwdy{PktType("NVLD"), 0, nullptr, 0};
    protocol.BuildPkt(&hwdy, PktType("HWDY"), uint32_t(2));
    protocol.sendpkt(&hwdy);
    protocol.FreePkt(&hwdy);
    // With a payload the packet grows to 16 bytes: type, the length 4, the word 2 and the CRC, the
    // numbers with their high byte first.
    EXPECT_EQ(pty.ReadMaster(16, 1000), (std::vector<uint8_t>{0x48, 0x57, 0x44, 0x59, 0x00, 0x00, 0x00, 0x04, 0x00,
                                                              0x00, 0x00, 0x02, 0x4E, 0x11, 0x58, 0xDD}));
}

// Every overload: payload layout, big-endian length, CRC in wire order, FreePkt releasing it.
TEST(CommProtocolBuild, OverloadsLayOutPayloadAndCrc)
{
    CCommProtocol p(nullptr, nullptr);
    const uint32_t words[] = {0x01020304, 0xA0B0C0D0};
    // The zero in the middle exposes code that treats the bytes as a C string, which would lose
    // the y.
    const unsigned char tail[] = {'x', 0, 'y'};
    struct Case {
        const char* name;
        // The argument list picks the BuildPkt overload. Words are stored big-endian ahead of the
        // bytes, so two words and three bytes give a payload of 2 * 4 + 3 = 11 bytes.
        std::function<void(pkt_t*)> build;
        std::vector<uint8_t> payload;
    } cases[] = {
        {"words+bytes", [&](pkt_t* k) { p.BuildPkt(k, PktType("PSID"), 2, words, 3, tail); },
         Payload({0x01020304, 0xA0B0C0D0}, "x\0y"sv)},
        {"word+bytes", [&](pkt_t* k) { p.BuildPkt(k, PktType("PSID"), uint32_t(264), 3, tail); },
         Payload({264}, "x\0y"sv)},
        {"bytes", [&](pkt_t* k) { p.BuildPkt(k, PktType("PGNM"), 3u, tail); }, Bytes("x\0y"sv)},
        {"no bytes", [&](pkt_t* k) { p.BuildPkt(k, PktType("PGNM"), 0u, tail); }, {}},
        {"words", [&](pkt_t* k) { p.BuildPkt(k, PktType("PS32"), 2u, words); }, Payload({0x01020304, 0xA0B0C0D0})},
        {"word", [&](pkt_t* k) { p.BuildPkt(k, PktType("PG32"), uint32_t(0xFFFFFFFF)); }, Payload({0xFFFFFFFF})},
        {"none", [&](pkt_t* k) { p.BuildPkt(k, PktType("YUHU")); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pkt_t pkt{PktType("NVLD"), 0, nullptr, 0};
        c.build(&pkt);
        // The stored length is in wire order and has to be converted before it can serve as a byte
        // count.
        const uint32_t length = FromBe(pkt.payloadLen);
        EXPECT_EQ(length, c.payload.size());
        EXPECT_EQ(PayloadOf(pkt, length), c.payload);
        // The payload pointer is set exactly when there are bytes: a count of 0 with a non-null
        // source must still leave it null.
        EXPECT_EQ(pkt.payload == nullptr, c.payload.empty());
        // The fifth byte stays zero and ends the string, because the packet holds only the four
        // type characters.
        char type[5] = {};
        std::memcpy(type, &pkt.pktType, 4);
        EXPECT_EQ(FromBe(pkt.crc), WireCrc(type, c.payload));
        // CalcPktCrc takes the length and returns the checksum in host order, unlike the fields
        // inside the packet.
        EXPECT_EQ(p.CalcPktCrc(&pkt, length), WireCrc(type, c.payload));
        p.FreePkt(&pkt);
        // Releasing must also reset the pointer and the length, so that the packet no longer
        // refers to freed memory.
        EXPECT_EQ(pkt.payload, nullptr);
        EXPECT_EQ(pkt.payloadLen, 0u);
    }
}

TEST(CommProtocolVersion, NegotiatesTheSmallerVersion)
{
    CCommProtocol protocol(nullptr, nullptr);
    EXPECT_EQ(protocol.GetProtocolVersion(), 2u);
    // The result is the smaller of the current and the offered version: 5 leaves 2 in place, while
    // 1 lowers it to 1 and stays in effect.
    EXPECT_EQ(protocol.SetProtocolVersion(5), 2u);
    EXPECT_EQ(protocol.SetProtocolVersion(1), 1u);
    EXPECT_EQ(protocol.GetProtocolVersion(), 1u);

    // The greeting exchange: "HWDY" carrying 2, the module answers version 1.
    ScriptedSerial port;
    port.Add(WirePacket("HIYA", Payload({1})));
    // A second object is needed here: the first is already down to 1 and would return 1 even if
    // the answer were read as a higher version.
    CCommProtocol greeting(&port, nullptr);
    std::string text;
    EXPECT_EQ(greeting.RecvResponse(PktType("HWDY"), text), ePktOk);
    EXPECT_EQ(greeting.SetProtocolVersion(unsigned(std::stoul(text))), 1u);
}

TEST(CommProtocolDescriptors, TableIsValidAndResponsesArePairedWithKnownTypes)
{
    testing::internal::CaptureStderr();
    EXPECT_TRUE(ValidatePktDescs());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // A packet type added to or removed from either table fails here until the expected count is
    // changed too.
    EXPECT_EQ(pktDescTable.size(), 20u);
    EXPECT_EQ(responseTable.size(), 12u);
    for (const auto& [request, response] : responseTable) {
        EXPECT_TRUE(pktDescTable.count(request));
        EXPECT_TRUE(pktDescTable.count(response));
    }
}

TEST(CommProtocolDescriptors, ReportsBadRowsWithExactMessages)
{
    struct Case {
        // The three numbers are the binary, minimum and maximum payload length. In { 8, 4, 2 } all
        // three comparisons fail (8 > 4, 2 < 4, 8 > 2) and each gets its own line; in { 4, 12, 8 }
        // only 8 < 12 does.
        pktDesc desc;
        std::string message;
    } cases[] = {
        {{6, 8, 8},
         "*** CCommProtocol: The binary payload length in the pktDesc for ABCD is 6. Must be a multiple of 4.\n"},
        {{8, 4, 2},
         "*** CCommProtocol: Bad payload length(s) in the pktDesc for ABCD\n"
         "    binaryPayloadLen is greater than minPayloadLen\n"
         "    maxPayloadLen is less than minPayloadLen\n"
         "    binaryPayloadLen is greater than maxPayloadLen\n"
         "    { binary = 8, min = 4, max = 2 }\n"},
        {{4, 12, 8},
         "*** CCommProtocol: Bad payload length(s) in the pktDesc for ABCD\n"
         "    maxPayloadLen is less than minPayloadLen\n"
         "    { binary = 4, min = 12, max = 8 }\n"},
    };
    for (const auto& c : cases) {
        // The AAAA row is valid. Because the whole output is compared, the test also fails if that
        // row is reported as well.
        const std::map<uint32_t, pktDesc> table = {{PktType("AAAA"), {4, 4, 4}}, {PktType("ABCD"), c.desc}};
        testing::internal::CaptureStderr();
        EXPECT_FALSE(ValidatePktDescs(table));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
    }
}

// Reading the length, payload and CRC uses a bounded number of read calls and reports what came.
TEST(CommProtocolReceive, TruncatedPacketsTimeOutWithTheirMessages)
{
    const auto hiya = WirePacket("HIYA", Payload({2})); // 4 type, 4 length, 4 payload, 4 CRC
    // Offsets count from the start of the 16-byte packet, so slice(8, 10) is the first half of the
    // payload.
    auto slice = [&](size_t from, size_t to) { return std::vector<uint8_t>(hiya.begin() + from, hiya.begin() + to); };
    struct Case {
        const char* name;
        std::vector<std::vector<uint8_t>> chunks; // per read call; empty = silence
        int result;
        std::string message;
        // Calls are summed by field: one for each type byte, then length, payload and CRC. The
        // length gets at most three calls, so pieces of 1, 1 and 2 bytes succeed, while 1, 1 and 1
        // time out although the fourth byte is waiting. A CRC stuck at 3 bytes is tried six times.
        int readCalls;
    } cases[] = {
        {"length in pieces",
         {slice(0, 4), slice(4, 5), slice(5, 6), slice(6, 8), slice(8, 16)},
         ePktOk,
         "",
         4 + 3 + 1 + 1},
        {"length short",
         {slice(0, 4), slice(4, 6)},
         ePktTimedOut,
         "Timed out reading payload length.  Wanted 4 bytes, only got 2.\n",
         4 + 3},
        {"length over four calls",
         {slice(0, 4), slice(4, 5), slice(5, 6), slice(6, 7), slice(7, 16)},
         ePktTimedOut,
         "Timed out reading payload length.  Wanted 4 bytes, only got 3.\n",
         4 + 3},
        {"payload short",
         {slice(0, 8), slice(8, 10)},
         ePktTimedOut,
         "Timed out reading payload for pkt type HIYA.  Only 2 of 4 bytes received.\n",
         4 + 1 + 3},
        {"crc short",
         {slice(0, 12), slice(12, 15)},
         ePktTimedOut,
         "Timed out reading CRC32 for pkt type HIYA. Only 3 of 4 bytes received.\n",
         4 + 1 + 1 + 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSerial port;
        for (const auto& chunk : c.chunks)
            port.Add(chunk);
        CCommProtocol protocol(&port, nullptr);
        // Timeouts are measured on the scripted port's own time, so silent reads cost the test no
        // real waiting.
        protocol.SetClock([&port] { return port.Now(); });
        std::string text = "untouched";
        testing::internal::CaptureStderr();
        const int result = protocol.RecvResponse(PktType("HWDY"), text);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(text, c.result == ePktOk ? "2" : "untouched");
        if (c.message.empty())
            EXPECT_EQ(err, "");
        else
            EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_EQ(port.ReadCalls(), c.readCalls);
    }
}

// The search checks the elapsed time before each read and stops at the first read after 1250 ms.
TEST(CommProtocolReceive, SearchEndsAtFirstReadAfter1250Ms)
{
    ScriptedSerial port;
    for (int i = 0; i < 5; ++i)
        port.Add(Bytes("z")); // 1 ms each
    CCommProtocol protocol(&port, nullptr);
    protocol.SetClock([&port] { return port.Now(); });
    std::string text;
    const int64_t start = port.Now();
    EXPECT_EQ(protocol.RecvResponse(PktType("HWDY"), text), ePktTimedOut);
    // 5 bytes of noise (5 ms), then silent reads of 1000 ms each: the read at 1005 ms is still
    // made, the one at 2005 ms is not.
    EXPECT_EQ(port.ReadCalls(), 7);
    // This is 5 + 1000 + 1000. The limit is tested only between reads, so a search can run past
    // 1250 ms by as much as the last read takes.
    EXPECT_EQ(port.Now() - start, 2005);
}

// Nothing can arrive on a closed port (the module was unplugged): the search ends at once instead
// of polling the closed port for 1250 ms.
TEST(CommProtocolReceive, ClosedPortTimesOutAtOnceWithoutSpinning)
{
    // The source lists no devices and the port is never opened, so it stays closed for the whole
    // test.
    CLinuxSerialIF port(std::make_unique<FixedPortSource>(std::vector<UsbTtyDevice>{}));
    CCommProtocol protocol(&port, nullptr);
    std::string text = "untouched";
    const auto start = std::chrono::steady_clock::now();
    // Processor time is measured apart from elapsed time to catch a loop that is short but busy.
    const std::clock_t cpuStart = std::clock();
    // Five searches that each waited 1250 ms would need 6250 ms, far above the 1000 ms allowed
    // below.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(protocol.RecvResponse(PktType("PG32"), text), ePktTimedOut);
    const double cpuMs = 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_LT(ms.count(), 1000);
    EXPECT_LT(cpuMs, 500.0);
    EXPECT_EQ(text, "untouched");
}

TEST(CommProtocolSendFile, SendsEdtmAndStopsWhenTheModuleRefuses)
{
    ScriptedSerial port;
    // The refusal is queued before anything is sent; it waits in the script until SendFile reads
    // its response.
    port.Add(WirePacket("NACK", Bytes("UNSUPCMD")));
    RecordingProgress progress;
    // Starting from 0.5 proves that the final 0 was reported by SendFile itself, and keeps back()
    // defined if it reports nothing.
    progress.values.push_back(0.5f);
    CCommProtocol protocol(&port, &progress);
    protocol.SetClock([&port] { return port.Now(); });
    EXPECT_FALSE(protocol.SendFile("/nonexistent/image.ylos"));
    EXPECT_EQ(progress.values.back(), 0.0f);
    // All written bytes are compared, so anything sent after the refused EDTM packet would fail
    // the test.
    EXPECT_EQ(port.Written(), WirePacket("EDTM", Payload({0})));
}
