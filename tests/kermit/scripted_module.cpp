/*
 * Plays the receiving end of a Kermit transfer in memory, so a sender can be tested without a port
 * or a second thread. Write cuts the sender's bytes into packets and passes each to OnPacket,
 * which checks and records it, adds good data to the received file, then lets the responder or the
 * default reply answer. Answers are queued during that same Write call and wait for the sender's
 * next Read. The check type and prefixes are taken from the "S" answer at construction, and
 * parsing, decoding and replies all depend on them.
 */
#include "scripted_module.h"

#include <algorithm>

namespace {

// Kermit allows prefix characters only in 33-62 and 96-126. Letters such as "Y" and "N" in a
// parameter field fall outside, so they leave that prefix off.
bool IsPrefix(char c)
{
    const int v = static_cast<unsigned char>(c);
    return (v >= 33 && v <= 62) || (v >= 96 && v <= 126);
}

char ToChar(int x)
{
    return static_cast<char>(x + 32);
}

int UnChar(char c)
{
    return static_cast<unsigned char>(c) - 32;
}

unsigned Sum(const std::string& s)
{
    unsigned sum = 0;
    for (unsigned char c : s)
        sum += c;
    return sum;
}

} // namespace

int RefCheck1(const std::string& s)
{
    const unsigned sum = Sum(s);
    // Folds the top two bits of the low byte into the lower six. For a sum of 193 (0xC1) the top
    // bits give 3, and 196 & 0x3F is 4.
    return static_cast<int>((sum + ((sum & 0xC0) >> 6)) & 0x3F);
}

int RefCheck2(const std::string& s)
{
    return static_cast<int>(Sum(s) & 0xFFF);
}

unsigned RefCrc(const std::string& s)
{
    unsigned crc = 0;
    for (unsigned char c : s) {
        crc ^= c;
        // Bits go in lowest first, so the CCITT polynomial 0x1021 appears bit-reversed as 0x8408.
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? (crc >> 1) ^ 0x8408 : crc >> 1;
    }
    return crc & 0xFFFF;
}

std::string RefCheckChars(const std::string& s, int type)
{
    if (type == 3) {
        const unsigned crc = RefCrc(s);
        // Sixteen bits split as 4, 6 and 6: 0x2189 gives 2, 6 and 9, sent as the characters 34, 38
        // and 41.
        return {ToChar((crc >> 12) & 0xF), ToChar((crc >> 6) & 0x3F), ToChar(crc & 0x3F)};
    }
    if (type == 2) {
        const int sum = RefCheck2(s);
        return {ToChar(sum >> 6), ToChar(sum & 0x3F)};
    }
    return {ToChar(RefCheck1(s))};
}

CScriptedModule::CScriptedModule(std::string sAckParams) : mSAck(std::move(sAckParams))
{
    if (mSAck.size() >= 7 && IsPrefix(mSAck[6]))
        mEbq = mSAck[6];
    if (mSAck.size() >= 8) {
        const int chkt = mSAck[7] - '0';
        // Type 5 uses the same three-character CRC as type 3; OnPacket tells them apart again for
        // "E" packets. Unknown types fall back to 1.
        mCheck = chkt == 5 ? 3 : (chkt >= 1 && chkt <= 3 ? chkt : 1);
    }
    if (mSAck.size() >= 9 && IsPrefix(mSAck[8]))
        mRpt = mSAck[8];
}

void CScriptedModule::SendPacket(char type, int seq, const std::string& data, int check, char endMark)
{
    std::string body;
    const int n = static_cast<int>(data.size()) + check;
    // The short length also counts sequence and type, and 94 is the largest value one printable
    // character holds. With a three-character check that leaves 89 data bytes.
    if (n + 2 <= 94) {
        body = {ToChar(n + 2), ToChar(seq), type};
    } else {
        // A zero length marks the long form, whose two base-95 digits count only data and check:
        // 1000 is sent as 10 and 50. The header check covers these first five characters.
        body = {ToChar(0), ToChar(seq), type, ToChar(n / 95), ToChar(n % 95)};
        body += ToChar(RefCheck1(body));
    }
    body += data;
    Inject("\x01" + body + RefCheckChars(body, check) + endMark);
}

void CScriptedModule::Ack(int seq, const std::string& data)
{
    SendPacket('Y', seq, data, mCheck);
}

