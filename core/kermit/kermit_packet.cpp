/*
 * Frames data fields into packets and writes them through the context's I/O operations. Each
 * sending path leaves the finished packet in lastPacket with its length, so KermitResend can
 * repeat it byte for byte even after xdata or nextPacket has been refilled.
 */
#include "kermit_packet.h"

#include "kermit_check.h"
#include "kermit_context.h"

#include <cstring>

namespace {

unsigned char ToChar(int x)
{
    return static_cast<unsigned char>(x + 32);
}

} // namespace

int KermitBuildPacket(const KermitContext* k, unsigned char* p, char type, int seq, const unsigned char* data,
                      int count, int check)
{
    int n = 0;
    p[n++] = static_cast<unsigned char>(k->s_soh);
    const int body = count + check;
    // The length character counts sequence, type, data and check: 10 data characters with check 3
    // give 15, sent as '/'. Beyond 94 it is sent as zero, and count plus check follows in base 95:
    // 200 becomes 2 and 10.
    if (body + 2 <= 94) {
        p[n++] = ToChar(body + 2);
        p[n++] = ToChar(seq);
        p[n++] = static_cast<unsigned char>(type);
    } else {
        p[n++] = ToChar(0);
        p[n++] = ToChar(seq);
        p[n++] = static_cast<unsigned char>(type);
        p[n++] = ToChar(body / 95);
        p[n++] = ToChar(body % 95);
        p[n] = ToChar(KermitChk1(p + 1, 5));
        ++n;
    }
    if (count > 0) // data is null for an empty data field
        std::memcpy(p + n, data, static_cast<size_t>(count));
    n += count;
    n += KermitPutCheck(k, check, p + 1, n - 1, p + n);
    p[n++] = static_cast<unsigned char>(k->s_eom);
    return n;
}

int KermitSendBuilt(KermitContext* k, const unsigned char* packet, int length, int seq)
{
    // KermitSendPacket builds in lastPacket itself, and memcpy must not be given overlapping
    // buffers.
    if (packet != k->lastPacket)
        std::memcpy(k->lastPacket, packet, static_cast<size_t>(length));
    k->lastPacketLen = length;
    k->s_seq = static_cast<int16_t>(seq);
    return k->io.tx_data(k, k->lastPacket, length);
}

int KermitSendPacket(KermitContext* k, char type, int seq, const unsigned char* data, int count, int check)
{
    const int n = KermitBuildPacket(k, k->lastPacket, type, seq, data, count, check);
    return KermitSendBuilt(k, k->lastPacket, n, seq);
}

int spkt(KermitContext* k, char type, int seq, const unsigned char* data, int count)
{
    return KermitSendPacket(k, type, seq, data, count, k->bct);
}

int KermitResend(KermitContext* k)
{
    if (k->lastPacketLen == 0)
        return 0;
    return k->io.tx_data(k, k->lastPacket, k->lastPacketLen);
}

int KermitSendError(KermitContext* k, const char* text)
{
    const int count = static_cast<int>(std::strlen(text));
    // The check type follows bctf rather than bct.
    return KermitSendPacket(k, 'E', 0, reinterpret_cast<const unsigned char*>(text), count, k->bctf ? 3 : 1);
}
