#pragma once

#include <cstdint>

struct KermitContext;

// Largest data field that fits one packet to the module.
int KermitDataCapacity(const KermitContext* k);

// Writes the encoding of `count` copies of byte `c` (count 1 to 94) with the negotiated control,
// 8th-bit and repeat prefixing; returns the number of characters (at most 6).
int KermitEncodeRun(const KermitContext* k, int c, int count, unsigned char* out);

// Fills xdata with the next data field from the file and adds the file bytes read to *taken;
// returns its length (0 at the end of the file), or -1 when reading the file failed.
int getpkt(KermitContext* k, int32_t* taken);

// Fills xdata with the encoded name, truncated to one data field; returns its length. The number of
// name bytes that fit is stored in *taken when given.
int KermitEncodeName(KermitContext* k, const char* name, int* taken = nullptr);
