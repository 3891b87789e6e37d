/*
 * Computes the three Kermit block checks and writes them as printable characters. The two
 * checksums need no preparation, but the CRC reads tables kept in the context, so
 * KermitInitCrcTables must have run on it before KermitChk3, or KermitPutCheck with type 3, is
 * used. KermitPutCheck picks the check by type and adds 32 to each group of at most six bits.
 */
#include "kermit_check.h"

#include "kermit_context.h"

namespace {

unsigned char ToChar(int x)
{
    return static_cast<unsigned char>(x + 32);
}

unsigned Sum(const unsigned char* p, int count)
{
    unsigned s = 0;
    for (int i = 0; i < count; ++i)
        s += p[i];
    return s;
}

// CRC-CCITT, reflected (polynomial 0x8408), of one value shifted through `bits` bits.
uint16_t CrcBits(unsigned value, int bits)
{
    unsigned crc = value;
    for (int i = 0; i < bits; ++i)
        crc = (crc & 1) ? (crc >> 1) ^ 0x8408u : crc >> 1;
    return static_cast<uint16_t>(crc);
}

} // namespace

int KermitChk1(const unsigned char* p, int count)
{
    const unsigned s = Sum(p, count);
    // Folds bits 6 and 7 back into the low six so that they still count: a sum of 197 gives 197 +
    // 3 = 200, and 200 & 63 = 8.
    return static_cast<int>((s + ((s & 192) >> 6)) & 63);
}

int KermitChk2(const unsigned char* p, int count)
{
    return static_cast<int>(Sum(p, count) & 07777);
}

void KermitInitCrcTables(KermitContext* k)
{
    for (unsigned i = 0; i < 16; ++i) {
        k->crcta[i] = CrcBits(i << 4, 8);
        k->crctb[i] = CrcBits(i, 8);
    }
    for (unsigned q = 0; q < 256; ++q)
        k->crcSlice[0][q] = static_cast<uint16_t>(k->crcta[q >> 4] ^ k->crctb[q & 0x0F]);
    // Each slice is the one before it advanced by one more zero byte, so slice 0 must be complete
    // and the slices built in rising order.
    for (int s = 1; s < 4; ++s) {
        for (unsigned q = 0; q < 256; ++q) {
            const unsigned previous = k->crcSlice[s - 1][q];
            k->crcSlice[s][q] = static_cast<uint16_t>((previous >> 8) ^ k->crcSlice[0][previous & 0xFF]);
        }
    }
}

uint16_t KermitChk3(const KermitContext* k, const unsigned char* p, int count)
{
    const uint16_t(*t)[256] = k->crcSlice;
    unsigned crc = 0;
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const unsigned v = crc ^ (p[i] | (unsigned(p[i + 1]) << 8));
        // The first of the four bytes has three more after it and so uses slice 3, while the last
        // uses slice 0. The result equals four rounds of the loop below, which handles the
        // remaining zero to three bytes.
        crc = t[3][v & 0xFF] ^ t[2][v >> 8] ^ t[1][p[i + 2]] ^ t[0][p[i + 3]];
    }
    for (; i < count; ++i)
        crc = (crc >> 8) ^ t[0][(crc ^ p[i]) & 0xFF];
    return static_cast<uint16_t>(crc);
}

int KermitPutCheck(const KermitContext* k, int type, const unsigned char* p, int count, unsigned char* out)
{
    if (type == 3) {
        const unsigned crc = KermitChk3(k, p, count);
        // The 16 bits are split 4, 6 and 6: 0xABCD gives 10, 47 and 13, sent as the characters 42,
        // 79 and 45.
        out[0] = ToChar((crc >> 12) & 0x0F);
        out[1] = ToChar((crc >> 6) & 0x3F);
        out[2] = ToChar(crc & 0x3F);
        return 3;
    }
    if (type == 2) {
        const int s = KermitChk2(p, count);
        out[0] = ToChar((s >> 6) & 0x3F);
        out[1] = ToChar(s & 0x3F);
        return 2;
    }
    // Any type other than 2 or 3 ends up here with the one-character check.
    out[0] = ToChar(KermitChk1(p, count));
    return 1;
}
