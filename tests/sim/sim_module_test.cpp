// The simulated module without a pty: framing, answers, parameters, network and update state.
#include "module_options.h"
#include "sim_framing.h"
#include "sim_module.h"
#include "ylos_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Takes two digits, then skips one separator, so "48 55 " gives 0x48, 0x55. The separator after
// the last pair may be missing.
Bytes Hex(const std::string& text)
{
    Bytes out;
    for (size_t i = 0; i + 1 < text.size(); i += 3)
        out.push_back(uint8_t(std::stoi(text.substr(i, 2), nullptr, 16)));
    return out;
}

// Words go out with the high byte first: 2 becomes 00 00 00 02, as the framing test below
// confirms.
Bytes WordsOf(std::initializer_list<uint32_t> words)
{
    Bytes out;
    for (uint32_t w : words)
        SimPutWord(out, w);
    return out;
}

// The payload of a text write: the identifier word, the bytes of the text and a closing zero.
Bytes TextPayload(uint32_t id, const std::string& text)
{
    Bytes out = WordsOf({id});
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
    return out;
}

// The offset is clamped to the payload size, so a short answer gives an empty string instead of an
// iterator past the end. Text without a closing zero is returned whole.
std::string TextAt(const Bytes& payload, size_t offset)
{
    std::string text(payload.begin() + long(std::min(offset, payload.size())), payload.end());
    return text.substr(0, text.find('\0'));
}

// One module driven by hand; the clock only moves when a test moves it.
struct Harness {
    explicit Harness(const std::string& spec = "type=DRAVENIK,serial=12345678,name=Studio A")
    {
        std::string error;
        EXPECT_TRUE(ParseModuleSpec(spec, &specValue, &error)) << error;
        module = std::make_unique<SimModule>(specValue, 0, nullptr);
    }

    // Feed, Tick and TakeOutput all see the same time, so an answer that the module holds back is
    // missing here and has to be fetched after the clock has moved.
    std::string Raw(const Bytes& bytes)
    {
        module->Feed(bytes.data(), bytes.size(), now);
        module->Tick(now);
        return module->TakeOutput(now);
    }

    // Sends a request and decodes the answers.
    std::vector<SimRxEvent> Exchange(const Bytes& wire)
    {
        // The parser is new for each call, so the output must hold whole packets. The start of a
        // packet is not carried over to the next call.
        std::string out = Raw(wire);
        ModuleFramer parser;
        std::vector<SimRxEvent> events;
        parser.Feed(reinterpret_cast<const uint8_t*>(out.data()), out.size(), now, events);
        return events;
    }

    // Expects exactly one answer. Without one, the caller gets a time-out event with an empty
    // payload, so the test goes on to report its own mismatch instead of indexing an empty vector.
    SimRxEvent Request(const char* type, const Bytes& payload = {})
    {
        auto events = Exchange(SimFramePacket(SimPktType(type), payload));
        EXPECT_EQ(events.size(), 1u);
        return events.empty() ? SimRxEvent{SimRxEvent::eTimedOut, 0, {}} : events[0];
    }

    // In a P32C answer the status word is at byte 4 and the value at byte 8.
    uint32_t Get32(uint32_t id, uint32_t* status = nullptr)
    {
        SimRxEvent e = Request("PG32", WordsOf({id}));
        EXPECT_EQ(SimPktName(e.type), "P32C");
        if (status)
            *status = SimGetWord(e.payload, 4);
        return SimGetWord(e.payload, 8);
    }
    // In a PIDC answer the status is at byte 4 and the text starts at byte 12, after one more word
    // at byte 8.
    std::string GetText(uint32_t id, uint32_t* status = nullptr)
    {
        SimRxEvent e = Request("PGID", WordsOf({id}));
        EXPECT_EQ(SimPktName(e.type), "PIDC");
        if (status)
            *status = SimGetWord(e.payload, 4);
        return TextAt(e.payload, 12);
    }
    // Returns the status of the answer: the tests below see 0 for an accepted write, 1 for an
    // unknown identifier and 2 for a refused value or a read-only parameter.
    uint32_t Set32(uint32_t id, uint32_t value)
    {
        SimRxEvent e = Request("PSID", WordsOf({id, value}));
        EXPECT_EQ(SimPktName(e.type), "PIDC");
        return SimGetWord(e.payload, 4);
    }
    uint32_t SetText(uint32_t id, const std::string& text)
    {
        SimRxEvent e = Request("PSID", TextPayload(id, text));
        EXPECT_EQ(SimPktName(e.type), "PIDC");
        return SimGetWord(e.payload, 4);
    }
    // Runs Tick once at the new time, not once per millisecond, so the module has to cope with a
    // jump over the moment something falls due.
    void Advance(int64_t ms)
    {
        now += ms;
        module->Tick(now);
    }

