#include "kermit_engine.h"

#include "kermit_check.h"
#include "kermit_context.h"
#include "kermit_encoder.h"
#include "kermit_packet.h"
#include "kermit_params.h"
#include "kermit_port_io.h"
#include "kermit_status.h"

#include <cstring>

namespace {

constexpr int kMaxNameLength = 1024;

int UnChar(unsigned char c)
{
    return static_cast<int>(c) - 32;
}

void SetState(KermitContext* k, KermitStatus* status, int16_t state)
{
    k->state = state;
    status->status = state;
}

void Advance(KermitContext* k)
{
    k->s_seq = static_cast<int16_t>((k->s_seq + 1) % 64);
    k->xdataLen = 0;
}

// After a new packet: its acknowledgement is awaited, with a fresh count of retransmissions.
int AwaitAck(KermitContext* k, int result)
{
    k->r_seq = k->s_seq;
    k->dupes = 0;
    return result;
}

// Sends a packet with the next data field and moves the expectation to it.
int Send(KermitContext* k, char type, const unsigned char* data, int count)
{
    return AwaitAck(k, spkt(k, type, k->s_seq, data, count));
}

// A local failure after "S": the module is told with an "E" packet, so that it leaves reception.
int Fail(KermitContext* k, const char* text)
{
    KermitSendError(k, text);
    return KERMIT_ERROR;
}

// Sends the last packet again, up to retry + 1 times (damaged or negative acknowledgements,
// duplicates); the next such answer ends the transfer with an "E" packet.
int Retransmit(KermitContext* k)
{
    if (k->dupes > k->retry)
        return Fail(k, "Too many retries");
    k->dupes++;
    return KermitResend(k);
}

int Initialise(KermitContext* k)
{
    k->state = S_IDLE;
    k->what = 2;
    k->s_first = 1;
    k->s_seq = 0;
    k->r_seq = 0;
    k->s_soh = 1;
    k->s_eom = 13;
    k->r_eom = 13;
    k->r_timo = 40;
    k->r_maxlen = kKermitMaxPacket;
    k->s_maxlen = kKermitMaxPacket;
    k->window = 31;
    k->retry = 10;
    k->s_ctlq = '#';
    k->r_ctlq = '#';
    k->ebq = 'Y';
    k->ebqflg = 0;
    k->rptq = '~';
    k->rptflg = 0;
    k->capas = CAP_LONGPKT | CAP_SLIDWIN | CAP_ATTRIBUTES;
    k->s_remainLen = 0;
    k->lastPacketLen = 0;
    k->nextReady = 0;
    k->xdataLen = 0;
    k->dupes = 0;
    k->filename = nullptr;
    k->lookahead = -1;
    KermitInitCrcTables(k);
    return KERMIT_CONTINUE;
}

int StartSending(KermitContext* k, KermitStatus* status)
{
    unsigned char params[16];
    const int count = rpar(k, params);
    if (AwaitAck(k, KermitSendPacket(k, 'S', 0, params, count, 1)) < 0)
        return KERMIT_ERROR;
    SetState(k, status, S_INIT);
    k->what = 1;
    return KERMIT_CONTINUE;
}

// "Z" for the end of the current file; closes it.
int SendEof(KermitContext* k, KermitStatus* status)
{
    const int result = Send(k, 'Z', nullptr, 0);
    k->io.closefile(k, 0, 1);
    SetState(k, status, S_EOF);
    return result < 0 ? KERMIT_ERROR : KERMIT_CONTINUE;
}

// Reads and encodes the data packet with sequence number `seq` into nextPacket ahead of its turn.
// The file bytes it takes are kept aside: they count only once the packet goes out.
void PrepareData(KermitContext* k, int seq)
{
    k->nextTaken = 0;
    k->nextCount = getpkt(k, &k->nextTaken);
    k->nextPacketLen = 0;
    if (k->nextCount > 0)
        k->nextPacketLen = KermitBuildPacket(k, k->nextPacket, 'D', seq, k->xdata, k->nextCount, k->bct);
    k->nextReady = 1;
}

// Sends the prepared packet as Send does a packet built on the spot.
int SendPrepared(KermitContext* k)
{
    return AwaitAck(k, KermitSendBuilt(k, k->nextPacket, k->nextPacketLen, k->s_seq));
}

// Sends the next data packet, or "Z" when the file is exhausted. A packet prepared while the module
// was checking the previous one goes out at once; the one after it is prepared right after. A
// prepared packet exists only between a data packet and its acknowledgement, for the sequence
// number that follows: every way out of sending data (acknowledgement, cancel) takes or drops it.
int SendData(KermitContext* k, KermitStatus* status)
{
    if (!k->nextReady)
        PrepareData(k, k->s_seq);
    k->nextReady = 0;
    status->bytesSoFar += k->nextTaken;
    const int count = k->nextCount;
    if (count < 0)
        return Fail(k, "File read error");
    if (count == 0)
        return SendEof(k, status);
    SetState(k, status, S_DATA);
    if (SendPrepared(k) < 0)
        return KERMIT_ERROR;
    PrepareData(k, (k->s_seq + 1) % 64);
    return KERMIT_CONTINUE;
}

// Opens the next file of the list and sends "F", or "B" when the list is exhausted.
int NextFile(KermitContext* k, KermitStatus* status)
{
    if (k->filelist == nullptr || *k->filelist == nullptr) {
        SetState(k, status, S_EOT);
        return Send(k, 'B', nullptr, 0) < 0 ? KERMIT_ERROR : KERMIT_CONTINUE;
    }
    k->filename = *k->filelist++;
    std::strncpy(status->name, k->filename, kMaxNameLength);
    status->name[kMaxNameLength] = 0;
    if (k->io.openfile(k, k->filename, 1) < 0)
        return Fail(k, "Can't open file");
    int taken = 0;
    const int count = KermitEncodeName(k, k->filename, &taken);
    status->nameSent = taken;
    status->bytesSoFar = 0;
    SetState(k, status, S_FILE);
    return Send(k, 'F', k->xdata, count) < 0 ? KERMIT_ERROR : KERMIT_CONTINUE;
}

int OnFileAck(KermitContext* k, KermitStatus* status)
{
    Advance(k);
    if (k->capas & CAP_ATTRIBUTES) {
        const int count = sattr(k, status);
        SetState(k, status, S_ATTR);
        return Send(k, 'A', k->xdata, count) < 0 ? KERMIT_ERROR : KERMIT_CONTINUE;
    }
    return SendData(k, status);
}

// The module cancels the file ("X") or the whole batch ("Z").
int CancelFile(KermitContext* k, KermitStatus* status, bool batch)
{
    k->io.closefile(k, 1, 1);
    k->nextReady = 0; // the packet read ahead is dropped with the file
    Advance(k);
    const int result = Send(k, 'Z', nullptr, 0);
    if (result < 0)
        return KERMIT_ERROR;
    if (batch && k->filelist != nullptr) {
        while (*k->filelist != nullptr)
            ++k->filelist;
    }
    SetState(k, status, S_EOF);
    return KERMIT_CONTINUE;
}

int OnAck(KermitContext* k, KermitStatus* status, const unsigned char* data, int count)
{
    switch (k->state) {
    case S_INIT:
        spar(k, data, count);
        Advance(k);
        return NextFile(k, status);
    case S_FILE:
        return OnFileAck(k, status);
    case S_ATTR:
    case S_DATA:
        Advance(k);
        return SendData(k, status);
    case S_EOF:
        Advance(k);
        return NextFile(k, status);
    case S_EOT:
        return KERMIT_DONE;
    default:
        return Retransmit(k);
    }
}

// Where a received packet's fields lie once it has been checked.
struct Parsed {
    int seq;
    char type;
    const unsigned char* data;
    int count;
};

// Checks the packet of `length` characters with a block check of `check` characters.
bool Verify(const KermitContext* k, const unsigned char* p, int length, int check, Parsed* out)
{
    int header = 3;
    int count = UnChar(p[0]) - check - 2;
    if (UnChar(p[0]) == 0) {
        if (length < 6 || KermitChk1(p, 5) != UnChar(p[5]))
            return false;
        header = 6;
        count = UnChar(p[3]) * 95 + UnChar(p[4]) - check;
    }
    if (count < 0 || header + count + check > length)
        return false;
    unsigned char expected[3];
    KermitPutCheck(k, check, p, header + count, expected);
    if (std::memcmp(expected, p + header + count, static_cast<size_t>(check)) != 0)
        return false;
    out->seq = UnChar(p[1]);
    out->type = static_cast<char>(p[2]);
    out->data = p + header;
    out->count = count;
    return true;
}

int CheckLength(KermitContext* k, const unsigned char* p, int length)
{
    if (k->bctf)
        return 3;
    if (p[2] == 'S' || k->state == S_INIT) {
        const bool shortPacket = UnChar(p[0]) != 0;
        const int chkt = (shortPacket ? 3 : 6) + 7;
        if (chkt < length && p[chkt] == '5')
            k->bctf = 1;
        return 1;
    }
    return k->bct;
}

int OnExpected(KermitContext* k, KermitStatus* status, const Parsed& pkt)
{
    if (pkt.type != 'Y')
        return Retransmit(k);
    if (k->state == S_DATA && (k->cancel || (pkt.count > 0 && (pkt.data[0] == 'X' || pkt.data[0] == 'Z'))))
        return CancelFile(k, status, k->cancel == 2 || (pkt.count > 0 && pkt.data[0] == 'Z'));
    return OnAck(k, status, pkt.data, pkt.count);
}

int ProcessPacket(KermitContext* k, KermitStatus* status, int length)
{
    const unsigned char* p = k->rdata;
    if (length < 4)
        return Retransmit(k);
    const int check = CheckLength(k, p, length);
    Parsed pkt{};
    if (!Verify(k, p, length, check, &pkt)) {
        if (check > 1 && p[2] == 'E' && Verify(k, p, length, 1, &pkt))
            return KERMIT_ERROR;
        return Retransmit(k);
    }
    if (pkt.type == 'E')
        return KERMIT_ERROR;
    if (pkt.seq == k->r_seq)
        return OnExpected(k, status, pkt);
    return Retransmit(k); // a duplicate or a stray sequence number
}

} // namespace

int KermitInit(KermitContext* k, KermitStatus* status, char** filelist, CSerialIF* port)
{
    std::memset(k, 0, sizeof *k);
    std::memset(status, 0, sizeof *status);
    k->port = port;
    k->remote = 1;
    k->xfermode = 1;
    k->binary = 1;
    k->parity = 0;
    k->bct = 3;
    k->cancel = 0;
    k->zinptr = k->zinbuf;
    k->zincnt = 0;
    k->packetWaitMs = kKermitPacketWaitMs;
    KermitInstallPortIO(&k->io);
    k->bctf = 0;
    k->filelist = filelist;
    return KermitStep(K_INIT, k, 0, status);
}

int KermitStep(int action, KermitContext* k, int length, KermitStatus* status)
{
    switch (action) {
    case K_INIT:
        return Initialise(k);
    case K_SEND:
        return StartSending(k, status);
    case K_PROCESS:
        return ProcessPacket(k, status, length);
    default:
        return KERMIT_ERROR;
    }
}
