#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Receiving side of a Kermit file transfer, fed with the bytes that arrive from the sender and
// writing its answers through a callback. Supports short and long packets, attribute packets,
// block checks 1, 2 and 3, control, 8th-bit and repeat prefixing, and packets ending in CR or LF
// (packets are delimited by their length field). Optional misbehaviour lets tests exercise the
// sender's error handling.
struct KermitReceiverOptions {
    bool longPackets = true;
    bool attributes = true;
    unsigned window = 1;     // offered window; sliding windows are announced when above 1
    unsigned maxl = 94;      // short packet maximum offered
    unsigned maxlx = 2048;   // long packet maximum offered
    int blockCheck = 3;      // check type offered (1, 2 or 3)
    char repeatPrefix = '~'; // ' ' offers no repeat prefixing
    char eightBitPrefix = 'Y';
    int idleTimeoutMs = 0; // 0: use the sender's TIME field (at least 2 s)
    int maxTimeouts = 4;   // consecutive time-outs before giving up
    // Misbehaviour, counted in data packets (1 = the first "D" packet).
    char cancelWith = 0; // 'X' or 'Z' in the acknowledgement of data packet cancelAt
    unsigned cancelAt = 0;
    unsigned nakEvery = 0;     // first arrival of every n-th data packet is answered with a NAK
    unsigned corruptEvery = 0; // first acknowledgement of every n-th data packet has a bad check
    unsigned errorAt = 0;      // data packet answered with an "E" packet, transfer fails
    unsigned stallAt = 0;      // from this data packet on, keep acknowledging the packet before it
    bool damageAll = false;    // every acknowledgement (repeats included) has a bad check
};

struct KermitReceivedFile {
    std::string name;
    std::vector<uint8_t> data;
    long long announcedSize = -1; // from the length attribute, -1 when not announced
    bool complete = false;        // closed with "Z" without the discard mark
};

class KermitReceiver
{
public:
    enum class State { eRunning, eDone, eFailed };
    using Writer = std::function<void(const std::string& bytes)>;
    using Logger = std::function<void(const std::string& event)>;

    KermitReceiver(const KermitReceiverOptions& options, Writer writer, Logger logger = {});

    void Feed(const uint8_t* data, size_t count, int64_t nowMs);
    void Tick(int64_t nowMs);

    State GetState() const { return mState; }
    const std::string& Error() const { return mError; }
    const std::vector<KermitReceivedFile>& Files() const { return mFiles; }
    int BlockCheck() const { return mBct; }
    bool EightBitPrefixing() const { return mQbin != 0; }
    bool RepeatPrefixing() const { return mRept != 0; }
    bool LongPackets() const { return mLong; }

    // Block check characters of the given type over the text.
    static std::string CheckChars(int type, const std::string& text);

private:
    enum Phase { eWaitSendInit, eWaitFile, eWaitAttrOrData, eWaitData };

    void FeedByte(uint8_t byte);
    void HandlePacket();
    void Dispatch(char type, int seq, const std::string& data);
    void OnSendInit(const std::string& data);
    void OnFileHeader(const std::string& data);
    void OnAttributes(const std::string& data);
    void OnData(int seq, const std::string& data);
    void OnEndOfFile(const std::string& data);
    std::string Decode(const std::string& data) const;
    std::string OurParameters() const;
    void SendPacket(char type, int seq, const std::string& data, int checkType, bool corrupt = false);
    void Ack(int seq, const std::string& data = {}, bool corrupt = false);
    void Nak(int seq);
    void Fail(const std::string& why);
    void Log(const std::string& event);

    KermitReceiverOptions mOptions;
    Writer mWriter;
    Logger mLogger;
    State mState = State::eRunning;
    Phase mPhase = eWaitSendInit;
    std::string mError;

    // negotiated
    int mBct = 1;
    char mCtlPrefix = '#';
    char mQbin = 0;
    char mRept = 0;
    bool mLong = false;
    char mEol = '\r';
    int mTimeoutMs = 10000;

    // reception
    std::string mPacket; // bytes after the start mark
    bool mInPacket = false;
    size_t mNeeded = 0;
    int mExpected = 0;
    std::string mLastAnswer;
    std::string mAnswerBeforeLast;
    int64_t mLastPacketMs = -1;
    int mTimeouts = 0;

    // misbehaviour bookkeeping
    unsigned mDataCount = 0;
    int mLastDataSeq = -1;
    int mNakedSeq = -1;
    int mCorruptedSeq = -1;

    std::vector<KermitReceivedFile> mFiles;
    KermitReceivedFile mCurrent;
};
