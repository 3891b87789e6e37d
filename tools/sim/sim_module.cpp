/*
 * Simulates one module on a clock that the caller passes in as nowMs. Feed turns request bytes
 * into events, the handlers read or change mParams, and Answer queues the reply in mOutput with a
 * due time for TakeOutput. An EDTM request hands the byte stream to a Kermit receiver until the
 * transfer ends. Tick moves the timers for DHCP, verification and commit. Unplug and reboot
 * requests are held until the output queue is empty, so the caller must drain it before polling
 * them, then use PowerDown and PowerUp around the absence.
 */
#include "sim_module.h"

#include "crc32.h"
#include "number_text.h"
#include "ylos_image.h"

#include <algorithm>
#include <cstdio>
#include <utility>

// Both LANs fill the same structure, so the network code runs unchanged on either. The ids are not
// consecutive (48 is followed by 46, and 60 by 53), so they cannot be computed from a base.
const SimLanIds kControlLan = {257, 258, 259, 260, 261, 262, 263, 265, 266, 267, 269, 270};
const SimLanIds kMediaLan = {42, 43, 44, 45, 47, 48, 46, 49, 50, 51, 60, 53};

namespace {

const char kDefaultWebPassword[] = "kumquats";
const char kUploadPath[] = "/var/upload";
// Added on top of the answer delay, so that the reply to the reboot request can leave before the
// module goes away.
constexpr int64_t kRebootAfterAnswerMs = 300;

bool IsIpv4(const std::string& text)
{
    int parts = 0;
    size_t pos = 0;
    while (true) {
        size_t end = text.find('.', pos);
        std::string part = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        // The order matters: the length and digit tests come first, so std::stoi sees one to three
        // digits and cannot throw. "1.2.3." fails because its last part is empty, "1.2.3" because
        // it has three parts.
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(part) > 255)
            return false;
        ++parts;
        if (end == std::string::npos)
            break;
        pos = end + 1;
    }
    return parts == 4;
}

std::vector<uint8_t> Words(std::initializer_list<uint32_t> words)
{
    std::vector<uint8_t> out;
    for (uint32_t w : words)
        SimPutWord(out, w);
    return out;
}

// The text ends with a zero byte on the wire, so an empty text still takes one byte.
void AppendText(std::vector<uint8_t>& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

const std::map<std::string, uint32_t>& Aliases()
{
    using namespace SimParam;
    static const std::map<std::string, uint32_t> aliases = {
        {"name", kSystemName},
        {"fw", kFirmwareVersion},
        {"safeboot", kSafebootVersion},
        {"bootloader", kBootloaderVersion},
        {"serial", kSerialNumber},
        {"serialalt", kSerialNumberAlt},
        {"safebootmode", kSafebootMode},
        {"webauth", kWebAuth},
        {"password", kWebPassword},
        {"updatestate", kUpdateState},
        {"commitrequest", kCommitRequest},
        {"reboot", kReboot},
        {"factoryrevert", kFactoryRevert},
        {"verifystate", kVerifyState},
        {"commitstate", kCommitState},
        {"commitprogress", kCommitProgress},
        {"verifyfile", kVerifyFileName},
        {"lock", kUploadLock},
        {"location", kUploadLocation},
        {"busy1", kVarkBusy1},
        {"busy2", kVarkBusy2},
        {"mode", kControlLan.mode},
        {"staticaddress", kControlLan.staticAddress},
        {"staticmask", kControlLan.staticMask},
        {"staticgateway", kControlLan.staticGateway},
        {"address", kControlLan.address},
        {"mask", kControlLan.mask},
        {"gateway", kControlLan.gateway},
        {"mac", kControlLan.mac},
        {"dhcpaddress", kControlLan.dhcpAddress},
        {"applycount", kControlLan.applyCount},
        {"upnp", kControlLan.upnp},
        {"link", kControlLan.link},
        {"mediamode", kMediaLan.mode},
        {"mediastaticaddress", kMediaLan.staticAddress},
        {"mediastaticmask", kMediaLan.staticMask},
        {"mediastaticgateway", kMediaLan.staticGateway},
        {"mediaaddress", kMediaLan.address},
        {"mediamask", kMediaLan.mask},
        {"mediagateway", kMediaLan.gateway},
        {"mediamac", kMediaLan.mac},
        {"mediadhcpaddress", kMediaLan.dhcpAddress},
        {"mediaapplycount", kMediaLan.applyCount},
        {"mediaupnp", kMediaLan.upnp},
        {"medialink", kMediaLan.link},
    };
    return aliases;
}

} // namespace

std::string SimParamName(uint32_t id)
{
    // A linear search in the reverse direction of the map; an id without an alias gives an empty
    // string.
    for (const auto& [name, aliasId] : Aliases())
        if (aliasId == id)
            return name;
    return {};
}

namespace {

bool ResolveId(const std::string& text, uint32_t* id)
{
    // Aliases go first, then decimal, hexadecimal or octal numbers. The id is stored before its
    // range is checked, so the caller may use it only when the result is true. "-1" wraps to
    // 2^64-1 and is refused.
    auto it = Aliases().find(text);
    if (it != Aliases().end()) {
        *id = it->second;
        return true;
    }
    unsigned long long value = 0;
    if (!ParseWholeNumber(text, &value))
        return false;
    *id = uint32_t(value);
    return value <= 0xFFFFFFFFull;
}

std::string Crc32Hex(const std::vector<uint8_t>& data)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08x", Crc32(data.data(), unsigned(data.size()), 0));
    return text;
}

} // namespace

