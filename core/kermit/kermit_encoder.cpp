#include "kermit_encoder.h"

#include "kermit_context.h"
#include "kermit_port_io.h"

#include <cstring>

namespace {

constexpr int kMaxRun = 94;
constexpr int kNoByte = -1;
constexpr int kEndOfFile = -2;

bool IsControl(int c7)
{
    return c7 < 32 || c7 == 127;
}

// Encodes one byte, without repeat prefix.
int EncodeByte(const KermitContext* k, int c, unsigned char* out)
{
    int n = 0;
    if (k->ebqflg && (c & 0x80)) {
        out[n++] = k->ebq;
        c &= 0x7F;
    }
    const int c7 = c & 0x7F;
    if (IsControl(c7)) {
        out[n++] = k->s_ctlq;
        c ^= 64;
    } else if (c7 == k->s_ctlq || (k->ebqflg && c7 == k->ebq) || (k->rptflg && c7 == k->rptq)) {
        out[n++] = k->s_ctlq;
    }
    out[n++] = static_cast<unsigned char>(c);
    return n;
}

// Byte source through the readfile operation, one call per byte. Next file byte: the byte read ahead
// if any, otherwise one from the file.
int NextByte(KermitContext* k, int32_t* taken)
{
    if (k->lookahead != kNoByte) {
        const int c = k->lookahead;
        k->lookahead = kNoByte;
        return c;
    }
    const int c = k->io.readfile(k);
    if (c < 0)
        return kEndOfFile;
    ++*taken;
    return c;
}

// Counts how often c repeats, reading ahead; leaves the first different byte in lookahead.
int CountRun(KermitContext* k, int32_t* taken, int c)
{
    if (!k->rptflg)
        return 1;
    int count = 1;
    while (count < kMaxRun) {
        const int next = NextByte(k, taken);
        if (next != c) {
            k->lookahead = next;
            break;
        }
        ++count;
    }
    return count;
}

// Takes the next run (one byte, or up to 94 equal bytes with repeat prefixing) through readfile;
// false at the end of the file.
bool NextRunByByte(KermitContext* k, int32_t* taken, int* c, int* count)
{
    *c = NextByte(k, taken);
    if (*c == kEndOfFile) {
        k->lookahead = kEndOfFile;
        return false;
    }
    *count = CountRun(k, taken, *c);
    return true;
}

// Byte source straight from the input buffer, refilled a block at a time, for the system's own
// readfile. Makes sure the buffer holds a byte; false (and the end of the file noted) otherwise.
bool HaveInput(KermitContext* k)
{
    if (k->zincnt > 0)
        return true;
    if (KermitFillInput(k) > 0)
        return true;
    k->lookahead = kEndOfFile;
    return false;
}

// As NextRunByByte, from the input buffer; the bytes of the run are counted as taken.
bool NextRunDirect(KermitContext* k, int32_t* taken, int* c, int* count)
{
    if (!HaveInput(k))
        return false;
    *c = *k->zinptr++;
    k->zincnt--;
    int n = 1;
    while (k->rptflg && n < kMaxRun && HaveInput(k) && *k->zinptr == *c) {
        ++k->zinptr;
        --k->zincnt;
        ++n;
    }
    *count = n;
    *taken += n;
    return true;
}

// Fills the encoding table for the prefixing agreed.
void BuildByteCodes(KermitContext* k)
{
    std::memset(k->byteCode, 0, sizeof k->byteCode);
    for (int c = 0; c < 256; ++c)
        k->byteCodeLen[c] = static_cast<unsigned char>(EncodeByte(k, c, k->byteCode[c]));
}

// Writes the encoding of `count` copies of byte c from the table; writes up to 7 characters (the
// encoding's own up to 6, and what follows may be overwritten); returns the encoding's length.
int PutRun(const KermitContext* k, int c, int count, unsigned char* out)
{
    const unsigned char* code = k->byteCode[c];
    const int length = k->byteCodeLen[c];
    if (count >= 3) {
        out[0] = k->rptq;
        out[1] = static_cast<unsigned char>(count + 32);
        std::memcpy(out + 2, code, 4);
        return 2 + length;
    }
    std::memcpy(out, code, 4);
    if (count == 2) {
        std::memcpy(out + length, code, 4);
        return 2 * length;
    }
    return length;
}

// The bulk of a data field from the input buffer, kept in locals: runs whose end and next byte
// are both in the buffer, while any encoding still fits the field. Returns the new field size; what
// is left (the field's last runs, a run across the buffer's end) goes through NextRunDirect.
int EncodeFromBuffer(KermitContext* k, int size, int capacity, int32_t* taken)
{
    const unsigned char* const start = k->zinptr;
    const unsigned char* in = start;
    const unsigned char* const end = start + k->zincnt;
    unsigned char* const out = k->xdata;
    const int limit = capacity - kKermitRemainSize;
    const int longestRun = k->rptflg ? kMaxRun : 1;
    while (size < limit && end - in > kMaxRun) {
        const unsigned char c = *in;
        int n = 1;
        while (n < longestRun && in[n] == c)
            ++n;
        in += n;
        size += PutRun(k, c, n, out + size);
    }
    const int used = static_cast<int>(in - start);
    k->zinptr += used;
    k->zincnt -= used;
    *taken += used;
    return size;
}

// Writes the encoding of `count` copies of byte `c` (count 1 to 94) with the negotiated control,
// 8th-bit and repeat prefixing; returns the number of characters (at most 6).
int EncodeRun(const KermitContext* k, int c, int count, unsigned char* out)
{
    if (count >= 3) {
        out[0] = k->rptq;
        out[1] = static_cast<unsigned char>(count + 32);
        return 2 + EncodeByte(k, c, out + 2);
    }
    int n = EncodeByte(k, c, out);
    if (count == 2) {
        std::memcpy(out + n, out, static_cast<size_t>(n));
        n *= 2;
    }
    return n;
}

} // namespace