    ModuleSpec specValue;
    std::unique_ptr<SimModule> module;
    int64_t now = 100000;
};

// ------------------------------------------------------------------ framing

TEST(SimFraming, FramesTheDocumentedWireBytes)
{
    // HURU is the type followed directly by its four check bytes, 8 bytes with no length field.
    // HWDY has type, length 4, the word 2 and the check, 16 bytes.
    EXPECT_EQ(SimFramePacket(SimPktType("HURU"), {}), Hex("48 55 52 55 5F 02 29 66 "));
    EXPECT_EQ(SimFramePacket(SimPktType("HWDY"), WordsOf({2})),
              Hex("48 57 44 59 00 00 00 04 00 00 00 02 4E 11 58 DD "));
}

TEST(SimFraming, ParsesTheDocumentedRequestsAndAnswers)
{
    Harness h("type=DRAVENIK,serial=1");
    SimRxEvent identity = h.Exchange(Hex("48 55 52 55 5F 02 29 66 ")).at(0);
    EXPECT_EQ(SimPktName(identity.type), "IAMA");
    EXPECT_EQ(std::string(identity.payload.begin(), identity.payload.end()), "DRAVENIK");
    // Compares the undecoded output as well, so stray bytes around the IAMA packet would show.
    EXPECT_EQ(h.Raw(Hex("48 55 52 55 5F 02 29 66 ")), [] {
        Bytes b = SimFramePacket(SimPktType("IAMA"), Bytes{'D', 'R', 'A', 'V', 'E', 'N', 'I', 'K'});
        return std::string(b.begin(), b.end());
    }());
    SimRxEvent hello = h.Exchange(Hex("48 57 44 59 00 00 00 04 00 00 00 02 4E 11 58 DD ")).at(0);
    EXPECT_EQ(SimPktName(hello.type), "HIYA");
    EXPECT_EQ(SimGetWord(hello.payload, 0), 2u);
}

TEST(SimFraming, SkipsNoiseAndSplitsAcrossFeeds)
{
    Harness h;
    // "HUR" begins like HURU but is followed by the H of HWDY, so the framer has to drop the
    // partial match without losing the real packet.
    Bytes wire = {0x00, 0xFF, 'H', 'U', 'R'};
    Bytes hwdy = SimFramePacket(SimPktType("HWDY"), WordsOf({2}));
    wire.insert(wire.end(), hwdy.begin(), hwdy.end());
    // The first 9 bytes are the 5 bytes of noise and the type of HWDY, so nothing can be answered
    // yet. The other 12 bytes complete the packet.
    EXPECT_TRUE(h.Raw(Bytes(wire.begin(), wire.begin() + 9)).empty());
    auto events = h.Exchange(Bytes(wire.begin() + 9, wire.end()));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(SimPktName(events[0].type), "HIYA");
}

struct NackCase {
    const char* name;
    Bytes wire;
    const char* reason;
};