// The noise seed depends on the index alone, which gives modules with different indexes different
// seeds: index 2 is seeded with 15839.
SimModule::SimModule(const ModuleSpec& spec, int index, Transcript* transcript)
    : mSpec(spec), mIndex(index), mTranscript(transcript), mNoise(uint32_t(index) * 7919u + 1u)
{
    BuildParameters();
}

void SimModule::Record(int64_t nowMs, const std::string& event, const JsonLine& fields)
{
    // The transcript is optional; with a null pointer nothing is recorded.
    if (mTranscript)
        mTranscript->Record(nowMs, mSpec.PortName(), event, fields);
}

// ---------------------------------------------------------------- parameters

void SimModule::AddText(uint32_t id, const std::string& value, bool writable)
{
    Param p;
    p.text = true;
    p.writable = writable;
    p.value = value;
    mParams[id] = p;
}

void SimModule::AddNumber(uint32_t id, uint32_t value, bool writable, bool readable)
{
    Param p;
    p.writable = writable;
    p.readable = readable;
    p.number = value;
    mParams[id] = p;
}

// The control LAN comes first, so position 0 means control and 1 means media wherever a lanIndex
// is counted along this list, including in mDhcpOfferAt. ApplyOptions refuses a change of type,
// which keeps the list the same for the module's lifetime.
std::vector<const SimLanIds*> SimModule::Lans() const
{
    if (mSpec.TwoLans())
        return {&kControlLan, &kMediaLan};
    return {&kControlLan};
}

void SimModule::AddLan(const SimLanIds& ids, int lanIndex)
{
    // Mode 2 uses the static settings and mode 1 the DHCP lease; see ApplyNetwork.
    AddNumber(ids.mode, 2, true);
    AddText(ids.staticAddress, "", true);
    AddText(ids.staticMask, "", true);
    AddText(ids.staticGateway, "", true);
    AddText(ids.address, "", false);
    AddText(ids.mask, "", false);
    AddText(ids.gateway, "", false);
    // The last three MAC bytes come from the CRC of the serial number, so they stay the same from
    // run to run. The second LAN adds 1 to the last byte without a carry: FF becomes 00.
    unsigned hash = Crc32(mSpec.serial.data(), unsigned(mSpec.serial.size()), 0);
    char mac[32];
    std::snprintf(mac, sizeof mac, "00:1B:C5:%02X:%02X:%02X", (hash >> 16) & 0xFF, (hash >> 8) & 0xFF,
                  (hash + unsigned(lanIndex)) & 0xFF);
    AddText(ids.mac, mac, false);
    AddText(ids.dhcpAddress, "", false);
    AddNumber(ids.applyCount, 0, true);
    AddNumber(ids.upnp, 1, true);
    AddNumber(ids.link, lanIndex == 0 ? mSpec.linkUp : mSpec.mediaLinkUp, false);
}

// Creates the parameter table. An id that is not added here is answered with status 1, and the
// flags given here decide which packet requests get status 2. Texts added empty, such as the
// system name, receive their values from FactoryReset at the end.
void SimModule::BuildParameters()
{
    using namespace SimParam;
    AddText(kSystemName, "", true);
    AddText(kFirmwareVersion, mSpec.firmware, false);
    AddText(kSafebootVersion, mSpec.safeboot, false);
    AddText(kBootloaderVersion, mSpec.bootloader, false);
    AddText(kSerialNumber, mSpec.serialAlternate ? "0" : mSpec.serial, false);
    AddText(kSerialNumberAlt, mSpec.serial, false);
    AddNumber(kSafebootMode, mSpec.safebootMode ? 1 : 0, false);
    AddNumber(kWebAuth, 1, true);
    AddText(kWebPassword, kDefaultWebPassword, true);
    mParams[kWebPassword].readable = false;
    // Not readable: this id, the commit request and the reboot request trigger an action when
    // written, and a read gets status 2.
    AddNumber(kFactoryRevert, 0, true, false);
    AddNumber(kUpdateState, 0, true);
    AddNumber(kVerifyState, SimState::kVerifyIdle, false);
    AddNumber(kCommitRequest, 0, true, false);
    AddNumber(kCommitState, SimState::kCommitIdle, false);
    AddNumber(kCommitProgress, 0, false);
    AddNumber(kReboot, 0, true, false);
    AddText(kVerifyFileName, "", true);
    AddNumber(kUploadLock, 0, true);
    AddText(kUploadLocation, mSpec.noUploadLocation ? "" : kUploadPath, false);
    // Other types do not have these two ids at all. The pair reads 2 and 2 when busy, 1 and 3 when
    // idle.
    if (mSpec.type == "VARK") {
        AddNumber(kVarkBusy1, mSpec.varkBusy ? 2 : 1, false);
        AddNumber(kVarkBusy2, mSpec.varkBusy ? 2 : 3, false);
    }
    int lanIndex = 0;
    for (const SimLanIds* lan : Lans())
        AddLan(*lan, lanIndex++);
    // Has to follow the additions, because AddText and AddNumber replace an entry completely and
    // would blank the defaults again.
    FactoryReset();
}

