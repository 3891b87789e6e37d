#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Module side of the binary packet link: recognises request packets in the byte stream coming
// from the program and frames answer packets. Wire format: four type characters, a big-endian
// payload length (only when the payload is not empty), the payload, and a big-endian CRC-32 over
// type, length (four zero bytes when absent) and payload.

// Packet type word from four characters, first character in the lowest byte.
uint32_t SimPktType(const char* fourChars);
std::string SimPktName(uint32_t type);

struct SimPktLimits {
    uint32_t minPayloadLen; // 0: the type has no length field and no payload
    uint32_t maxPayloadLen;
};

// Limits of a known packet type; false for a word that is not a packet type.
bool SimFindPktLimits(uint32_t type, SimPktLimits* limits);

// Complete wire bytes of one packet.
std::vector<uint8_t> SimFramePacket(uint32_t type, const std::vector<uint8_t>& payload);

// Appends a big-endian word.
void SimPutWord(std::vector<uint8_t>& out, uint32_t word);
// Big-endian word at offset (0 when the payload is too short).
uint32_t SimGetWord(const std::vector<uint8_t>& payload, size_t offset);

struct SimRxEvent {
    enum Kind { ePacket, eTooLong, eTooShort, eBadCrc, eTimedOut } kind;
    uint32_t type;
    std::vector<uint8_t> payload;
};

// Incremental parser of the request stream.
class ModuleFramer
{
public:
    // Bytes of an incomplete packet must follow each other within this time.
    static constexpr int64_t kByteGapMs = 750;

    void Feed(const uint8_t* data, size_t count, int64_t nowMs, std::vector<SimRxEvent>& events);
    // Reports an incomplete packet whose bytes stopped arriving.
    void Tick(int64_t nowMs, std::vector<SimRxEvent>& events);
    void Reset();
    bool InPacket() const { return mState != eSearch; }

private:
    enum State { eSearch, eLength, ePayload, eCrc };
    void FeedByte(uint8_t byte, std::vector<SimRxEvent>& events);
    void StartBody(std::vector<SimRxEvent>& events);
    void Finish(std::vector<SimRxEvent>& events);

    State mState = eSearch;
    uint32_t mWindow = 0;
    unsigned mWindowFill = 0;
    uint32_t mType = 0;
    SimPktLimits mLimits{};
    std::vector<uint8_t> mField;
    uint32_t mLength = 0;
    std::vector<uint8_t> mPayload;
    int64_t mLastByteMs = 0;
};