TEST(SimFraming, AnswersBrokenRequestsWithTheMatchingNack)
{
    Bytes badCrc = SimFramePacket(SimPktType("PGID"), WordsOf({264}));
    // Type and length fill bytes 0 to 7, so byte 10 lies in the payload. The length stays valid
    // and only the check fails.
    badCrc[10] ^= 0x01;
    // Just type and length are sent here: the module must refuse a bad length at once, without
    // waiting for the payload. PGID carries one word, so 5 is one byte too many.
    Bytes tooLong = {'P', 'G', 'I', 'D', 0, 0, 0, 5};
    Bytes tooShort = {'P', 'S', 'I', 'D', 0, 0, 0, 2};
    const NackCase cases[] = {
        {"bad CRC", badCrc, "INVLDCRC"},
        {"length above maximum", tooLong, "PYLLLONG"},
        {"length below minimum", tooShort, "PYLLSHRT"},
        {"response type as request", SimFramePacket(SimPktType("HIYA"), WordsOf({2})), "UNSUPCMD"},
        {"never-used request", SimFramePacket(SimPktType("PGNM"), Bytes{1}), "UNSUPCMD"},
    };
    for (const NackCase& c : cases) {
        // A new module for each case, so what one broken packet leaves in the framer cannot affect
        // the next.
        Harness h;
        auto events = h.Exchange(c.wire);
        ASSERT_EQ(events.size(), 1u) << c.name;
        EXPECT_EQ(SimPktName(events[0].type), "NACK") << c.name;
        // The reason fills the payload without a closing zero, so the whole payload is compared.
        EXPECT_EQ(std::string(events[0].payload.begin(), events[0].payload.end()), c.reason) << c.name;
    }
}

TEST(SimFraming, IncompletePacketTimesOut)
{
    Harness h;
    // The type and half of the length field, then silence.
    EXPECT_TRUE(h.Raw({'P', 'G', 'I', 'D', 0, 0}).empty());
    // Moves past the longest gap allowed between bytes. The module then reports the time-out by
    // itself, with no further input.
    h.Advance(ModuleFramer::kByteGapMs + 10);
    std::string out = h.module->TakeOutput(h.now);
    EXPECT_NE(out.find("TIMEDOUT"), std::string::npos);
    // the link works again afterwards
    EXPECT_EQ(SimPktName(h.Request("HWDY", WordsOf({2})).type), "HIYA");
}

TEST(SimFraming, ProtocolOneModuleDoesNotKnowIdentityRequest)
{
    Harness h("type=ZORLINK,proto=1");
    // The request offers version 2 and the module answers with its own, 1.
    EXPECT_EQ(SimGetWord(h.Request("HWDY", WordsOf({2})).payload, 0), 1u);
    SimRxEvent e = h.Request("HURU");
    EXPECT_EQ(SimPktName(e.type), "NACK");
    EXPECT_EQ(std::string(e.payload.begin(), e.payload.end()), "UNSUPCMD");
}

// ------------------------------------------------------------------ faults on the packet link

TEST(SimFaults, SilentDelayedNoisyAndNackedAnswers)
{
    Harness silent("silent=1");
    EXPECT_TRUE(silent.Raw(SimFramePacket(SimPktType("HWDY"), WordsOf({2}))).empty());

    Harness delayed("delay=300");
    EXPECT_TRUE(delayed.Raw(SimFramePacket(SimPktType("HWDY"), WordsOf({2}))).empty());
    // The clock is moved without a Tick: the time given to TakeOutput alone decides whether the
    // answer is due. At 299 ms it is still held, at 300 ms it is released.
    delayed.now += 299;
    EXPECT_TRUE(delayed.module->TakeOutput(delayed.now).empty());
    delayed.now += 1;
    EXPECT_FALSE(delayed.module->TakeOutput(delayed.now).empty());

    Harness noisy("noise=5");
    std::string out = noisy.Raw(SimFramePacket(SimPktType("HWDY"), WordsOf({2})));
    Bytes hiya = SimFramePacket(SimPktType("HIYA"), WordsOf({2}));
    // The five noise bytes come before the packet, which itself must be intact.
    ASSERT_EQ(out.size(), 5 + hiya.size());
    EXPECT_EQ(out.substr(5), std::string(hiya.begin(), hiya.end()));

    // The key names a request type and the eight-character reason to refuse it with. Identifier
    // 264 would otherwise be a normal read.
    Harness nacked("nack=PGID:ABCDEFGH");
    SimRxEvent e = nacked.Request("PGID", WordsOf({264}));
    EXPECT_EQ(std::string(e.payload.begin(), e.payload.end()), "ABCDEFGH");
}