// Puts the name, web access and network settings back to their defaults. Values are assigned
// directly, so no "param" events are recorded. Firmware versions, uploaded files and the apply
// counters are left alone.
void SimModule::FactoryReset()
{
    using namespace SimParam;
    mParams[kSystemName].value = mSpec.name.empty() ? ModuleTypeDisplayName(mSpec.type) : mSpec.name;
    mParams[kWebAuth].number = 1;
    mParams[kWebPassword].value = kDefaultWebPassword;
    int lanIndex = 0;
    for (const SimLanIds* lan : Lans()) {
        std::string prefix = lanIndex == 0 ? "192.168.1." : "10.10.0.";
        std::string address = prefix + std::to_string(20 + mIndex);
        std::string mask = lanIndex == 0 ? "255.255.255.0" : "255.255.0.0";
        mParams[lan->mode].number = 2;
        // The static setting and the address in use change together, so the default holds at once
        // without a write to the apply counter.
        mParams[lan->staticAddress].value = mParams[lan->address].value = address;
        mParams[lan->staticMask].value = mParams[lan->mask].value = mask;
        mParams[lan->staticGateway].value = mParams[lan->gateway].value = prefix + "1";
        mParams[lan->dhcpAddress].value.clear();
        mParams[lan->upnp].number = 1;
        // Cancels a lease that is still on its way; otherwise it would appear after the reset.
        mDhcpOfferAt[lanIndex] = -1;
        ++lanIndex;
    }
}

void SimModule::SetNumber(uint32_t id, uint32_t value, int64_t nowMs)
{
    Param& p = mParams[id];
    // Recording changes alone lets TickUpdate set the same progress on every tick without filling
    // the transcript. The lookup above creates a missing entry, so callers must pass an id that
    // exists.
    if (p.number == value)
        return;
    p.number = value;
    Record(nowMs, "param", JsonLine().Add("id", (long long)id).Add("value", std::to_string(value)));
}

void SimModule::SetText(uint32_t id, const std::string& value, int64_t nowMs)
{
    Param& p = mParams[id];
    if (p.value == value)
        return;
    p.value = value;
    Record(nowMs, "param", JsonLine().Add("id", (long long)id).Add("value", value));
}

// Checks texts written by packet; SetValue does not come through here. Addresses and masks must be
// dotted IPv4, a gateway may also be empty, and other texts are limited by length.
bool SimModule::ValidTextFor(uint32_t id, const std::string& text) const
{
    if (id == SimParam::kSystemName)
        return text.size() <= 255;
    for (const SimLanIds* lan : Lans()) {
        if (id == lan->staticAddress || id == lan->staticMask)
            return IsIpv4(text);
        if (id == lan->staticGateway)
            return text.empty() || IsIpv4(text);
    }
    return text.size() <= 1024;
}

// Copies the chosen settings to the addresses in use. Until this runs, a new mode or static
// address is merely stored.
void SimModule::ApplyNetwork(const SimLanIds& lan, int64_t nowMs)
{
    if (mParams[lan.mode].number == 1) {
        const std::string offer = mParams[lan.dhcpAddress].value;
        if (offer.empty())
            return; // no lease yet: the interface keeps what it has
        SetText(lan.address, offer, nowMs);
        SetText(lan.mask, "255.255.255.0", nowMs);
        SetText(lan.gateway, offer.substr(0, offer.rfind('.')) + ".1", nowMs);
        return;
    }
    SetText(lan.address, mParams[lan.staticAddress].value, nowMs);
    SetText(lan.mask, mParams[lan.staticMask].value, nowMs);
    SetText(lan.gateway, mParams[lan.staticGateway].value, nowMs);
}

// ---------------------------------------------------------------- packet link

void SimModule::Feed(const uint8_t* data, size_t count, int64_t nowMs)
{
    // Kept for HandleGet and the Kermit callbacks, which are not given a time of their own.
    mNowMs = nowMs;
    if (mKermit) {
        FeedKermit(data, count, nowMs);
        return;
    }
    std::vector<SimRxEvent> events;
    // Bytes go in one at a time because an EDTM request can end in the middle of a chunk. That
    // packet takes 16 bytes, so in a chunk of 20 the last 4 already belong to the Kermit receiver
    // and must not reach the framer.
    for (size_t i = 0; i < count; ++i) {
        mFramer.Feed(data + i, 1, nowMs, events);
        for (const SimRxEvent& e : events)
            HandleEvent(e, nowMs);
        // Without this the events of an earlier byte would be handled again for the next one.
        events.clear();
        if (mKermit) {
            FeedKermit(data + i + 1, count - i - 1, nowMs);
            return;
        }
    }
}

void SimModule::Tick(int64_t nowMs)
{
    mNowMs = nowMs;
    std::vector<SimRxEvent> events;
    mFramer.Tick(nowMs, events);
    for (const SimRxEvent& e : events)
        HandleEvent(e, nowMs);
    if (mKermit) {
        mKermit->Tick(nowMs);
        // The receiver can also stop on a clock step, with no byte arriving, so the end of a
        // transfer is checked here as well as in FeedKermit.
        if (mKermit->GetState() != KermitReceiver::State::eRunning)
            EndFileTransfer(nowMs);
    }
    TickUpdate(nowMs);
}

