/*
 * Handles the two negotiation fields and the attribute field of a transfer. rpar offers this
 * side's values, spar overwrites them with what the module's answer allows, and the engine then
 * looks at the reduced capas to decide whether sattr is called for a file. Fields are found by
 * position, so their order is fixed.
 */
#include "kermit_params.h"

#include "kermit_context.h"
#include "kermit_status.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kAttrLimit = 45;
constexpr int kShortPacketMax = 94;
constexpr int kMaxWindow = 31;
constexpr int kDefaultMaxLength = 80;
constexpr int kDefaultEndOfLine = 13; // CR

unsigned char ToChar(int x)
{
    return static_cast<unsigned char>(x + 32);
}

int UnChar(unsigned char c)
{
    return static_cast<int>(c) - 32;
}

// The letters 'Y' and 'N' and the space fall outside both ranges, so an answer in words is not
// mistaken for a prefix character.
bool IsPrefixChar(int c)
{
    return (c >= 33 && c <= 62) || (c >= 96 && c <= 126);
}

void AdoptEighthBitPrefix(KermitContext* k, unsigned char qbin)
{
    k->ebq = qbin;
    k->ebqflg = 0;
    if (IsPrefixChar(qbin)) {
        k->ebqflg = 1;
        // A prefix named by the module switches parity on as well; a plain 'Y' only agrees to
        // prefixing, which takes effect with '&' if parity was already set.
        k->parity = 1;
    } else if (qbin == 'Y' && k->parity) {
        k->ebq = '&';
        k->ebqflg = 1;
    }
}

// Applies CAPAS and what follows it; `count` characters are present.
void AdoptCapabilities(KermitContext* k, const unsigned char* data, int count)
{
    // Without a capability field the offered capas, window and retry stay as they are.
    if (count < 10)
        return;
    const int theirs = UnChar(data[9]);
    // A capability survives only if both sides have it; bits 16 and 32 are cleared whatever the
    // module answers.
    k->capas = static_cast<int16_t>(k->capas & ~((CAP_LONGPKT | CAP_SLIDWIN | CAP_ATTRIBUTES) & ~theirs) & ~(16 | 32));
    int last = 9;
    // A set low bit means another capability character follows. With '*' (value 10) at index 9 the
    // loop stops at once, the window is at 10 and the long length at 11 and 12. If the characters
    // run out, windo lies past count and both blocks below are skipped.
    while (last < count && (UnChar(data[last]) & 1))
        ++last;
    const int windo = last + 1;
    // MAXLX1 and MAXLX2 follow WINDO.
    if ((k->capas & CAP_LONGPKT) && windo + 3 <= count) {
        // Replaces the short length spar has just stored; 10 and 50 give 10 * 95 + 50 = 1000,
        // subject to the cap.
        int maxlen = UnChar(data[windo + 1]) * 95 + UnChar(data[windo + 2]);
        if (maxlen > kKermitMaxPacket)
            maxlen = kKermitMaxPacket;
        k->s_maxlen = maxlen < 10 ? 60 : maxlen;
    }
    if ((k->capas & CAP_SLIDWIN) && windo < count) {
        int window = UnChar(data[windo]);
        window = window < 1 ? 1 : (window > kMaxWindow ? kMaxWindow : window);
        k->window = static_cast<int16_t>(window);
        // The retry limit is raised to stay above the window: a window of 31 turns 10 into 32.
        if (window > 1 && window > k->retry)
            k->retry = static_cast<int16_t>(window + 1);
    }
}

} // namespace

int rpar(const KermitContext* k, unsigned char* out)
{
    int n = 0;
    out[n++] = ToChar(kShortPacketMax);
    out[n++] = ToChar(k->r_timo);
    out[n++] = ToChar(0); // no padding
    out[n++] = 64;        // pad character NUL, control-transformed
    out[n++] = ToChar(k->r_eom);
    out[n++] = k->r_ctlq;
    out[n++] = k->ebq;
    out[n++] = k->bctf ? '5' : static_cast<unsigned char>('0' + k->bct);
    out[n++] = k->rptq;
    out[n++] = ToChar(k->capas);
    out[n++] = ToChar(k->window);
    out[n++] = ToChar(k->r_maxlen / 95);
    out[n++] = ToChar(k->r_maxlen % 95);
    return n;
}

// Each field is guarded by count, so a short answer leaves the later ones unchanged.
void spar(KermitContext* k, const unsigned char* data, int count)
{
    // A field left blank (a space) asks for the protocol's default.
    if (count >= 1)
        k->s_maxlen = data[0] == ' ' ? kDefaultMaxLength : UnChar(data[0]);
    if (count >= 5)
        k->s_eom = static_cast<int16_t>(data[4] == ' ' ? kDefaultEndOfLine : UnChar(data[4]));
    if (count >= 6)
        k->r_ctlq = data[5];
    if (count >= 7)
        AdoptEighthBitPrefix(k, data[6]);
    if (count >= 8) {
        const int chkt = data[7] - '0';
        k->bct = static_cast<int16_t>(chkt >= 1 && chkt <= 3 ? chkt : 1);
        // The answer '5' is out of range and first yields 1; the engine has set bctf from the same
        // character before this call, which makes it 3.
        if (k->bctf)
            k->bct = 3;
    }
    if (count >= 9 && IsPrefixChar(data[8])) {
        k->rptq = data[8];
        k->rptflg = 1;
    }
    AdoptCapabilities(k, data, count);
    // Without long packets a packet cannot be longer than its one-character length field allows.
    if (!(k->capas & CAP_LONGPKT) && k->s_maxlen > kShortPacketMax)
        k->s_maxlen = kShortPacketMax;
}

int sattr(KermitContext* k, KermitStatus* status)
{
    char date[20] = {};
    int type = 0;
    const long size = k->io.fileinfo(k, k->filename, date, sizeof date, &type, k->xfermode);
    unsigned char* p = k->xdata;
    int n = 0;
    p[n++] = '"';
    p[n++] = ToChar(2);
    p[n++] = 'B';
    p[n++] = '8';
    if (size >= 0) {
        status->filesize = static_cast<int64_t>(size);
        char digits[24];
        const int len = std::snprintf(digits, sizeof digits, "%ld", size);
        // An item is a tag, a length character and the value: size 12345 goes out as '1', '%',
        // 12345. An item that would reach the limit is left out.
        if (n + len < kAttrLimit) {
            p[n++] = '1';
            p[n++] = ToChar(len);
            std::memcpy(p + n, digits, static_cast<size_t>(len));
            n += len;
        }
    }
    const int dateLen = static_cast<int>(std::strlen(date));
    if (dateLen > 0 && n + dateLen < kAttrLimit) {
        // No terminator is copied; the string ends because KermitInit zeroed the record and byte
        // 19 is never written.
        std::memcpy(status->filedate, date, static_cast<size_t>(dateLen < 19 ? dateLen : 19));
        p[n++] = '#';
        p[n++] = ToChar(dateLen);
        std::memcpy(p + n, date, static_cast<size_t>(dateLen));
        n += dateLen;
    }
    p[n++] = '@';
    p[n++] = ToChar(0);
    k->xdataLen = n;
    return n;
}