// ------------------------------------------------------------------ parameters

TEST(SimParams, IdentityAndStatusCodes)
{
    // The key status=513:2 makes the module answer identifier 513 with status 2, which is seen
    // here through kFirmwareVersion.
    Harness h("type=DRAVENIK,serial=12345678,name=Studio A,fw=2.1.0,status=513:2");
    EXPECT_EQ(h.GetText(SimParam::kSystemName), "Studio A");
    EXPECT_EQ(h.GetText(SimParam::kSerialNumber), "12345678");
    uint32_t status = 0;
    h.GetText(SimParam::kFirmwareVersion, &status);
    EXPECT_EQ(status, 2u);
    h.Get32(0x12345, &status);
    EXPECT_EQ(status, 1u) << "unknown identifiers answer status 1";
    EXPECT_EQ(h.Set32(0x12345, 1), 1u);
    EXPECT_EQ(h.Set32(kControlLan.link, 0), 2u) << "read-only parameter";
    EXPECT_EQ(h.Set32(kControlLan.mode, 7), 2u) << "no such address mode";
}

TEST(SimParams, SystemNameIsStoredAsUtf8AndEchoed)
{
    Harness h;
    // Six characters in nine bytes: the accented letter takes two and the check mark three. A
    // module that cut or converted by character would change the text.
    const std::string name = "Caf\xC3\xA9 \xE2\x9C\x93";
    // Uses Request instead of SetText because the whole answer matters: status 0, the word 1 at
    // byte 8 and the stored text from byte 12.
    SimRxEvent e = h.Request("PSID", TextPayload(SimParam::kSystemName, name));
    EXPECT_EQ(SimGetWord(e.payload, 4), 0u);
    EXPECT_EQ(SimGetWord(e.payload, 8), 1u);
    EXPECT_EQ(TextAt(e.payload, 12), name);
    EXPECT_EQ(h.GetText(SimParam::kSystemName), name);
}

TEST(SimParams, OneLanModulesHaveNoMediaLanAndVarkHasBusyRegisters)
{
    Harness zor("type=ZORLINK");
    uint32_t status = 0;
    zor.Get32(kMediaLan.link, &status);
    // A parameter that this type lacks answers like an unknown identifier, so a caller can tell
    // the types apart by status 1.
    EXPECT_EQ(status, 1u);
    zor.Get32(SimParam::kVarkBusy1, &status);
    EXPECT_EQ(status, 1u);

    Harness idle("type=VARK");
    // The idle values differ, 1 for the first register and 3 for the second. With busy=1 the first
    // reads 2.
    EXPECT_EQ(idle.Get32(SimParam::kVarkBusy1), 1u);
    EXPECT_EQ(idle.Get32(SimParam::kVarkBusy2), 3u);
    Harness busy("type=VARK,busy=1");
    EXPECT_EQ(busy.Get32(SimParam::kVarkBusy1), 2u);
}

TEST(SimParams, SerialNumberAtTheAlternateIdentifier)
{
    Harness h("serial=777,serialalt=1");
    // With serialalt=1 the usual identifier still answers, but with "0", so a reader has to treat
    // that value as a hint to ask for the alternate one.
    EXPECT_EQ(h.GetText(SimParam::kSerialNumber), "0");
    EXPECT_EQ(h.GetText(SimParam::kSerialNumberAlt), "777");
}

// ------------------------------------------------------------------ network