std::string SimModule::TakeOutput(int64_t nowMs)
{
    std::string out;
    // Stops at the first entry that is not due, which keeps answers in the order they were queued.
    // If the front is due at 1500 and the next at 1000, both wait until 1500.
    while (!mOutput.empty() && mOutput.front().first <= nowMs) {
        out += mOutput.front().second;
        mOutput.pop_front();
    }
    return out;
}

// Broken packets are recorded and refused with a reason. The reasons used here have eight
// characters, the one payload length the limits table lists for NACK.
void SimModule::HandleEvent(const SimRxEvent& event, int64_t nowMs)
{
    switch (event.kind) {
    case SimRxEvent::ePacket:
        HandleRequest(event.type, event.payload, nowMs);
        return;
    case SimRxEvent::eTooLong:
        Record(nowMs, "bad-request", JsonLine().Add("type", SimPktName(event.type)).Add("error", "payload too long"));
        return Nack("PYLLLONG", nowMs);
    case SimRxEvent::eTooShort:
        Record(nowMs, "bad-request", JsonLine().Add("type", SimPktName(event.type)).Add("error", "payload too short"));
        return Nack("PYLLSHRT", nowMs);
    case SimRxEvent::eBadCrc:
        Record(nowMs, "bad-request", JsonLine().Add("type", SimPktName(event.type)).Add("error", "invalid CRC"));
        return Nack("INVLDCRC", nowMs);
    case SimRxEvent::eTimedOut:
        Record(nowMs, "bad-request", JsonLine().Add("type", SimPktName(event.type)).Add("error", "incomplete"));
        return Nack("TIMEDOUT", nowMs);
    }
}

void SimModule::Answer(uint32_t type, const std::vector<uint8_t>& payload, int64_t nowMs)
{
    // A silent module drops the answer before it is recorded, so the transcript shows the request
    // without a reply.
    if (mSpec.silent)
        return;
    std::string bytes;
    for (unsigned i = 0; i < mSpec.noiseBytes; ++i)
        bytes += char(0x80 | (mNoise() & 0x7F)); // never part of a packet type
    std::vector<uint8_t> wire = SimFramePacket(type, payload);
    bytes.append(wire.begin(), wire.end());
    JsonLine fields;
    fields.Add("type", SimPktName(type)).Add("payload", HexBytes(payload.data(), payload.size(), 64));
    Record(nowMs, "answer", fields);
    // The delays add up: an answer made at 1000 with a general delay of 200 and 300 for its
    // parameter is due at 1500. The transcript entry above bears the time it was made.
    mOutput.emplace_back(nowMs + mSpec.answerDelayMs + LateBy(type, payload), bytes);
    // The flag is set while a write is processed and used up by the answer to that write. This
    // answer is already queued, so it still goes out; later ones are dropped. Clearing muteAt
    // makes the fault happen once, while silent stays set until the options change it.
    if (!std::exchange(mMuteAfterAnswer, false))
        return;
    mSpec.silent = true;
    mSpec.muteAt.clear();
    Record(nowMs, "fault", JsonLine().Add("silent", "1"));
}

// Extra delay of a parameter answer (its first word names the parameter); 0 for other answers.
int SimModule::LateBy(uint32_t type, const std::vector<uint8_t>& payload) const
{
    const std::string name = SimPktName(type);
    // Reads and writes share these answer types, so a late parameter is late for both. The size
    // test matters because SimGetWord returns 0 for a short payload, which could match an entry
    // for id 0.
    if (payload.size() < 4 || (name != "PIDC" && name != "PSTC" && name != "P32C"))
        return 0;
    const auto late = mSpec.lateAnswer.find(SimGetWord(payload, 0));
    return late == mSpec.lateAnswer.end() ? 0 : late->second;
}

void SimModule::Nack(const std::string& reason, int64_t nowMs)
{
    Answer(SimPktType("NACK"), std::vector<uint8_t>(reason.begin(), reason.end()), nowMs);
}

