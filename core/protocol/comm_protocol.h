#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

class CSerialIF;
class CProgressIF;

// Packet type word from its four characters: the first character is the lowest byte.
constexpr uint32_t PktType(const char (&t)[5])
{
    return uint32_t(uint8_t(t[0])) | uint32_t(uint8_t(t[1])) << 8 | uint32_t(uint8_t(t[2])) << 16 |
           uint32_t(uint8_t(t[3])) << 24;
}

// Result codes of one protocol transaction.
enum ePktResult_t : int {
    ePktOk = 0,
    ePktTimedOut = 1,
    ePktPayloadTooShort = 2,
    ePktPayloadTooLong = 3,
    ePktInvalidCrc = 4,
    ePktUnsupportedCommand = 5,
    ePktModuleStatus1 = 7,
    ePktModuleStatus2 = 8,
    ePktUnknownValueKind = 9,
    ePktUnexpectedResponse = 10,
    ePktUnknownNackReason = 11,
};

struct pktDesc {
    uint32_t binaryPayloadLen;
    uint32_t minPayloadLen;
    uint32_t maxPayloadLen;
};

// The packet record. While a packet is built and sent, payloadLen and crc are in wire order
// (big-endian), so that the first eight bytes are exactly the bytes the CRC covers; after a
// successful recvpkt payloadLen is in host order.
struct pkt_t {
    uint32_t pktType;
    uint32_t payloadLen;
    unsigned char* payload;
    uint32_t crc;
};

extern const std::map<uint32_t, pktDesc> pktDescTable;
extern const std::map<uint32_t, uint32_t> responseTable;

bool ValidatePktDescs();
// Checks the rows of the given descriptor table; ValidatePktDescs() checks pktDescTable.
bool ValidatePktDescs(const std::map<uint32_t, pktDesc>& table);

class CCommProtocol : public QObject
{
    Q_OBJECT
public:
    CCommProtocol(CSerialIF* serial, CProgressIF* progress, QObject* parent = nullptr);

    virtual unsigned SetProtocolVersion(unsigned version);
    virtual unsigned GetProtocolVersion();
    virtual void BuildPkt(pkt_t* pkt, uint32_t type, unsigned wordCount, const uint32_t* words, unsigned byteCount,
                          const unsigned char* bytes);
    virtual void BuildPkt(pkt_t* pkt, uint32_t type, uint32_t word, unsigned byteCount, const unsigned char* bytes);
    virtual void BuildPkt(pkt_t* pkt, uint32_t type, unsigned byteCount, const unsigned char* bytes);
    virtual void BuildPkt(pkt_t* pkt, uint32_t type, unsigned wordCount, const uint32_t* words);
    virtual void BuildPkt(pkt_t* pkt, uint32_t type, uint32_t word);
    virtual void BuildPkt(pkt_t* pkt, uint32_t type);
    virtual void FreePkt(pkt_t* pkt);
    virtual uint32_t CalcPktCrc(pkt_t* pkt, unsigned payloadLen);

    void sendpkt(const pkt_t* pkt);
    int recvpkt(pkt_t* pkt);
    int RecvResponse(uint32_t requestType, std::string& text);
    // One request and its response: discards input left from earlier exchanges (a late answer),
    // sends the request and receives its response. A parameter response that names another
    // parameter than the request is skipped and the search goes on within its time.
    int Exchange(const pkt_t* request, std::string& text);
    // sentName (when given) receives the file name as the module received it (see TransferFile).
    bool SendFile(const std::string& fileName, std::string* sentName = nullptr);
    int64_t GetTimeMs();

    CSerialIF* GetSerialIF() const { return mSerial; }

    // Replaces the millisecond clock behind GetTimeMs (a simulated port can then advance time
    // itself); an empty function restores the monotonic clock.
    void SetClock(std::function<int64_t()> clock) { mClock = std::move(clock); }

signals:
    void CommandProtocol(QString message, QString messageTxt);

private:
    CSerialIF* mSerial;
    CProgressIF* mProgress;
    unsigned mProtocolVersion = 2;
    std::function<int64_t()> mClock;

    int ReceivePacket(pkt_t* pkt, int64_t searchMs);
    int ReceiveResponse(uint32_t requestType, std::optional<uint32_t> paramId, std::string& text);
    int ReadLength(pkt_t* pkt, const pktDesc& desc);
    int ReadPayload(pkt_t* pkt, uint32_t length);
    int ReadCrc(pkt_t* pkt);
    int ReadFully(unsigned char* buffer, int count, int maxCalls);
    static void DropPayload(pkt_t* pkt);
    int DecodeResponse(const pkt_t& pkt, std::string& text);
};
