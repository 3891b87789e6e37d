#pragma once

#include <cstdint>

struct KermitContext;

// Block checks of the Kermit protocol over count characters.
int KermitChk1(const unsigned char* p, int count); // 6-bit checksum, one character value
int KermitChk2(const unsigned char* p, int count); // 12-bit checksum
void KermitInitCrcTables(KermitContext* k);
uint16_t KermitChk3(const KermitContext* k, const unsigned char* p, int count); // 16-bit CRC

// Writes the check of the given type as printable characters; returns their count (1, 2 or 3).
int KermitPutCheck(const KermitContext* k, int type, const unsigned char* p, int count, unsigned char* out);