// Records the request, applies the silence and NACK faults, then dispatches by type. A request
// refused by a fault changes nothing, as its handler is not reached.
void SimModule::HandleRequest(uint32_t type, const std::vector<uint8_t>& payload, int64_t nowMs)
{
    JsonLine fields;
    fields.Add("type", SimPktName(type));
    if (payload.size() >= 4)
        fields.Add("id", (long long)SimGetWord(payload, 0));
    fields.Add("payload", HexBytes(payload.data(), payload.size(), 64));
    Record(nowMs, "request", fields);
    if (mSpec.silent)
        return;
    auto nack = mSpec.nack.find(type);
    if (nack != mSpec.nack.end())
        return Nack(nack->second, nowMs);

    const std::string name = SimPktName(type);
    if (name == "HWDY")
        return Answer(SimPktType("HIYA"), Words({mSpec.protocol}), nowMs);
    if (name == "HURU") {
        // Below protocol 2 the module refuses to tell its type, although it still answers HWDY and
        // YUHU.
        if (mSpec.protocol < 2)
            return Nack("UNSUPCMD", nowMs);
        return Answer(SimPktType("IAMA"), std::vector<uint8_t>(mSpec.type.begin(), mSpec.type.end()), nowMs);
    }
    if (name == "YUHU")
        return Answer(SimPktType("2U2!"), {}, nowMs);
    if (name == "PGID" || name == "PGST" || name == "PG32")
        return HandleGet(type, SimGetWord(payload, 0));
    if (name == "PSID" || name == "PSST" || name == "PS32")
        return HandleSet(type, payload, nowMs);
    if (name == "EDTM") {
        // The answer has to be queued before the receiver starts. Kermit output uses the same
        // queue, so it waits behind this answer even when answers are delayed.
        Answer(SimPktType("DTMI"), Words({0}), nowMs);
        return StartFileTransfer(nowMs);
    }
    // The framer accepts answer types too, so a HIYA sent to the module, for example, ends up
    // here.
    Nack("UNSUPCMD", nowMs);
}

// Answers begin with the id and a status: 0 for success, 1 for an unknown id, 2 for a parameter
// that cannot be read this way. P32C then has the number, PSTC the text, and PIDC a word telling
// number (0) from text (1) before the value.
void SimModule::HandleGet(uint32_t type, uint32_t id)
{
    const std::string name = SimPktName(type);
    const uint32_t answerType = SimPktType(name == "PG32" ? "P32C" : name == "PGST" ? "PSTC" : "PIDC");
    auto fail = [&](uint32_t status) {
        std::vector<uint8_t> payload = Words({id, status});
        // The extra zero word brings a failed PIDC or P32C to 12 bytes, the least its type allows;
        // PSTC is complete with 8.
        if (name != "PGST")
            SimPutWord(payload, 0);
        Answer(answerType, payload, mNowMs);
    };
    auto fault = mSpec.status.find(id);
    // The fault is looked up first, so it also works for an id that the module does not have.
    if (fault != mSpec.status.end())
        return fail(fault->second);
    auto it = mParams.find(id);
    if (it == mParams.end())
        return fail(1);
    const Param& p = it->second;
    if (!p.readable || (p.text && name == "PG32") || (!p.text && name == "PGST"))
        return fail(2);
    std::vector<uint8_t> payload = Words({id, 0});
    if (name == "PG32") {
        SimPutWord(payload, p.number);
    } else if (name == "PGST") {
        AppendText(payload, p.value);
    } else if (p.text) {
        // Reading the text "2.1.0" through PGID gives 18 bytes: three words, five characters and
        // the closing zero.
        SimPutWord(payload, 1);
        AppendText(payload, p.value);
    } else {
        SimPutWord(payload, 0);
        SimPutWord(payload, p.number);
    }
    Answer(answerType, payload, mNowMs);
}

// Writes a parameter and answers with the value now stored, not the one sent. They can differ: a
// text is cut at its first zero byte, and the commit, reboot and factory requests do not store
// their number.
void SimModule::HandleSet(uint32_t type, const std::vector<uint8_t>& payload, int64_t nowMs)
{
    const std::string name = SimPktName(type);
    const uint32_t answerType = SimPktType(name == "PS32" ? "P32C" : name == "PSST" ? "PSTC" : "PIDC");
    const uint32_t id = SimGetWord(payload, 0);
    // The limits of the three set types guarantee at least the four id bytes, so this start
    // position is within the payload.
    std::vector<uint8_t> value(payload.begin() + 4, payload.end());

    uint32_t status = 0;
    auto fault = mSpec.status.find(id);
    auto it = mParams.find(id);
    if (fault != mSpec.status.end())
        status = fault->second;
    else if (it == mParams.end())
        status = 1;
    else if (!it->second.writable || (name == "PS32" && it->second.text) || (name == "PSST" && !it->second.text))
        status = 2;
    else
        status = WriteParam(id, it->second, value, nowMs);

    std::vector<uint8_t> answer = Words({id, status});
    if (answerType == SimPktType("P32C")) {
        // With status 0 the id was found, so the iterator may be used. On failure it may be the
        // end of the map and must not be touched.
        SimPutWord(answer, status == 0 ? it->second.number : 0);
    } else if (status != 0) {
        if (answerType == SimPktType("PIDC"))
            SimPutWord(answer, 0);
    } else if (it->second.text) {
        if (answerType == SimPktType("PIDC"))
            SimPutWord(answer, 1);
        AppendText(answer, it->second.value);
    } else {
        SimPutWord(answer, 0);
        SimPutWord(answer, it->second.number);
    }
    Answer(answerType, answer, nowMs);
}

uint32_t SimModule::WriteParam(uint32_t id, Param& param, const std::vector<uint8_t>& value, int64_t nowMs)
{
    if (param.text) {
        // Reads up to the first zero byte, or to the end if there is none.
        std::string text(value.begin(), std::find(value.begin(), value.end(), uint8_t(0)));
        if (!ValidTextFor(id, text))
            return 2;
        SetText(id, text, nowMs);
        return 0;
    }
    if (value.size() != 4)
        return 2;
    // The old number is passed by value before anything is stored, because the apply counters
    // compare it with the new one.
    return AfterNumberWrite(id, param.number, SimGetWord(value, 0), nowMs);
}

