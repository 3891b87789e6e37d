/*
 * Compares Crc32 with zlib's crc32 over random data, and with a simple bit-by-bit version for
 * short inputs. The generators have fixed seeds, so a failing length or split can be reproduced.
 * Besides single calls, the tests feed one result in as the seed of the next call, which must give
 * the checksum of the joined data.
 */
#include "crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

uint32_t Bytewise(const unsigned char* p, size_t n, uint32_t seed)
{
    // The seed is inverted on entry and the result on return. The two cancel out between calls,
    // which is what lets a finished checksum serve as the next seed.
    uint32_t crc = ~seed;
    while (n--) {
        crc ^= *p++;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// The generator is taken by reference, so successive calls continue its sequence instead of
// repeating the same bytes.
std::vector<unsigned char> RandomBytes(size_t n, std::mt19937& rng)
{
    std::vector<unsigned char> bytes(n);
    for (auto& b : bytes)
        b = static_cast<unsigned char>(rng());
    return bytes;
}

} // namespace

TEST(Crc32, KnownVectors)
{
    EXPECT_EQ(Crc32("", 0, 0), 0u);
    // This is the well-known check value of CRC-32 for the digits 1 to 9.
    EXPECT_EQ(Crc32("123456789", 9, 0), 0xCBF43926u);
}

// Every length 0..4096 at every offset within 16 bytes, against zlib and the bytewise algorithm.
TEST(Crc32, MatchesZlibForEveryLengthAndAlignment)
{
    std::mt19937 rng(12345);
    // The 16 spare bytes leave room for the offset: length 4095 starts at offset 15 and ends at
    // 4110.
    const auto buffer = RandomBytes(4096 + 16, rng);
    for (unsigned length = 0; length <= 4096; ++length) {
        const unsigned offset = length % 16;
        const unsigned char* p = buffer.data() + offset;
        const uint32_t expected = uint32_t(crc32(0, p, length));
        ASSERT_EQ(Crc32(p, length, 0), expected) << "length " << length << " offset " << offset;
        if (length < 300) {
            ASSERT_EQ(Bytewise(p, length, 0), expected);
        }
    }
}

TEST(Crc32, MatchesZlibOnLargeBuffers)
{
    std::mt19937 rng(7);
    for (const size_t length : {size_t(65536), size_t(1 << 20) + 13, size_t(3 << 20) + 63}) {
        const auto buffer = RandomBytes(length + 3, rng);
        // Starting 3 bytes into the buffer shifts the data away from the allocation's own
        // alignment.
        EXPECT_EQ(Crc32(buffer.data() + 3, unsigned(length), 0), uint32_t(crc32(0, buffer.data() + 3, uInt(length))))
            << length;
    }
}

// Chaining over split points gives the checksum of the whole, like zlib's seed.
TEST(Crc32, ChainsLikeZlib)
{
    std::mt19937 rng(99);
    const auto buffer = RandomBytes(10000, rng);
    const uint32_t whole = uint32_t(crc32(0, buffer.data(), uInt(buffer.size())));
    // Splits 0 and 10000 make one part empty; an empty part must return its seed unchanged.
    for (const unsigned split : {0u, 1u, 15u, 63u, 64u, 65u, 4097u, 9999u, 10000u}) {
        const uint32_t first = Crc32(buffer.data(), split, 0);
        EXPECT_EQ(first, uint32_t(crc32(0, buffer.data(), split)));
        EXPECT_EQ(Crc32(buffer.data() + split, unsigned(buffer.size()) - split, first), whole) << split;
    }
    uint32_t crc = 0;
    for (size_t pos = 0; pos < buffer.size();) {
        // A piece may be 0 bytes long. The position then stays put and the loop draws again; the
        // minimum keeps the last piece inside the buffer.
        const unsigned piece = std::min<unsigned>(unsigned(rng() % 200), unsigned(buffer.size() - pos));
        crc = Crc32(buffer.data() + pos, piece, crc);
        pos += piece;
    }
    EXPECT_EQ(crc, whole);
}
