/*
 * Converts between packets and wire bytes for the module end of the link. ModuleFramer slides over
 * incoming bytes until four of them form a known type, then collects the length, payload and CRC
 * that the type's limits call for and reports one event per packet or error. SimFramePacket does
 * the reverse for answers. Both compute the CRC over the same eight header bytes plus payload, so
 * a change to one must be made in the other.
 */
#include "sim_framing.h"

#include "crc32.h"

#include <map>

namespace {

// The upper limits are 16384 bytes of value plus the words in front of it: PSID has an id (16388),
// PSTC an id and a status (16392), PIDC one word more (16396).
const std::map<uint32_t, SimPktLimits>& LimitsTable()
{
    static const std::map<uint32_t, SimPktLimits> table = {
        {SimPktType("HWDY"), {4, 4}},     {SimPktType("HIYA"), {4, 4}},      {SimPktType("HURU"), {0, 0}},
        {SimPktType("IAMA"), {1, 16384}}, {SimPktType("YUHU"), {0, 0}},      {SimPktType("2U2!"), {0, 0}},
        {SimPktType("PGID"), {4, 4}},     {SimPktType("PSID"), {4, 16388}},  {SimPktType("PGNM"), {1, 16384}},
        {SimPktType("PSNM"), {1, 16384}}, {SimPktType("PIDC"), {12, 16396}}, {SimPktType("PGST"), {4, 4}},
        {SimPktType("PSST"), {4, 16388}}, {SimPktType("PSTC"), {8, 16392}},  {SimPktType("PG32"), {4, 4}},
        {SimPktType("PS32"), {8, 8}},     {SimPktType("P32C"), {12, 12}},    {SimPktType("EDTM"), {4, 4}},
        {SimPktType("DTMI"), {4, 4}},     {SimPktType("NACK"), {8, 8}},
    };
    return table;
}

} // namespace

// "HWDY" becomes 0x59445748. The uint8_t casts keep a char above 0x7F from spreading sign bits
// over the other bytes.
uint32_t SimPktType(const char* c)
{
    return uint32_t(uint8_t(c[0])) | uint32_t(uint8_t(c[1])) << 8 | uint32_t(uint8_t(c[2])) << 16 |
           uint32_t(uint8_t(c[3])) << 24;
}

std::string SimPktName(uint32_t type)
{
    std::string name(4, ' ');
    for (int i = 0; i < 4; ++i) {
        char c = char((type >> (8 * i)) & 0xFF);
        name[size_t(i)] = (c >= 32 && c < 127) ? c : '?';
    }
    return name;
}

bool SimFindPktLimits(uint32_t type, SimPktLimits* limits)
{
    auto it = LimitsTable().find(type);
    if (it == LimitsTable().end())
        return false;
    *limits = it->second;
    return true;
}

void SimPutWord(std::vector<uint8_t>& out, uint32_t word)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(word >> shift));
}

uint32_t SimGetWord(const std::vector<uint8_t>& payload, size_t offset)
{
    if (payload.size() < offset + 4)
        return 0;
    return uint32_t(payload[offset]) << 24 | uint32_t(payload[offset + 1]) << 16 | uint32_t(payload[offset + 2]) << 8 |
           uint32_t(payload[offset + 3]);
}

std::vector<uint8_t> SimFramePacket(uint32_t type, const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> wire;
    wire.reserve(payload.size() + 12);
    for (int i = 0; i < 4; ++i)
        wire.push_back(uint8_t(type >> (8 * i)));
    SimPutWord(wire, uint32_t(payload.size()));
    uint32_t crc = Crc32(wire.data(), 8, 0);
    crc = Crc32(payload.data(), unsigned(payload.size()), crc);
    // The length word was needed for the CRC even when it is zero; it is cut off only now. An
    // empty packet is thus 8 bytes long, one with a 4-byte payload 16.
    if (payload.empty())
        wire.resize(4); // no length field without payload
    else
        wire.insert(wire.end(), payload.begin(), payload.end());
    SimPutWord(wire, crc);
    return wire;
}

void ModuleFramer::Reset()
{
    mState = eSearch;
    mWindow = 0;
    mWindowFill = 0;
    mField.clear();
    mPayload.clear();
}

void ModuleFramer::Feed(const uint8_t* data, size_t count, int64_t nowMs, std::vector<SimRxEvent>& events)
{
    for (size_t i = 0; i < count; ++i)
        FeedByte(data[i], events);
    if (count > 0)
        mLastByteMs = nowMs;
}

void ModuleFramer::Tick(int64_t nowMs, std::vector<SimRxEvent>& events)
{
    // A partly received type does not time out, since the search state holds no packet yet.
    if (mState == eSearch || nowMs - mLastByteMs < kByteGapMs)
        return;
    events.push_back({SimRxEvent::eTimedOut, mType, {}});
    Reset();
}

void ModuleFramer::FeedByte(uint8_t byte, std::vector<SimRxEvent>& events)
{
    switch (mState) {
    case eSearch:
        // The newest byte enters at the top, so after four bytes the first is lowest, as in
        // SimPktType. Noise is skipped one byte at a time.
        mWindow = (mWindow >> 8) | uint32_t(byte) << 24;
        if (mWindowFill < 4)
            ++mWindowFill;
        if (mWindowFill == 4 && SimFindPktLimits(mWindow, &mLimits)) {
            mType = mWindow;
            mWindow = 0;
            mWindowFill = 0;
            StartBody(events);
        }
        return;
    case eLength:
        mField.push_back(byte);
        if (mField.size() < 4)
            return;
        mLength = SimGetWord(mField, 0);
        mField.clear();
        // Checked before any payload is stored. After a refusal the bytes that follow are searched
        // for a new type. An accepted length is at least 1 here, which the equality test in
        // ePayload relies on.
        if (mLength > mLimits.maxPayloadLen || mLength < mLimits.minPayloadLen) {
            events.push_back(
                {mLength > mLimits.maxPayloadLen ? SimRxEvent::eTooLong : SimRxEvent::eTooShort, mType, {}});
            Reset();
            return;
        }
        mState = ePayload;
        return;
    case ePayload:
        mPayload.push_back(byte);
        if (mPayload.size() == mLength)
            mState = eCrc;
        return;
    case eCrc:
        mField.push_back(byte);
        if (mField.size() == 4)
            Finish(events);
        return;
    }
}

void ModuleFramer::StartBody(std::vector<SimRxEvent>& events)
{
    (void)events;
    mField.clear();
    mPayload.clear();
    mLength = 0;
    mState = mLimits.minPayloadLen == 0 ? eCrc : eLength;
}

void ModuleFramer::Finish(std::vector<SimRxEvent>& events)
{
    std::vector<uint8_t> header;
    for (int i = 0; i < 4; ++i)
        header.push_back(uint8_t(mType >> (8 * i)));
    SimPutWord(header, mLength);
    uint32_t crc = Crc32(header.data(), 8, 0);
    crc = Crc32(mPayload.data(), unsigned(mPayload.size()), crc);
    bool intact = crc == SimGetWord(mField, 0);
    // A payload with a wrong CRC is dropped; the event then carries just the type.
    events.push_back(
        {intact ? SimRxEvent::ePacket : SimRxEvent::eBadCrc, mType, intact ? mPayload : std::vector<uint8_t>{}});
    Reset();
}