std::string CScriptedModule::Types() const
{
    std::string types;
    for (const auto& p : mPackets)
        types += p.type;
    return types;
}

int CScriptedModule::Count(char type) const
{
    return static_cast<int>(
        std::count_if(mPackets.begin(), mPackets.end(), [type](auto& p) { return p.type == type; }));
}

int CScriptedModule::Read(unsigned char* buffer, int count)
{
    if (!mOpen)
        return 0;
    int n = 0;
    // Hands over what is queued and returns at once, with 0 when nothing is waiting.
    while (n < count && !mToSender.empty()) {
        buffer[n++] = mToSender.front();
        mToSender.pop_front();
    }
    return n;
}

bool CScriptedModule::Write(const unsigned char* buffer, int count, int* written)
{
    if (!mOpen) {
        *written = 0;
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const char c = static_cast<char>(buffer[i]);
        // A start mark in mid-packet drops the unfinished packet and begins again; bytes outside a
        // packet are ignored.
        if (c == '\x01') {
            mInPacket = true;
            mIncoming = "\x01";
        } else if (mInPacket) {
            mIncoming += c;
            if (c == '\r') {
                mInPacket = false;
                OnPacket(mIncoming);
            }
        }
    }
    *written = count;
    return true;
}

void CScriptedModule::OnPacket(const std::string& raw)
{
    ModulePacket p;
    p.raw = raw;
    const std::string inner = raw.substr(1, raw.size() - 2);
    if (inner.size() < 4)
        return;
    p.seq = UnChar(inner[1]);
    p.type = inner[2];
    const bool forced = mSAck.size() >= 8 && mSAck[7] == '5';
    // "S" is sent before a check type is agreed, so it carries type 1. "E" does too, unless type 5
    // was agreed.
    const int check = p.type == 'S' || (p.type == 'E' && !forced) ? 1 : mCheck;
    size_t header = 3;
    int length = UnChar(inner[0]) - 2;
    if (length == -2) {
        header = 6;
        length = UnChar(inner[3]) * 95 + UnChar(inner[4]);
        p.checkOk = inner.size() > 5 && RefCheck1(inner.substr(0, 5)) == UnChar(inner[5]);
    } else {
        p.checkOk = true;
    }
    const int dataLength = length - check;
    // The announced length must match the bytes received exactly; otherwise the packet is recorded
    // with checkOk false and its data stays empty.
    if (dataLength >= 0 && header + static_cast<size_t>(length) == inner.size()) {
        p.data = inner.substr(header, static_cast<size_t>(dataLength));
        const std::string covered = inner.substr(0, header + static_cast<size_t>(dataLength));
        p.checkOk = p.checkOk && RefCheckChars(covered, check) == inner.substr(covered.size());
    } else {
        p.checkOk = false;
    }
    mPackets.push_back(p);
    // Added before the responder runs, so a responder already sees this packet's data in
    // ReceivedFile.
    if (p.type == 'D' && p.checkOk)
        mFile += DecodeField(p.data);
    if (mResponder && mResponder(*this, p))
        return;
    if (p.type == 'S')
        SendPacket('Y', p.seq, mSAck, 1);
    else if (p.type != 'E')
        Ack(p.seq);
}

std::string CScriptedModule::DecodeField(const std::string& data) const
{
    std::string out;
    for (size_t i = 0; i < data.size();) {
        char c = data[i++];
        int repeat = 1;
        // Prefixes are undone in the order repeat, eighth bit, control. With "~" and "&" agreed,
        // "~%&#A" means five times byte 0x81: "%" is 5, "#A" is 0x01 and "&" sets the high bit.
        if (mRpt && c == mRpt && i + 1 < data.size()) {
            repeat = UnChar(data[i++]);
            c = data[i++];
        }
        int high = 0;
        if (mEbq && c == mEbq && i < data.size()) {
            high = 0x80;
            c = data[i++];
        }
        if (c == '#' && i < data.size()) {
            c = data[i++];
            const int c7 = static_cast<unsigned char>(c) & 0x7F;
            // Only 63-95 stand for control characters, so "#?" becomes 127 while "##" stays a
            // plain "#".
            if ((c7 >= 64 && c7 <= 95) || c7 == 63)
                c = static_cast<char>(c ^ 64);
        }
        out.append(static_cast<size_t>(repeat), static_cast<char>(static_cast<unsigned char>(c) | high));
    }
    return out;
}
