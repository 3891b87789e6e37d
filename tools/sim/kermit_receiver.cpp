/*
 * Turns a byte stream into received files by running the receiving half of the Kermit protocol.
 * Feed hands bytes to FeedByte, which assembles a packet; HandlePacket verifies its block check,
 * Dispatch tests sequence number and phase, and a handler consumes the data and answers. Tick has
 * to be called regularly as well, since it notices silence and asks again. Both take the time from
 * the caller, so no clock is read here. Ack advances mExpected, the handlers move mPhase, and
 * mLastAnswer is replayed when the sender repeats a packet.
 */
#include "kermit_receiver.h"

#include <algorithm>

namespace {

constexpr char kSoh = 0x01;
constexpr size_t kMaxPacket = 10000;

char ToChar(int x)
{
    return char(x + 32);
}
// Gives a negative number for bytes below 32, so callers test the range or clamp the result.
int UnChar(char c)
{
    return int(uint8_t(c)) - 32;
}
char Ctl(char c)
{
    return char(uint8_t(c) ^ 64);
}
// The ranges leave out the space, which stands for "no prefix", and the letters 'Y' and 'N', which
// are answers in the negotiation and not prefixes.
bool IsPrefixChar(char c)
{
    return (c >= 33 && c <= 62) || (c >= 96 && c <= 126);
}

uint16_t KermitCrc(const std::string& text)
{
    // CRC-CCITT as the Kermit protocol uses it: reflected polynomial, initial value 0, processed
    // four bits at a time.
    unsigned crc = 0;
    for (unsigned char c : text) {
        unsigned q = (crc ^ c) & 0x0F;
        crc = (crc >> 4) ^ (q * 0x1081);
        q = (crc ^ (c >> 4)) & 0x0F;
        crc = (crc >> 4) ^ (q * 0x1081);
    }
    return uint16_t(crc);
}

} // namespace

KermitReceiver::KermitReceiver(const KermitReceiverOptions& options, Writer writer, Logger logger)
    : mOptions(options), mWriter(std::move(writer)), mLogger(std::move(logger))
{
    // Holds until the send-init arrives, which may bring the sender's own time.
    mTimeoutMs = mOptions.idleTimeoutMs > 0 ? mOptions.idleTimeoutMs : 10000;
}

// Type 1 folds bits 6 and 7 of the sum into its low six bits. For the text "# N" the sum is 35 +
// 32 + 78 = 145; 145 & 0xC0 is 128, shifted 2, and 147 & 63 is 19, sent as '3'. Type 2 sends the
// low 12 bits of the sum as two characters, type 3 the 16 CRC bits as 4 + 6 + 6.
std::string KermitReceiver::CheckChars(int type, const std::string& text)
{
    unsigned sum = 0;
    // Unsigned, so that bytes from 0x80 up add 128 to 255 and not a negative value.
    for (unsigned char c : text)
        sum += c;
    if (type == 2)
        return {ToChar(int((sum >> 6) & 0x3F)), ToChar(int(sum & 0x3F))};
    if (type == 3) {
        unsigned crc = KermitCrc(text);
        return {ToChar(int((crc >> 12) & 0x0F)), ToChar(int((crc >> 6) & 0x3F)), ToChar(int(crc & 0x3F))};
    }
    return {ToChar(int((sum + ((sum & 0xC0) >> 6)) & 0x3F))};
}

void KermitReceiver::Log(const std::string& event)
{
    if (mLogger)
        mLogger(event);
}

void KermitReceiver::Feed(const uint8_t* data, size_t count, int64_t nowMs)
{
    // The state is tested before each byte because a packet inside this buffer can end the
    // transfer; the bytes after it are dropped.
    for (size_t i = 0; i < count && mState == State::eRunning; ++i)
        FeedByte(data[i]);
    // Arriving bytes restart the wait even in the middle of a packet, so a long packet on a slow
    // line does not time out.
    if (count > 0)
        mLastPacketMs = nowMs;
}

