/*
 * Converts between raw wire bytes and the values the engine tests compare. SplitPackets() cuts the
 * written stream into requests, and the other functions build module answers: a packet type, then
 * big-endian words, then text where the answer has any. A status other than 0 turns an answer into
 * a refusal or an oddity the engine must handle.
 */
#include "engine_test_util.h"

std::vector<SentPacket> SplitPackets(const std::vector<uint8_t>& bytes)
{
    std::vector<SentPacket> packets;
    size_t at = 0;
    while (at + 8 <= bytes.size()) {
        SentPacket packet;
        packet.type.assign(bytes.begin() + long(at), bytes.begin() + long(at + 4));
        at += 4;
        if (packet.type != "HURU") {
            const uint32_t length = uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
                                    uint32_t(bytes[at + 2]) << 8 | uint32_t(bytes[at + 3]);
            at += 4;
            // A payload that is cut short ends the split, and the unfinished request is left out
            // of the result.
            if (at + length > bytes.size())
                break;
            packet.payload.assign(bytes.begin() + long(at), bytes.begin() + long(at + length));
            at += length;
        }
        at += 4; // CRC
        packets.push_back(std::move(packet));
    }
    return packets;
}

std::vector<uint8_t> Hiya(uint32_t version)
{
    return WirePacket("HIYA", Payload({version}));
}

std::vector<uint8_t> Iama(const std::string& name)
{
    return WirePacket("IAMA", Bytes(name));
}

std::vector<uint8_t> Pidc(uint32_t id, const std::string& text, uint32_t status, uint32_t kind)
{
    return WirePacket("PIDC", Payload({id, status, kind}, text));
}

std::vector<uint8_t> Pstc(uint32_t id, const std::string& text, uint32_t status)
{
    return WirePacket("PSTC", Payload({id, status}, text));
}

std::vector<uint8_t> P32c(uint32_t id, uint32_t value, uint32_t status)
{
    // On the wire the status comes before the value, the reverse of the parameter order.
    return WirePacket("P32C", Payload({id, status, value}));
}

std::vector<uint8_t> Nack(const std::string& reason)
{
    return WirePacket("NACK", Bytes(reason));
}
