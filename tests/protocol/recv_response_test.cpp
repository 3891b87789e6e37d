// RecvResponse against a module played by the test on the master side of a pty pair.
#include "comm_protocol.h"
#include "fixed_port_source.h"
#include "linux_serial_if.h"
#include "pty_pair.h"
#include "wire_packet.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <thread>

using namespace std::literals;

namespace {

// Preset in the caller's string before each reception, so that a response which must not deliver
// text can be told from one that delivers an empty text.
const std::string kUntouched = "untouched";

// One exchange: the request whose answer is awaited, the bytes the module sends, and what
// RecvResponse must return, store and print. An empty text and no text are different results:
// PidcEmptyText expects "", PidcKindZero expects the string left alone.
struct RecvCase {
    const char* name;
    const char* request;
    std::vector<uint8_t> wire; // what the module sends
    int result;
    std::optional<std::string> text; // nullopt: the caller's text stays as it was
    std::string stderrHas;           // empty: nothing may be printed
};

// Works on its own copy, so the caller's packet stays intact. The index must lie inside the
// packet.
std::vector<uint8_t> FlipBit(std::vector<uint8_t> wire, size_t byte)
{
    wire[byte] ^= 0x10;
    return wire;
}

std::string CrcMismatchMessage()
{
    // The payload is 12 bytes, and byte 11 is the low byte of 42, which the flip turns into 58.
    // The packet still carries the CRC of the good payload, so that one is printed as received and
    // the CRC of the changed payload as computed.
    const auto good = Payload({7, 0, 42});
    auto bad = good;
    bad[11] ^= 0x10;
    char text[128];
    std::snprintf(text, sizeof text, "Invalid CRC32 for pkt type P32C.  Received 0x%08x, computed 0x%08x.\n",
                  WireCrc("P32C", good), WireCrc("P32C", bad));
    return text;
}

// In PIDC, P32C and PSTC the second word is a status: 1 and 2 become errors, while other non-zero
// values return ePktOk without touching the text. The third word of PIDC selects the kind of
// value: 1 delivers text, 0 none, and 2 is an error. The noise case ends in HIY directly before
// the real HIYA, so the search must recover from a partial match. Packets with a bad length stop
// after the length field, since the rejection must not wait for a payload.
std::vector<RecvCase> Cases()
{
    // A reason has to be exactly 8 characters, because the valid payload range for NACK is 8 to 8.
    const auto nack = [](const char* reason) { return WirePacket("NACK", Bytes(reason)); };
    return {
        {"HiyaVersion", "HWDY", WirePacket("HIYA", Payload({2})), ePktOk, "2", ""},
        {"NoiseBeforeResponse", "HWDY", Bytes("\x00\xffHIYHIWDHIY"sv) + WirePacket("HIYA", Payload({1})), ePktOk, "1",
         ""},
        {"IamaStopsAtNul", "HURU", WirePacket("IAMA", Bytes("ZORLINK\0junk"sv)), ePktOk, "ZORLINK", ""},
        {"IamaWithoutNul", "HURU", WirePacket("IAMA", Bytes("VARK")), ePktOk, "VARK", ""},
        {"PidcTextExact", "PGID", WirePacket("PIDC", Payload({264, 0, 1}, "na\0me\0"sv)), ePktOk, "na\0me\0"s, ""},
        {"PidcEmptyText", "PGID", WirePacket("PIDC", Payload({264, 0, 1})), ePktOk, "", ""},
        {"PidcKindZero", "PSID", WirePacket("PIDC", Payload({264, 0, 0, 5})), ePktOk, std::nullopt, ""},
        {"PidcUnknownKind", "PSID", WirePacket("PIDC", Payload({264, 0, 2})), ePktUnknownValueKind, std::nullopt, ""},
        {"PidcStatus1", "PGID", WirePacket("PIDC", Payload({264, 1, 1})), ePktModuleStatus1, std::nullopt, ""},
        {"PidcStatus2", "PGID", WirePacket("PIDC", Payload({264, 2, 1})), ePktModuleStatus2, std::nullopt, ""},
        {"PidcOtherStatus", "PGID", WirePacket("PIDC", Payload({264, 3, 1}, "x")), ePktOk, std::nullopt, ""},
        {"P32cUnsigned", "PG32", WirePacket("P32C", Payload({7, 0, 0xFFFFFFFF})), ePktOk, "4294967295", ""},
        {"P32cStatus1", "PG32", WirePacket("P32C", Payload({7, 1, 5})), ePktModuleStatus1, std::nullopt, ""},
        {"P32cStatus2", "PS32", WirePacket("P32C", Payload({7, 2, 5})), ePktModuleStatus2, std::nullopt, ""},
        {"P32cOtherStatus", "PG32", WirePacket("P32C", Payload({7, 9, 5})), ePktOk, std::nullopt, ""},
        {"PstcTextExact", "PGST", WirePacket("PSTC", Payload({3, 0}, "a\0b\0"sv)), ePktOk, "a\0b\0"s, ""},
        {"PstcStatus2", "PGST", WirePacket("PSTC", Payload({3, 2}, "a")), ePktModuleStatus2, std::nullopt, ""},
        {"DtmiWord", "EDTM", WirePacket("DTMI", Payload({7})), ePktOk, "7", ""},
        {"NoPayloadResponse", "YUHU", WirePacket("2U2!"), ePktOk, std::nullopt, ""},
        {"NackTimedOut", "PGID", nack("TIMEDOUT"), ePktTimedOut, std::nullopt, ""},
        {"NackTooLong", "PGID", nack("PYLLLONG"), ePktPayloadTooLong, std::nullopt, ""},
        {"NackTooShort", "PGID", nack("PYLLSHRT"), ePktPayloadTooShort, std::nullopt, ""},
        {"NackBadCrc", "PGID", nack("INVLDCRC"), ePktInvalidCrc, std::nullopt, ""},
        {"NackUnsupported", "PGID", nack("UNSUPCMD"), ePktUnsupportedCommand, std::nullopt, ""},
        {"NackUnknownReason", "PGID", nack("ABCDEFGH"), ePktUnknownNackReason, std::nullopt, ""},
        {"UnexpectedResponse", "PGID", WirePacket("P32C", Payload({7, 0, 1})), ePktUnexpectedResponse, std::nullopt,
         ": got unhandled response pkt type of P32C\n"},
        {"EchoedRequest", "PGID", WirePacket("PGID", Payload({264})), ePktUnexpectedResponse, std::nullopt,
         ": got unhandled response pkt type of PGID\n"},
        {"RequestWithoutResponseEntry", "HIYA", WirePacket("HIYA", Payload({2})), ePktUnexpectedResponse, std::nullopt,
         ": got unhandled response pkt type of HIYA\n"},
        {"NackToRequestWithoutEntry", "HIYA", nack("UNSUPCMD"), ePktUnsupportedCommand, std::nullopt, ""},
        {"LengthTooShort", "PGST", Bytes("PSTC") + Be32(7), ePktPayloadTooShort, std::nullopt,
         "Bad payload length of 7 bytes received.  Valid range 8 to 16392 for type PSTC\n"},
        {"LengthTooLong", "PGST", Bytes("PSTC") + Be32(16393), ePktPayloadTooLong, std::nullopt,
         "Bad payload length of 16393 bytes received.  Valid range 8 to 16392 for type PSTC\n"},
        {"NackTooLong9", "PGID", Bytes("NACK") + Be32(9), ePktPayloadTooLong, std::nullopt,
         "Valid range 8 to 8 for type NACK\n"},
        {"CrcMismatch", "PG32", FlipBit(WirePacket("P32C", Payload({7, 0, 42})), 8 + 11), ePktInvalidCrc, std::nullopt,
         CrcMismatchMessage()},
    };
}

// Connects a CCommProtocol to the slave side of a pty while the test plays the module on the
// master side. GoogleTest makes a new fixture for each test, so no unread bytes pass from one test
// to another.
class RecvResponseOnPty : public testing::Test
{
protected:
    void SetUp() override
    {
        port = OpenSerialAt(pty.SlavePath());
        // A fatal failure here makes GoogleTest skip the test body, which uses the port without
        // checking it.
        ASSERT_TRUE(port);
        protocol = std::make_unique<CCommProtocol>(port.get(), nullptr);
    }

