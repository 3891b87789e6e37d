#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Module-side packet encoding for tests, written independently of CCommProtocol (the CRC comes
// from zlib).

// Big-endian words followed by raw bytes.
std::vector<uint8_t> Payload(std::initializer_list<uint32_t> words, std::string_view tail = {});
inline std::vector<uint8_t> Bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}
// The CRC-32 of type, length field (zeros when payload is empty) and payload.
uint32_t WireCrc(std::string_view type, const std::vector<uint8_t>& payload);
// A whole packet on the wire; the length field is present only when the payload is not empty.
std::vector<uint8_t> WirePacket(std::string_view type, const std::vector<uint8_t>& payload = {});
// Concatenation.
std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b);
// Big-endian four bytes.
std::vector<uint8_t> Be32(uint32_t value);