void KermitReceiver::Tick(int64_t nowMs)
{
    if (mState != State::eRunning)
        return;
    // The first call only starts the clock; without it the wait would be measured from -1.
    if (mLastPacketMs < 0) {
        mLastPacketMs = nowMs;
        return;
    }
    if (nowMs - mLastPacketMs < mTimeoutMs)
        return;
    mLastPacketMs = nowMs;
    // With maxTimeouts 4 the first four time-outs in a row send a NAK and the fifth fails the
    // transfer. A packet that verifies resets the count.
    if (++mTimeouts > mOptions.maxTimeouts) {
        Fail("timed out waiting for the sender");
        return;
    }
    Log("time-out, NAK " + std::to_string(mExpected));
    Nak(mExpected);
}

void KermitReceiver::FeedByte(uint8_t byte)
{
    // A start mark begins a new packet even inside another one, so reception recovers at the next
    // packet after lost bytes.
    if (byte == uint8_t(kSoh)) {
        mPacket.clear();
        mInPacket = true;
        mNeeded = 0;
        return;
    }
    if (!mInPacket)
        return;
    if (byte == '\r' || byte == '\n' || mPacket.size() > kMaxPacket) {
        // End mark or garbage before the packet was complete: damaged packet.
        mInPacket = false;
        Nak(mExpected);
        return;
    }
    mPacket.push_back(char(byte));
    if (mPacket.size() == 1) {
        int len = UnChar(mPacket[0]);
        if (len == 0) {
            mNeeded = 6; // LEN SEQ TYPE LENX1 LENX2 HCHECK
        } else if (len >= 3 && len <= 94) {
            // LEN counts the bytes after itself, at least SEQ, TYPE and one check character, hence
            // the minimum of 3.
            mNeeded = 1 + size_t(len);
        } else {
            mInPacket = false;
            Nak(mExpected);
        }
        return;
    }
    // In a long packet the length is spread over LENX1 and LENX2 and has its own check. It is
    // verified first, because a damaged length would make the receiver wait for the wrong number
    // of bytes.
    if (UnChar(mPacket[0]) == 0 && mPacket.size() == 6) {
        if (CheckChars(1, mPacket.substr(0, 5))[0] != mPacket[5]) {
            mInPacket = false;
            Nak(mExpected);
            return;
        }
        // The extended length covers data and block check. LENX values 21 and 53 give 21 * 95 + 53
        // = 2048, so 2054 bytes are needed in all.
        mNeeded = 6 + size_t(UnChar(mPacket[3]) * 95 + UnChar(mPacket[4]));
    }
    if (mPacket.size() == mNeeded) {
        mInPacket = false;
        HandlePacket();
    }
}

void KermitReceiver::HandlePacket()
{
    const bool isLong = UnChar(mPacket[0]) == 0;
    const size_t dataStart = isLong ? 6 : 3;
    const int seq = UnChar(mPacket[1]);
    const char type = mPacket[2];
    auto verify = [&](int checkType, std::string* data) {
        size_t checkLen = size_t(checkType);
        // Without this test the unsigned subtraction below would wrap for a packet shorter than
        // its check.
        if (mPacket.size() < dataStart + checkLen)
            return false;
        size_t dataLen = mPacket.size() - dataStart - checkLen;
        std::string covered = mPacket.substr(0, dataStart + dataLen);
        if (CheckChars(checkType, covered) != mPacket.substr(dataStart + dataLen))
            return false;
        *data = mPacket.substr(dataStart, dataLen);
        return true;
    };

    std::string data;
    // A send-init comes before any agreement, so it is checked with type 1, also when it is
    // repeated later.
    int primary = (mPhase == eWaitSendInit || type == 'S') ? 1 : mBct;
    bool ok = verify(primary, &data);
    if (!ok && mPhase != eWaitSendInit) {
        // The sender may have settled on another check type than the one agreed, or send its
        // error packet with a one-character check: accept whichever check verifies.
        for (int alt = 1; alt <= 3 && !ok; ++alt) {
            // If type 3 was offered and the sender falls back to 1, its next packet fails with 3,
            // verifies with 1, and mBct becomes 1 for our answers too. An 'E' packet leaves mBct
            // alone.
            if (alt != primary && verify(alt, &data)) {
                ok = true;
                if (type != 'E') {
                    Log("sender uses block check " + std::to_string(alt));
                    mBct = alt;
                }
            }
        }
    }
    if (!ok) {
        Log("bad block check on packet " + std::to_string(seq) + " type " + std::string(1, type));
        Nak(mExpected);
        return;
    }
    mTimeouts = 0;
    Dispatch(type, seq, data);
}