// Stores a number and starts whatever the write triggers. The result is the status for the answer:
// 0 when accepted, 2 when the value is refused.
uint32_t SimModule::AfterNumberWrite(uint32_t id, uint32_t oldValue, uint32_t value, int64_t nowMs)
{
    using namespace SimParam;
    int lanIndex = 0;
    for (const SimLanIds* lan : Lans()) {
        if (id == lan->mode) {
            if (value != 1 && value != 2)
                return 2;
            SetNumber(id, value, nowMs);
            // A mode write drops the old lease, even when the mode stays the same, so DHCP begins
            // again. The address in use stays until the apply counter is raised.
            SetText(lan->dhcpAddress, "", nowMs);
            bool link = mParams[lan->link].number != 0;
            // With the default delay, a switch to DHCP at 10000 gets its offer at 13000. Static
            // mode, a missing link or dhcpOffer=false leaves -1, meaning no offer is pending.
            mDhcpOfferAt[lanIndex] = (value == 1 && mSpec.dhcpOffer && link) ? nowMs + mSpec.dhcpDelayMs : -1;
            return 0;
        }
        if (id == lan->applyCount) {
            SetNumber(id, value, nowMs);
            // Only an increase applies the settings: 0 to 1 does, while writing 1 again or going
            // back to 0 just stores the number.
            if (value > oldValue)
                ApplyNetwork(*lan, nowMs);
            return 0;
        }
        ++lanIndex;
    }
    switch (id) {
    case kFactoryRevert:
        if (value != 2)
            return 2;
        Record(nowMs, "factory-reset");
        FactoryReset();
        return 0;
    case kUpdateState:
        SetNumber(id, value, nowMs);
        // Writing 3 starts verification; other values are simply stored. The name of the file to
        // check is read when verification finishes, not here.
        if (value == 3) {
            if (mSpec.unplugAt == "verification")
                mUnplugAt = nowMs + mSpec.answerDelayMs;
            mMuteAfterAnswer = mSpec.muteAt == "verification";
            SetNumber(kVerifyState, SimState::kVerifying, nowMs);
            // With -1 the finish is not scheduled, so the state stays at verifying.
            mVerifyDoneAt = mSpec.verify == "stuck" ? -1 : nowMs + mSpec.verifyMs;
        }
        return 0;
    case kCommitRequest:
        // A commit needs a finished, successful verification. PowerUp sets the state back to idle,
        // so an image must be verified again after an absence.
        if (value != 1 || mParams[kVerifyState].number != SimState::kVerified)
            return 2;
        SetNumber(kCommitProgress, 0, nowMs);
        if (mSpec.unplugAt == "commit")
            mUnplugAt = nowMs + mSpec.answerDelayMs;
        mMuteAfterAnswer = mSpec.muteAt == "commit";
        // The request is accepted with status 0 but the commit does not begin, so state and
        // progress stay as they are.
        if (mSpec.commit == "stuck0")
            return 0;
        SetNumber(kCommitState, SimState::kCommitting, nowMs);
        // TickUpdate derives the progress from this start time and ends the commit.
        mCommitStartedAt = nowMs;
        return 0;
    case kReboot:
        // A request at 5000 with an answer delay of 200 is due at 5500. TakeRebootRequest may
        // still hold it back for queued output.
        if (value != 0)
            mRebootAt = nowMs + mSpec.answerDelayMs + kRebootAfterAnswerMs; // after the answer went out
        return 0;
    default:
        SetNumber(id, value, nowMs);
        return 0;
    }
}

// ---------------------------------------------------------------- firmware update

void SimModule::StartFileTransfer(int64_t nowMs)
{
    Record(nowMs, "kermit", JsonLine().Add("text", "file reception started"));
    mKermitBytes = 0;
    // Leaves the framer in its search state, so its timeout cannot fire while the bytes go to
    // Kermit.
    mFramer.Reset();
    // The callbacks capture this object and read mNowMs, which Feed and Tick set before they call
    // the receiver. Kermit bytes are queued directly, without the noise and delays of Answer, but
    // silence holds them back too.
    mKermit = std::make_unique<KermitReceiver>(
        mSpec.kermit,
        [this](const std::string& bytes) {
            if (!mSpec.silent)
                mOutput.emplace_back(mNowMs, bytes);
        },
        [this](const std::string& text) { Record(mNowMs, "kermit", JsonLine().Add("text", text)); });
}

void SimModule::FeedKermit(const uint8_t* data, size_t count, int64_t nowMs)
{
    for (size_t i = 0; i < count; ++i) {
        // The transfer ended on an earlier byte of this chunk, so the rest is packet data again
        // and returns to Feed. The two functions call each other with a shrinking remainder.
        if (!mKermit) {
            Feed(data + i, count - i, nowMs);
            return;
        }
        mKermit->Feed(data + i, 1, nowMs);
        // Pulled out in the middle of the transfer, once some data has arrived.
        if (++mKermitBytes == 4096 && mSpec.unplugAt == "transfer")
            mUnplugAt = nowMs;
        // The receiver is destroyed here, after its own Feed has returned, and not from within one
        // of its callbacks.
        if (mKermit->GetState() != KermitReceiver::State::eRunning)
            EndFileTransfer(nowMs);
    }
}