TEST(SimNetwork, StaticConfigurationTakesEffectWhenTheApplyCounterRises)
{
    Harness h;
    for (const SimLanIds* lan : {&kControlLan, &kMediaLan}) {
        // The static values and mode 2 are only stored at first. The address in use changes when
        // the apply counter is written with a higher value, so that write has to come last.
        EXPECT_EQ(h.SetText(lan->staticAddress, "172.16.0.9"), 0u);
        EXPECT_EQ(h.SetText(lan->staticMask, "255.255.0.0"), 0u);
        EXPECT_EQ(h.SetText(lan->staticGateway, lan == &kMediaLan ? "" : "172.16.0.1"), 0u);
        EXPECT_EQ(h.Set32(lan->mode, 2), 0u);
        EXPECT_NE(h.GetText(lan->address), "172.16.0.9");
        // The counter is read and raised by one, because the rise is what applies the settings and
        // its current value is not assumed.
        uint32_t count = h.Get32(lan->applyCount);
        EXPECT_EQ(h.Set32(lan->applyCount, count + 1), 0u);
        EXPECT_EQ(h.GetText(lan->address), "172.16.0.9");
        EXPECT_EQ(h.GetText(lan->mask), "255.255.0.0");
    }
    EXPECT_EQ(h.SetText(kControlLan.staticAddress, "fe80::1"), 2u) << "an IPv4 interface";
}

TEST(SimNetwork, DhcpOfferAppearsAfterTheConfiguredDelay)
{
    Harness h("type=ZORLINK,dhcpdelay=3000");
    // The PSTC answer has its text at byte 8, four bytes earlier than PIDC, so GetText cannot read
    // it.
    auto dhcpAddress = [&] {
        SimRxEvent e = h.Request("PGST", WordsOf({kControlLan.dhcpAddress}));
        EXPECT_EQ(SimPktName(e.type), "PSTC");
        return TextAt(e.payload, 8);
    };
    EXPECT_EQ(h.Set32(kControlLan.mode, 1), 0u);
    // The offer is due 3000 ms after mode 1 is set: at 2900 ms there is none, at 3100 ms it is
    // there.
    h.Advance(2900);
    EXPECT_EQ(dhcpAddress(), "");
    h.Advance(200);
    std::string offer = dhcpAddress();
    EXPECT_EQ(offer, "192.168.50.100");
    // An offer alone does not change the address in use. As with static settings, the raised apply
    // counter does that.
    EXPECT_NE(h.GetText(kControlLan.address), offer);
    EXPECT_EQ(h.Set32(kControlLan.applyCount, h.Get32(kControlLan.applyCount) + 1), 0u);
    EXPECT_EQ(h.GetText(kControlLan.address), offer);

    Harness noLink("type=ZORLINK,link=0");
    noLink.Set32(kControlLan.mode, 1);
    // Ten seconds pass, and without a link there is still no offer.
    noLink.Advance(10000);
    EXPECT_EQ(TextAt(noLink.Request("PGST", WordsOf({kControlLan.dhcpAddress})).payload, 8), "");
}

TEST(SimNetwork, FactoryRevertRestoresDefaults)
{
    Harness h("name=Studio A");
    h.SetText(SimParam::kSystemName, "Changed");
    h.Set32(SimParam::kWebAuth, 0);
    h.Set32(kControlLan.upnp, 0);
    // Only the value 2 triggers the revert. The value 1 is refused with status 2 and changes
    // nothing that the next lines rely on.
    EXPECT_EQ(h.Set32(SimParam::kFactoryRevert, 1), 2u);
    EXPECT_EQ(h.Set32(SimParam::kFactoryRevert, 2), 0u);
    // The name goes back to the one given in the module's specification.
    EXPECT_EQ(h.GetText(SimParam::kSystemName), "Studio A");
    EXPECT_EQ(h.Get32(SimParam::kWebAuth), 1u);
    EXPECT_EQ(h.Get32(kControlLan.upnp), 1u);
}

// ------------------------------------------------------------------ firmware update

// A minimal Kermit sender (type-3 checks after the type-1 "S", control prefixing only).
class TinySender
{
public:
    explicit TinySender(Harness& h) : mH(h) {}