void KermitReceiver::Dispatch(char type, int seq, const std::string& data)
{
    // Handled before the sequence test, so the sender's error counts whatever number it carries.
    if (type == 'E') {
        Fail("sender error: " + Decode(data));
        return;
    }
    if (type == 'Y' || type == 'N')
        return;
    if (seq != mExpected) {
        // Numbers run modulo 64, so adding 63 steps back by one: when 0 is expected, the previous
        // packet is 63. Its data was already taken, so only the answer is repeated and nothing is
        // stored twice.
        if (seq == (mExpected + 63) % 64 && !mLastAnswer.empty())
            mWriter(mLastAnswer); // the sender did not see our answer: repeat it
        else
            Nak(mExpected);
        return;
    }
    switch (type) {
    case 'S':
        if (mPhase == eWaitSendInit)
            return OnSendInit(data);
        break;
    case 'F':
        if (mPhase == eWaitFile)
            return OnFileHeader(data);
        break;
    case 'A':
        if (mPhase == eWaitAttrOrData)
            return OnAttributes(data);
        break;
    case 'D':
        if (mPhase == eWaitAttrOrData || mPhase == eWaitData)
            return OnData(seq, data);
        break;
    case 'Z':
        if (mPhase == eWaitAttrOrData || mPhase == eWaitData)
            return OnEndOfFile(data);
        break;
    case 'B':
        if (mPhase == eWaitFile) {
            Ack(seq);
            Log("end of transfer");
            mState = State::eDone;
            return;
        }
        break;
    default:
        break;
    }
    // Reached by an expected number with a type that does not fit the phase. The sender is told
    // before Fail ends the transfer.
    SendPacket('E', seq, std::string("Unexpected packet type ") + type, mBct);
    Fail(std::string("unexpected packet type ") + type);
}

// Reads the sender's parameters by position, with a default for each one missing at the end, and
// answers with ours.
void KermitReceiver::OnSendInit(const std::string& d)
{
    auto field = [&](size_t i, char fallback) { return i < d.size() ? d[i] : fallback; };
    int time = UnChar(field(1, ToChar(10)));
    // A missing TIME counts as 10 and gives 10000 ms; a TIME of 1 is raised to 2000 ms.
    mTimeoutMs = mOptions.idleTimeoutMs > 0 ? mOptions.idleTimeoutMs : std::max(2, time) * 1000;
    int eol = UnChar(field(4, ToChar(13)));
    mEol = eol > 0 && eol < 32 ? char(eol) : '\r';
    char qctl = field(5, '#');
    mCtlPrefix = IsPrefixChar(qctl) ? qctl : '#';

    char theirQbin = field(6, ' ');
    char ourQbin = mOptions.eightBitPrefix;
    char replyQbin = ourQbin;
    mQbin = 0;
    // Prefixing needs one side to name a character and the other to agree. A sender's '&' against
    // our 'Y' selects '&' and is answered 'Y'; a sender's 'Y' against our '&' also selects '&'.
    // Two different characters leave it off.
    if (IsPrefixChar(theirQbin) && (ourQbin == 'Y' || ourQbin == theirQbin)) {
        mQbin = theirQbin;
        replyQbin = 'Y';
    } else if (theirQbin == 'Y' && IsPrefixChar(ourQbin)) {
        mQbin = ourQbin;
    }

    int theirCheck = field(7, '1') - '0';
    int ourCheck = std::clamp(mOptions.blockCheck, 1, 3);
    // On disagreement a sender either takes over our check type or falls back to type 1; the
    // check of its next packet tells which (see HandlePacket).
    mBct = ourCheck;
    (void)theirCheck;

    char theirRept = field(8, ' ');
    // Repeat prefixing works only if both sides name the same character; a space on either side
    // turns it off.
    mRept = (IsPrefixChar(theirRept) && theirRept == mOptions.repeatPrefix) ? theirRept : 0;

    int theirCapas = d.size() > 9 ? UnChar(d[9]) : 0;
    mLong = mOptions.longPackets && (theirCapas & 2);
    bool attributes = mOptions.attributes && (theirCapas & 8);
    // Capability bits: 2 long packets, 4 sliding windows, 8 attributes. The default options give 2
    // + 8 = 10, sent as '*'.
    int ourCapas = (mOptions.longPackets ? 2 : 0) | (mOptions.window > 1 ? 4 : 0) | (mOptions.attributes ? 8 : 0);

    std::string reply;
    reply += ToChar(int(std::min(mOptions.maxl, 94u)));
    reply += ToChar(10);
    reply += ToChar(0);
    reply += Ctl(0);
    reply += ToChar(13);
    reply += '#';
    reply += replyQbin;
    reply += char('0' + ourCheck);
    reply += mOptions.repeatPrefix;
    reply += ToChar(ourCapas);
    reply += ToChar(int(std::min(mOptions.window, 94u)));
    // The same base 95 split as in a long packet header: 2048 is sent as 21 and 53.
    reply += ToChar(int(mOptions.maxlx / 95));
    reply += ToChar(int(mOptions.maxlx % 95));
    // Must go out before mPhase changes, because Ack uses check type 1 only while waiting for the
    // send-init.
    Ack(0, reply);
    Log("send-init: check " + std::to_string(mBct) + ", 8th-bit prefix " + (mQbin ? std::string(1, mQbin) : "off") +
        ", repeat prefix " + (mRept ? std::string(1, mRept) : "off") + ", long packets " + (mLong ? "on" : "off") +
        ", attributes " + (attributes ? "on" : "off"));
    mPhase = eWaitFile;
}