// Keeps the received files for verification and returns the stream to the packet framer.
// Incomplete files are stored with their flag, and FinishVerification passes over them.
void SimModule::EndFileTransfer(int64_t nowMs)
{
    for (const KermitReceivedFile& f : mKermit->Files()) {
        JsonLine fields;
        fields.Add("name", f.name).Add("size", (long long)f.data.size()).Add("crc32", Crc32Hex(f.data));
        fields.Add("complete", f.complete ? 1 : 0);
        Record(nowMs, "file", fields);
        mFiles.push_back(f);
    }
    // State and error text are read before the reset below destroys the receiver.
    bool ok = mKermit->GetState() == KermitReceiver::State::eDone;
    Record(nowMs, "kermit",
           JsonLine().Add("text", ok ? "file reception ended" : "file reception failed: " + mKermit->Error()));
    mKermit.reset();
    mFramer.Reset();
}

void SimModule::TickUpdate(int64_t nowMs)
{
    using namespace SimParam;
    int lanIndex = 0;
    for (const SimLanIds* lan : Lans()) {
        // A time of -1 means that nothing is pending. Clearing it first makes the offer appear
        // once.
        if (mDhcpOfferAt[lanIndex] >= 0 && nowMs >= mDhcpOfferAt[lanIndex]) {
            mDhcpOfferAt[lanIndex] = -1;
            std::string prefix = lanIndex == 0 ? "192.168.50." : "10.20.0.";
            SetText(lan->dhcpAddress, prefix + std::to_string(100 + mIndex), nowMs);
        }
        ++lanIndex;
    }
    if (mVerifyDoneAt >= 0 && nowMs >= mVerifyDoneAt) {
        mVerifyDoneAt = -1;
        FinishVerification(nowMs);
    }
    if (mCommitStartedAt >= 0) {
        int64_t elapsed = nowMs - mCommitStartedAt;
        // 500 ms into a commit of 2000 ms gives 25. The divisor is at least 1, so a commit time of
        // 0 does not divide by zero, and the result stops at 100.
        uint32_t progress = uint32_t(std::min<int64_t>(100, elapsed * 100 / std::max(1, mSpec.commitMs)));
        // Held at 50, the progress cannot reach 100, so the state stays at committing until power
        // goes or another commit starts.
        if (mSpec.commit == "stuck1")
            progress = std::min<uint32_t>(progress, 50);
        // A module that reports nonsense while it commits: the largest value the parameter holds.
        SetNumber(kCommitProgress, mSpec.commit == "huge" && progress < 100 ? UINT32_MAX : progress, nowMs);
        // Tested before the success branch, so the fault also wins when one late tick jumps from
        // below 50 straight to 100.
        if (mSpec.commit == "fail" && progress >= 50) {
            SetNumber(kCommitState, SimState::kCommitFailed, nowMs);
            mCommitStartedAt = -1;
        } else if (progress >= 100) {
            SetNumber(kCommitState, SimState::kCommitted, nowMs);
            SetNumber(kUpdateState, 6, nowMs);
            // The new version is just noted here. The firmware parameter keeps the old one until
            // PowerUp.
            mCommittedVersion = mVerifiedVersion;
            mCommitStartedAt = -1;
        }
    }
}

void SimModule::FinishVerification(int64_t nowMs)
{
    const std::string& name = mParams[SimParam::kVerifyFileName].value;
    // Searching from the back picks the latest complete upload when a name was sent more than
    // once.
    auto file = std::find_if(mFiles.rbegin(), mFiles.rend(),
                             [&](const KermitReceivedFile& f) { return f.complete && f.name == name; });
    std::string why;
    YlosImage image;
    if (file == mFiles.rend())
        why = "no complete upload named '" + name + "'";
    else if (!ParseYlosImage(file->data, &image, &why))
        why = "invalid image: " + why;
    else if (mSpec.verify == "fail")
        why = "verification fault";
    // An empty reason means success. The configured fault is tested last, so a missing or invalid
    // file is reported as such even with verify=fail.
    if (!why.empty()) {
        Record(nowMs, "verify", JsonLine().Add("result", "failed").Add("reason", why));
        SetNumber(SimParam::kVerifyState, SimState::kVerifyFailed, nowMs);
        return;
    }
    // Taken from the image itself; a later commit installs this version, whatever the file was
    // called.
    mVerifiedVersion = image.version;
    Record(nowMs, "verify", JsonLine().Add("result", "verified").Add("version", image.version));
    SetNumber(SimParam::kVerifyState, SimState::kVerified, nowMs);
}

bool SimModule::TakeUnplugRequest(int64_t nowMs, int* backMs)
{
    // The answer that started the phase goes out first.
    if (mUnplugAt < 0 || nowMs < mUnplugAt || !mOutput.empty())
        return false;
    mUnplugAt = -1;
    *backMs = mSpec.unplugForMs;
    // Makes the fault happen once; the pending time and the option are both cleared.
    mSpec.unplugAt.clear();
    return true;
}