    // Sends S, F, the D packets, Z and B, each only after the one before was acknowledged, and
    // returns false at the first that was not. A transfer cancelled by the receiver still returns
    // true if its closing packets were acknowledged, so callers check cancelled as well.
    bool Send(const std::string& name, const Bytes& data)
    {
        // Kermit parameters, the numeric ones offset by 32: '~' is 126 - 32 = 94, the longest
        // packet, and '-' is 45 - 32 = 13, the carriage return that ends a packet. '#' is the
        // control prefix, 'N' refuses 8th-bit prefixing, '3' asks for the type-3 check and the
        // last space turns off repeat counts.
        if (!Exchange('S', "~* @-#N3 ", 1))
            return false;
        if (!Exchange('F', name, 3))
            return false;
        std::string field;
        for (uint8_t b : data) {
            // Control characters are recognised by their low seven bits and keep the top bit: 0x8D
            // has the low part 0x0D and goes out as '#' and 0xCD. The prefix character itself is
            // sent behind another '#'.
            uint8_t low = b & 0x7F;
            if (low < 32 || low == 127)
                field += std::string{'#', char(b ^ 64)};
            else if (low == '#')
                field += std::string{'#', char(b)};
            else
                field += char(b);
            // Tested after each whole byte, so a prefix is never parted from its character. A byte
            // adds at most two characters, so a field has at most 81 and the packet length stays
            // at 86, below the 94 announced.
            if (field.size() >= 80) {
                if (!Exchange('D', field, 3))
                    return false;
                field.clear();
                // Index 4 is the first data character of the acknowledgement. If it has no data,
                // the check starts there, but the first character of a type-3 check is at most
                // '/', so it cannot be mistaken for X or Z.
                if (lastAnswer.size() > 5 && (lastAnswer[4] == 'X' || lastAnswer[4] == 'Z')) {
                    cancelled = true; // the receiver cancels: discard the file, end the batch
                    return Exchange('Z', "D", 3) && Exchange('B', "", 3);
                }
            }
        }
        if (!field.empty() && !Exchange('D', field, 3))
            return false;
        return Exchange('Z', "", 3) && Exchange('B', "", 3);
    }
    std::string lastAnswer;
    bool cancelled = false;

private:
    // Sends one packet and reports whether it was acknowledged. There is no retry.
    bool Exchange(char type, const std::string& data, int check)
    {
        std::string body;
        // The length counts what follows it: sequence, type, data and check. For the name
        // "fw.ylos" with a type-3 check that is 7 + 3 + 2 = 12, sent as 12 + 32 = 44, a comma.
        body += char(data.size() + size_t(check) + 2 + 32);
        body += char(mSeq + 32);
        body += type;
        body += data;
        // The check covers the length through the data, but not the start mark or the closing
        // carriage return.
        std::string wire = "\x01" + body + KermitReceiver::CheckChars(check, body) + "\r";
        lastAnswer = mH.Raw(Bytes(wire.begin(), wire.end()));
        // The answer must be a Y packet with the sequence number just sent, since a Y for another
        // packet confirms nothing.
        bool acked = lastAnswer.size() > 3 && lastAnswer[3] == 'Y' && lastAnswer[2] == char(mSeq + 32);
        // Sequence numbers wrap from 63 to 0, as the field is a single printable character.
        mSeq = (mSeq + 1) % 64;
        return acked;
    }
    Harness& mH;
    int mSeq = 0;
};

Bytes Image(const std::string& version)
{
    Bytes payload(5000);
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = uint8_t(i * 7);
    return MakeYlosImage(version, payload);
}

// Needs a module that has received no file yet, because it expects exactly one afterwards. A
// failed ASSERT leaves only this function and the calling test goes on.
void Upload(Harness& h, const std::string& name, const Bytes& file)
{
    // The DTMI answer is still a framed packet. After it the link carries Kermit until the B
    // packet ends the batch, so no other request may be sent in between.
    SimRxEvent dtmi = h.Request("EDTM", WordsOf({0}));
    ASSERT_EQ(SimPktName(dtmi.type), "DTMI");
    ASSERT_TRUE(h.module->InFileTransfer());
    TinySender sender(h);
    ASSERT_TRUE(sender.Send(name, file)) << sender.lastAnswer;
    ASSERT_FALSE(h.module->InFileTransfer());
    ASSERT_EQ(h.module->Files().size(), 1u);
    EXPECT_EQ(h.module->Files()[0].data, file);
}