void KermitReceiver::OnFileHeader(const std::string& data)
{
    mCurrent = KermitReceivedFile{};
    mCurrent.name = Decode(data);
    Log("file " + mCurrent.name);
    Ack(mExpected);
    mPhase = eWaitAttrOrData;
}

void KermitReceiver::OnAttributes(const std::string& d)
{
    // Each attribute is a tag, a length character and the value. The condition keeps i + 2 within
    // the string, so substr cannot throw; a value cut short is taken as far as it goes.
    for (size_t i = 0; i + 1 < d.size();) {
        char attr = d[i];
        size_t len = size_t(std::max(0, UnChar(d[i + 1])));
        std::string value = d.substr(i + 2, len);
        // '1' gives the size in bytes and wins in either order; '!' gives it in units of 1024, so
        // a value of 12 becomes 12288.
        if (attr == '1')
            mCurrent.announcedSize = std::atoll(value.c_str());
        else if (attr == '!' && mCurrent.announcedSize < 0)
            mCurrent.announcedSize = std::atoll(value.c_str()) * 1024;
        i += 2 + len;
    }
    Log("attributes, size " + std::to_string(mCurrent.announcedSize));
    Ack(mExpected);
    mPhase = eWaitData;
}

void KermitReceiver::OnData(int seq, const std::string& data)
{
    // A packet that comes again after a NAK has the same number and is not counted again, so n
    // counts distinct packets.
    if (seq != mLastDataSeq) {
        mLastDataSeq = seq;
        ++mDataCount;
    }
    const unsigned n = mDataCount;
    // mExpected stays where it is, so each retry of this packet ends here again with the old
    // answer.
    if (mOptions.stallAt && n >= mOptions.stallAt) {
        if (!mLastAnswer.empty())
            mWriter(mLastAnswer);
        return;
    }
    if (mOptions.errorAt && n == mOptions.errorAt) {
        SendPacket('E', seq, "Simulated receiver error", mBct);
        Fail("simulated error at data packet " + std::to_string(n));
        return;
    }
    // mNakedSeq lets the repeated packet through; otherwise its unchanged n would be refused
    // forever.
    if (mOptions.nakEvery && n % mOptions.nakEvery == 0 && mNakedSeq != seq) {
        mNakedSeq = seq;
        Nak(seq);
        return;
    }
    std::string decoded = Decode(data);
    mCurrent.data.insert(mCurrent.data.end(), decoded.begin(), decoded.end());
    mPhase = eWaitData;
    if (mOptions.cancelWith && n == mOptions.cancelAt) {
        Log(std::string("cancelling with ") + mOptions.cancelWith + " at data packet " + std::to_string(n));
        Ack(seq, std::string(1, mOptions.cancelWith));
        return;
    }
    // Only the bytes sent now are damaged. mLastAnswer keeps the good answer, which Dispatch sends
    // when the packet is repeated.
    bool corrupt = mOptions.corruptEvery && n % mOptions.corruptEvery == 0 && mCorruptedSeq != seq;
    if (corrupt)
        mCorruptedSeq = seq;
    Ack(seq, {}, corrupt);
}