bool SimModule::TakeUnplugAtReboot(int* backMs)
{
    // Has no time check: the caller asks at the moment of the reboot, and a true result replaces
    // the usual absence with backMs.
    if (mSpec.unplugAt != "reboot")
        return false;
    *backMs = mSpec.unplugForMs;
    mSpec.unplugAt.clear();
    return true;
}

bool SimModule::TakeRebootRequest(int64_t nowMs)
{
    // A late answer still in the queue postpones the reboot, so it is not lost in PowerDown.
    if (mRebootAt < 0 || nowMs < mRebootAt || !mOutput.empty())
        return false;
    mRebootAt = -1;
    Record(nowMs, "reboot");
    return true;
}

// Drops what a module loses with its power: half-received packets, queued answers and running
// timers. Parameters, stored files and a committed version remain for PowerUp. A transfer cut off
// here adds no file, and an unfinished commit leaves the old firmware in place.
void SimModule::PowerDown()
{
    mUnplugAt = -1;
    mFramer.Reset();
    mKermit.reset();
    mOutput.clear();
    mVerifyDoneAt = -1;
    mCommitStartedAt = -1;
    mRebootAt = -1;
    mDhcpOfferAt[0] = mDhcpOfferAt[1] = -1;
}

void SimModule::PowerUp(int64_t nowMs, bool afterReboot)
{
    using namespace SimParam;
    mNowMs = nowMs;
    // A finished commit takes effect at the next start, whether that follows a reboot or an
    // unplugging.
    if (!mCommittedVersion.empty()) {
        mSpec.firmware = mCommittedVersion;
        SetText(kFirmwareVersion, mCommittedVersion, nowMs);
        mCommittedVersion.clear();
    }
    // After an unplugging the update state and the upload lock keep their values; a reboot clears
    // them. Verification and commit return to idle in both cases.
    if (afterReboot) {
        SetNumber(kUpdateState, 0, nowMs);
        SetNumber(kUploadLock, 0, nowMs);
    }
    SetNumber(kVerifyState, SimState::kVerifyIdle, nowMs);
    SetNumber(kCommitState, SimState::kCommitIdle, nowMs);
    SetNumber(kCommitProgress, 0, nowMs);
    SetText(kVerifyFileName, "", nowMs);
    mVerifiedVersion.clear();
}

// ---------------------------------------------------------------- control

bool SimModule::ApplyOptions(const std::string& options, std::string* error)
{
    using namespace SimParam;
    // Options are parsed into a copy, so an error in the middle of the text leaves the running
    // module as it was.
    ModuleSpec updated = mSpec;
    if (!ParseModuleSpec(options, &updated, error))
        return false;
    // The serial number determines the MAC addresses and the type decides which parameters exist.
    // Both are worked out in the constructor and not again.
    if (updated.serial != mSpec.serial || updated.type != mSpec.type) {
        *error = "serial and type cannot change while running";
        return false;
    }
    mSpec = updated;
    // The test prevents mParams[] from creating the busy ids on a type that lacks them; the media
    // link below is guarded for the same reason.
    if (mSpec.type == "VARK") {
        mParams[kVarkBusy1].number = mSpec.varkBusy ? 2 : 1;
        mParams[kVarkBusy2].number = mSpec.varkBusy ? 2 : 3;
    }
    // These values are copied without "param" events. A changed name is not among them: it shows
    // after the next factory reset.
    mParams[kUploadLocation].value = mSpec.noUploadLocation ? "" : kUploadPath;
    mParams[kSerialNumber].value = mSpec.serialAlternate ? "0" : mSpec.serial;
    mParams[kSafebootMode].number = mSpec.safebootMode ? 1 : 0;
    mParams[kControlLan.link].number = mSpec.linkUp ? 1 : 0;
    if (mSpec.TwoLans())
        mParams[kMediaLan.link].number = mSpec.mediaLinkUp ? 1 : 0;
    return true;
}

// Sets a value directly, even for a parameter that packets cannot write. It skips ValidTextFor and
// AfterNumberWrite, so setting "updatestate" to 3 starts no verification and raising "applycount"
// applies no addresses.
bool SimModule::SetValue(const std::string& idText, const std::string& value, int64_t nowMs, std::string* error)
{
    uint32_t id = 0;
    if (!ResolveId(idText, &id) || mParams.find(id) == mParams.end()) {
        *error = "unknown parameter '" + idText + "'";
        return false;
    }
    if (mParams[id].text) {
        SetText(id, value, nowMs);
        return true;
    }
    unsigned long long number = 0;
    // The limit also refuses negative input, since "-1" is parsed as 2^64-1.
    if (!ParseWholeNumber(value, &number) || number > 0xFFFFFFFFull) {
        *error = "parameter '" + idText + "' takes a number";
        return false;
    }
    SetNumber(id, uint32_t(number), nowMs);
    return true;
}

// Ignores the readable flag, so parameters that packets can only write are returned too. Numbers
// come back in decimal, and an unknown id gives false with value unchanged.
bool SimModule::GetValue(const std::string& idText, std::string* value) const
{
    uint32_t id = 0;
    if (!ResolveId(idText, &id))
        return false;
    auto it = mParams.find(id);
    if (it == mParams.end())
        return false;
    *value = it->second.text ? it->second.value : std::to_string(it->second.number);
    return true;
}
