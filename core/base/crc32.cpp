/*
 * Computes the checksum 16 bytes per step from tables filled at compile time, so nothing has to be
 * set up at run time. Crc32 feeds blocks of 64 bytes to Slice16 and finishes the rest byte by byte
 * with the first table. Both routes give the same result.
 */
#include "crc32.h"

#include <array>
#include <cstring>

namespace {

using CrcTables = std::array<std::array<uint32_t, 256>, 16>;

constexpr CrcTables MakeTables()
{
    CrcTables t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        t[0][i] = c;
    }
    // t[k][i] is the remainder of byte i followed by k zero bytes, built by pushing the previous
    // table's entry through one more zero byte.
    for (size_t k = 1; k < 16; ++k)
        for (size_t i = 0; i < 256; ++i)
            t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
}

constexpr CrcTables kTables = MakeTables();

inline uint32_t LoadLe32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// One 16-byte round of slicing-by-16.
inline uint32_t Slice16(uint32_t crc, const unsigned char* p)
{
    // The running value affects only the first four bytes. Byte 0 has 15 bytes behind it and so
    // uses table 15; the last byte uses table 0.
    const uint32_t a = LoadLe32(p) ^ crc;
    const uint32_t b = LoadLe32(p + 4);
    const uint32_t c = LoadLe32(p + 8);
    const uint32_t d = LoadLe32(p + 12);
    return kTables[15][a & 0xFF] ^ kTables[14][(a >> 8) & 0xFF] ^ kTables[13][(a >> 16) & 0xFF] ^
           kTables[12][a >> 24] ^ kTables[11][b & 0xFF] ^ kTables[10][(b >> 8) & 0xFF] ^
           kTables[9][(b >> 16) & 0xFF] ^ kTables[8][b >> 24] ^ kTables[7][c & 0xFF] ^
           kTables[6][(c >> 8) & 0xFF] ^ kTables[5][(c >> 16) & 0xFF] ^ kTables[4][c >> 24] ^
           kTables[3][d & 0xFF] ^ kTables[2][(d >> 8) & 0xFF] ^ kTables[1][(d >> 16) & 0xFF] ^
           kTables[0][d >> 24];
}

} // namespace

uint32_t Crc32(const void* data, unsigned length, uint32_t seed)
{
    const auto* p = static_cast<const unsigned char*>(data);
    // Undoes the inversion on return, so an earlier result can continue. Length 0 returns seed;
    // length 100 takes one block and 36 single bytes.
    uint32_t crc = ~seed;
    while (length >= 64) {
        for (int round = 0; round < 4; ++round, p += 16)
            crc = Slice16(crc, p);
        length -= 64;
    }
    while (length-- > 0)
        crc = kTables[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
    return ~crc;
}