    // Members are destroyed in reverse order, so the protocol goes before the port it points to,
    // and the port before its pty. Keep this order.
    PtyPair pty;
    std::unique_ptr<CLinuxSerialIF> port;
    std::unique_ptr<CCommProtocol> protocol;
};

} // namespace

TEST_F(RecvResponseOnPty, DecodesEveryResponseKind)
{
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.name);
        // The cases share one port. Bytes left unread by one case would otherwise be taken as the
        // start of the next response.
        port->PurgeInput();
        ASSERT_TRUE(pty.WriteMaster(c.wire));
        std::string text = kUntouched;
        testing::internal::CaptureStderr();
        // PktType takes an array of five characters, but the table holds plain pointers. The cast
        // is valid only while each request is a literal of four characters and its terminator.
        const int result = protocol->RecvResponse(PktType(*reinterpret_cast<const char(*)[5]>(c.request)), text);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(text, c.text.value_or(kUntouched));
        if (c.stderrHas.empty())
            EXPECT_EQ(err, "");
        else
            EXPECT_NE(err.find(c.stderrHas), std::string::npos) << err;
    }
}

// A length above the limit is rejected before any payload byte is read: the bytes that follow
// the length field are still there for the next reception.
TEST_F(RecvResponseOnPty, TooLongLengthLeavesPayloadUnread)
{
    // The 8 bytes of type and rejected length are followed at once by a complete HIYA packet. If
    // the reception consumed any payload, the second call would find HIYA damaged or gone.
    ASSERT_TRUE(pty.WriteMaster(Bytes("PSTC") + Be32(16393) + WirePacket("HIYA", Payload({2}))));
    std::string text;
    testing::internal::CaptureStderr();
    EXPECT_EQ(protocol->RecvResponse(PktType("PGST"), text), ePktPayloadTooLong);
    // Ends the capture and drops the expected complaint about the length.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(protocol->RecvResponse(PktType("HWDY"), text), ePktOk);
    EXPECT_EQ(text, "2");
}

// Largest payloads the limits allow arrive intact through the real port.
TEST_F(RecvResponseOnPty, AcceptsPayloadAtTheMaximumLength)
{
    // The three leading words take 12 of the 16396 payload bytes, which leaves 16384 for the text.
    const std::string big(16396 - 12, 'q');
    // More than the pty buffers: the module side writes while the reception runs.
    bool written = false;
    std::thread module([&] { written = pty.WriteMaster(WirePacket("PIDC", Payload({264, 0, 1}, big))); });
    std::string text;
    // This must not be a fatal assertion: returning before the join would destroy a running
    // std::thread and terminate the program.
    EXPECT_EQ(protocol->RecvResponse(PktType("PGID"), text), ePktOk);
    // The flag is a plain bool written by the other thread, so it may be read only after the join.
    module.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(text, big);
}