TEST(SimUpdate, UploadVerifyCommitRebootInstallsTheNewVersion)
{
    Harness h("type=DRAVENIK,fw=2.1.0,verifyms=1000,commitms=2000");
    EXPECT_EQ(h.Set32(SimParam::kUploadLock, 1), 0u);
    EXPECT_EQ(TextAt(h.Request("PGST", WordsOf({SimParam::kUploadLocation})).payload, 8), "/var/upload");
    Upload(h, "/home/u/fw 3.ylos", Image("3.0.0"));
    EXPECT_EQ(SimPktName(h.Request("HWDY", WordsOf({2})).type), "HIYA") << "back in packet mode";

    // Verification looks the file up by the name sent in the F packet, here with its path and
    // space.
    EXPECT_EQ(h.SetText(SimParam::kVerifyFileName, "/home/u/fw 3.ylos"), 0u);
    // Writing 3 starts the verification, which then takes the configured 1000 ms of module time.
    EXPECT_EQ(h.Set32(SimParam::kUpdateState, 3), 0u);
    EXPECT_EQ(h.Get32(SimParam::kVerifyState), SimState::kVerifying);
    h.Advance(1000);
    EXPECT_EQ(h.Get32(SimParam::kVerifyState), SimState::kVerified);

    EXPECT_EQ(h.Set32(SimParam::kCommitRequest, 1), 0u);
    EXPECT_EQ(h.Get32(SimParam::kCommitState), SimState::kCommitting);
    h.Advance(1000);
    // 1000 of 2000 ms have passed, so progress is 50 percent.
    EXPECT_EQ(h.Get32(SimParam::kCommitProgress), 50u);
    h.Advance(1000);
    EXPECT_EQ(h.Get32(SimParam::kCommitState), SimState::kCommitted);
    EXPECT_EQ(h.Get32(SimParam::kUpdateState), 6u);

    EXPECT_EQ(h.Set32(SimParam::kReboot, 1), 0u);
    EXPECT_FALSE(h.module->TakeRebootRequest(h.now)) << "the answer goes out first";
    EXPECT_TRUE(h.module->TakeRebootRequest(h.now + 1000));
    // The module only asks for the restart; its owner has to cut and restore the power. The new
    // version shows after that, and the upload lock and update state are back at 0.
    h.module->PowerDown();
    h.module->PowerUp(h.now + 5000);
    EXPECT_EQ(h.GetText(SimParam::kFirmwareVersion), "3.0.0");
    EXPECT_EQ(h.Get32(SimParam::kUploadLock), 0u);
    EXPECT_EQ(h.Get32(SimParam::kUpdateState), 0u);
}

TEST(SimUpdate, VerificationFailsForInvalidOrMissingImages)
{
    Bytes damaged = Image("3.0.0");
    // Changes the content but not the size, so a length check alone would not notice.
    damaged.back() ^= 0xFF;
    struct Case {
        const char* what;
        Bytes file;
        const char* verifyName;
        const char* spec;
    } cases[] = {
        {"damaged payload", damaged, "fw.ylos", ""},
        {"not an image", Bytes(100, 'x'), "fw.ylos", ""},
        {"other name", Image("3.0.0"), "other.ylos", ""},
        {"verification fault", Image("3.0.0"), "fw.ylos", "verify=fail"},
    };
    for (const Case& c : cases) {
        Harness h(c.spec);
        // The upload succeeds even for content that is no image: the transfer does not judge the
        // file, verification does.
        Upload(h, "fw.ylos", c.file);
        h.SetText(SimParam::kVerifyFileName, c.verifyName);
        h.Set32(SimParam::kUpdateState, 3);
        // These cases set no verification time, so the wait comes from the parsed specification.
        h.Advance(h.specValue.verifyMs);
        EXPECT_EQ(h.Get32(SimParam::kVerifyState), SimState::kVerifyFailed) << c.what;
        // A commit is refused with status 2 unless the verification before it succeeded.
        EXPECT_EQ(h.Set32(SimParam::kCommitRequest, 1), 2u) << c.what;
    }
}

