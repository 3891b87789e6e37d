#pragma once

#include <cstdint>

// Standard CRC-32 (reflected polynomial 0xEDB88320, the checksum of zlib and IEEE 802.3),
// continued from seed: 0 starts a new checksum, a previous result continues it.
uint32_t Crc32(const void* data, unsigned length, uint32_t seed);