void KermitReceiver::OnEndOfFile(const std::string& data)
{
    std::string mark = Decode(data);
    // A file with the discard mark 'D' is still added to mFiles, with complete left false.
    mCurrent.complete = mark.empty() || mark[0] != 'D';
    Log("end of file " + mCurrent.name + ", " + std::to_string(mCurrent.data.size()) + " bytes" +
        (mCurrent.complete ? "" : ", discarded by the sender"));
    mFiles.push_back(std::move(mCurrent));
    mCurrent = KermitReceivedFile{};
    Ack(mExpected);
    mPhase = eWaitFile;
}

// Undoes the prefixes in the order repeat, 8th bit, control. With '~', '&' and '#' active, "~*A"
// gives ten 'A' ('*' is 42 - 32), "#M" gives CR and "&#M" gives 0x8D.
std::string KermitReceiver::Decode(const std::string& d) const
{
    std::string out;
    size_t i = 0;
    // Yields a zero byte past the end, so data that stops after a prefix is not read out of
    // bounds.
    auto next = [&]() { return i < d.size() ? d[i++] : '\0'; };
    while (i < d.size()) {
        char c = next();
        int count = 1;
        uint8_t high = 0;
        if (mRept && c == mRept) {
            count = UnChar(next());
            c = next();
        }
        if (mQbin && c == mQbin) {
            high = 0x80;
            c = next();
        }
        if (c == mCtlPrefix) {
            c = next();
            int low = uint8_t(c) & 0x7F;
            // Only these characters stand for control codes; others after the prefix are literal,
            // so "##" gives '#'.
            if ((low >= 64 && low <= 95) || low == 63)
                c = Ctl(c);
        }
        out.append(size_t(std::max(count, 0)), char(uint8_t(c) | high));
    }
    return out;
}

void KermitReceiver::SendPacket(char type, int seq, const std::string& data, int checkType, bool corrupt)
{
    std::string body;
    size_t n = data.size() + size_t(checkType);
    // LEN can say at most 94, counting SEQ, TYPE, data and check. Anything longer takes the long
    // form with LEN 0.
    if (n + 2 <= 94) {
        body += ToChar(int(n + 2));
        body += ToChar(seq);
        body += type;
    } else {
        body += ToChar(0);
        body += ToChar(seq);
        body += type;
        body += ToChar(int(n / 95));
        body += ToChar(int(n % 95));
        body += CheckChars(1, body);
    }
    body += data;
    std::string check = CheckChars(checkType, body);
    std::string wire = std::string(1, kSoh) + body + check + mEol;
    if (type == 'Y' && !mOptions.damageAll)
        mLastAnswer = wire;
    if (corrupt || (type == 'Y' && mOptions.damageAll)) {
        // Picks a character that differs from the right one, so the check is certain to fail.
        check[0] = check[0] == '!' ? '"' : '!';
        wire = std::string(1, kSoh) + body + check + mEol;
        if (type == 'Y' && mOptions.damageAll)
            mLastAnswer = wire;
    }
    mWriter(wire);
}

void KermitReceiver::Ack(int seq, const std::string& data, bool corrupt)
{
    SendPacket('Y', seq, data, mPhase == eWaitSendInit ? 1 : mBct, corrupt);
    mExpected = (seq + 1) % 64;
}

void KermitReceiver::Nak(int seq)
{
    if (mState != State::eRunning)
        return;
    // A NAK is not kept in mLastAnswer and does not move mExpected.
    SendPacket('N', seq, {}, mPhase == eWaitSendInit ? 1 : mBct);
}

void KermitReceiver::Fail(const std::string& why)
{
    mError = why;
    mState = State::eFailed;
    Log("transfer failed: " + why);
}
