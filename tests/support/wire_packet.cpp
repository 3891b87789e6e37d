/*
 * Encodes packets as type, optional length, payload and CRC, with integers laid out by Be32 and
 * the pieces joined by operator+.
 */
#include "wire_packet.h"

#include <zlib.h>

std::vector<uint8_t> Be32(uint32_t value)
{
    // Each cast keeps only the low eight bits of its shift, so 0x01020304 becomes 01 02 03 04.
    return {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
}

std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<uint8_t> Payload(std::initializer_list<uint32_t> words, std::string_view tail)
{
    std::vector<uint8_t> bytes;
    for (const uint32_t w : words)
        bytes = bytes + Be32(w);
    return bytes + Bytes(tail);
}

uint32_t WireCrc(std::string_view type, const std::vector<uint8_t>& payload)
{
    const auto header = Bytes(type) + Be32(uint32_t(payload.size()));
    uLong crc = crc32(0, header.data(), uInt(header.size()));
    if (!payload.empty()) // zlib treats a null buffer as a request for the initial value
        crc = crc32(crc, payload.data(), uInt(payload.size()));
    return uint32_t(crc);
}

std::vector<uint8_t> WirePacket(std::string_view type, const std::vector<uint8_t>& payload)
{
    auto bytes = Bytes(type);
    // WireCrc still hashes four zero length bytes for an empty payload, though none are sent: a
    // four-character type alone gives 8 bytes, with a 3-byte payload 15.
    if (!payload.empty())
        bytes = bytes + Be32(uint32_t(payload.size())) + payload;
    return bytes + Be32(WireCrc(type, payload));
}