TEST(SimUpdate, CommitFaults)
{
    struct Case {
        const char* spec;
        uint32_t state;
    } cases[] = {{"commit=fail", SimState::kCommitFailed},
                 {"commit=stuck0", SimState::kCommitIdle},
                 {"commit=stuck1", SimState::kCommitting}};
    for (const Case& c : cases) {
        Harness h(c.spec);
        Upload(h, "fw.ylos", Image("9"));
        h.SetText(SimParam::kVerifyFileName, "fw.ylos");
        h.Set32(SimParam::kUpdateState, 3);
        h.Advance(h.specValue.verifyMs);
        // The request is accepted under each fault. The failure shows only in the commit state, so
        // a caller has to keep reading it.
        ASSERT_EQ(h.Set32(SimParam::kCommitRequest, 1), 0u);
        // Three times the normal duration, which tells a stuck commit from a slow one.
        h.Advance(h.specValue.commitMs * 3);
        EXPECT_EQ(h.Get32(SimParam::kCommitState), c.state) << c.spec;
        EXPECT_NE(h.Get32(SimParam::kUpdateState), 6u) << c.spec;
    }
}

TEST(SimUpdate, KermitCancelFaultDiscardsTheFile)
{
    Harness h("kcancel=X:2");
    // Upload cannot be used here, because it expects the received data to equal the file.
    h.Request("EDTM", WordsOf({0}));
    TinySender sender(h);
    // At 80 characters a packet this would take 13 data packets, so the cancel at the second comes
    // well before the end.
    Bytes file(1000, 'a');
    EXPECT_TRUE(sender.Send("fw.ylos", file));
    EXPECT_TRUE(sender.cancelled) << "the second data acknowledgement carries X";
    // The discarded file stays in the list and is marked as incomplete.
    ASSERT_EQ(h.module->Files().size(), 1u);
    EXPECT_FALSE(h.module->Files()[0].complete);
    EXPECT_FALSE(h.module->InFileTransfer());
}

// ------------------------------------------------------------------ image and spec

TEST(SimImage, RoundTripAndRejections)
{
    Bytes image = Image("4.5.6");
    YlosImage parsed;
    std::string error;
    ASSERT_TRUE(ParseYlosImage(image, &parsed, &error)) << error;
    EXPECT_EQ(parsed.version, "4.5.6");
    EXPECT_EQ(parsed.payload.size(), 5000u);

    // One byte short, so the content no longer matches the size that the image was built with.
    Bytes truncated(image.begin(), image.end() - 1);
    Bytes badMagic = image;
    badMagic[0] = 'X';
    for (const Bytes& bad : {truncated, badMagic, Bytes{}})
        EXPECT_FALSE(ParseYlosImage(bad, &parsed, &error));
}

TEST(SimSpec, ParsesKeysEscapesAndRejectsMistakes)
{
    ModuleSpec spec;
    std::string error;
    // The doubled backslash is one in the specification, where it makes the following comma part
    // of the name instead of the end of the value.
    ASSERT_TRUE(ParseModuleSpec("type=VARK,name=A\\, B,serial=9,proto=1,nack=PGID:UNSUPCMD,status=264:2,kmaxlx=5000",
                                &spec, &error))
        << error;
    EXPECT_EQ(spec.type, "VARK");
    EXPECT_EQ(spec.name, "A, B");
    EXPECT_EQ(spec.protocol, 1u);
    EXPECT_EQ(spec.nack.at(SimPktType("PGID")), "UNSUPCMD");
    EXPECT_EQ(spec.status.at(264), 2u);
    EXPECT_EQ(spec.kermit.maxlx, 5000u);
    // Each entry breaks one rule: an unknown key, a protocol that is no number, a reason shorter
    // than eight characters, an unknown fault, a serial number with path characters and a check
    // type above 3.
    for (const char* bad : {"colour=red", "proto=x", "nack=PGID:SHORT", "verify=maybe", "serial=../x", "kbct=4"})
        EXPECT_FALSE(ParseModuleSpec(bad, &spec, &error)) << bad;
}

} // namespace