int KermitDataCapacity(const KermitContext* k)
{
    const int capacity = k->s_maxlen - k->bct - 8;
    return capacity < kKermitRemainSize ? kKermitRemainSize : capacity;
}

int getpkt(KermitContext* k, int32_t* taken)
{
    if (k->s_first) {
        k->s_first = 0;
        k->s_remainLen = 0;
        k->lookahead = kNoByte;
        BuildByteCodes(k);
    }
    // The system's own readfile is served straight from its buffer; another one byte by byte.
    const bool direct = k->io.readfile == readfile;
    const int capacity = KermitDataCapacity(k);
    std::memcpy(k->xdata, k->s_remain, static_cast<size_t>(k->s_remainLen));
    int size = k->s_remainLen;
    k->s_remainLen = 0;
    int c = 0;
    int count = 0;
    while (size < capacity && k->lookahead != kEndOfFile) {
        if (direct)
            size = EncodeFromBuffer(k, size, capacity, taken);
        if (!(direct ? NextRunDirect(k, taken, &c, &count) : NextRunByByte(k, taken, &c, &count)))
            break;
        // xdata has room beyond the capacity for one encoding written past it.
        const int n = PutRun(k, c, count, k->xdata + size);
        if (size + n > capacity) {
            std::memcpy(k->s_remain, k->xdata + size, static_cast<size_t>(n));
            k->s_remainLen = n;
            break;
        }
        size += n;
    }
    k->xdataLen = size;
    k->xdata[size] = 0;
    return k->zinerror ? -1 : size;
}

int KermitEncodeName(KermitContext* k, const char* name, int* taken)
{
    const int capacity = KermitDataCapacity(k);
    const int length = static_cast<int>(std::strlen(name));
    int size = 0;
    int i = 0;
    while (i < length) {
        const int c = static_cast<unsigned char>(name[i]);
        int count = 1;
        while (k->rptflg && i + count < length && count < kMaxRun && name[i + count] == name[i])
            ++count;
        unsigned char enc[kKermitRemainSize];
        const int n = EncodeRun(k, c, count, enc);
        if (size + n > capacity)
            break;
        std::memcpy(k->xdata + size, enc, static_cast<size_t>(n));
        size += n;
        i += count;
    }
    k->xdataLen = size;
    k->xdata[size] = 0;
    if (taken)
        *taken = i;
    return size;
}
