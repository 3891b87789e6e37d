/*
 * Builds, sends, receives and decodes the packets exchanged with a module over a serial port. A
 * packet is four type characters, a big-endian length and payload where there is one, and a
 * big-endian CRC-32. Exchange purges the input, sends a request and waits for its answer;
 * ReceiveResponse skips late answers and turns the packet into a result code and text.
 * pktDescTable bounds what is accepted and responseTable pairs each request with its answer.
 * Payload buffers belong to the pkt_t until FreePkt.
 */
#include "comm_protocol.h"

#include "crc32.h"
#include "file_transfer.h"
#include "progress_if.h"
#include "serial_if.h"

#include <QtEndian>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <mutex>

namespace {

constexpr uint32_t kNvld = PktType("NVLD");
constexpr uint32_t kNack = PktType("NACK");
constexpr int64_t kSearchTimeMs = 1250;
// A serial read may return early after a gap, so a field gets several calls before it counts as
// timed out.
constexpr int kLengthReadCalls = 3;
constexpr int kPayloadReadCalls = 3;
constexpr int kCrcReadCalls = 6;

// recvpkt results.
constexpr int kRecvOk = 0;
// ReceiveResponse returns 1 and 4 unchanged as its own results but translates 2 and 3, so these
// two values cannot be renumbered here alone.
constexpr int kRecvTimedOut = 1;
constexpr int kRecvTooLong = 2;
constexpr int kRecvTooShort = 3;
constexpr int kRecvBadCrc = 4;

// The four characters of a type word, NUL-terminated for printing.
struct TypeChars {
    char c[5];
};

// The first character sits in the lowest byte: "HIYA" is 0x41594948, with 'H' (0x48) in bits 0 to
// 7.
TypeChars CharsOf(uint32_t type)
{
    TypeChars t{};
    for (int i = 0; i < 4; ++i)
        t.c[i] = char((type >> (8 * i)) & 0xFF);
    return t;
}

// Shifting makes the result independent of the host's byte order: 00 00 01 02 gives 258.
uint32_t LoadBe32(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

void StoreBe32(unsigned char* p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// The eight bytes the CRC starts with: the type characters and the length field as stored.
void HeaderBytes(const pkt_t* pkt, unsigned char (&header)[8])
{
    // payloadLen must still be big-endian here. BuildPkt converts it before computing the CRC, and
    // ReceivePacket converts it back only after checking the CRC.
    std::memcpy(header, CharsOf(pkt->pktType).c, 4);
    std::memcpy(header + 4, &pkt->payloadLen, 4);
}

bool IsKnownType(uint32_t type)
{
    return pktDescTable.find(type) != pktDescTable.end();
}

std::string Decimal(uint32_t value)
{
    return std::to_string(value);
}

int NackResult(const pkt_t& pkt)
{
    static const struct {
        const char* reason;
        int result;
    } kReasons[] = {
        {"TIMEDOUT", ePktTimedOut},   {"PYLLLONG", ePktPayloadTooLong},     {"PYLLSHRT", ePktPayloadTooShort},
        {"INVLDCRC", ePktInvalidCrc}, {"UNSUPCMD", ePktUnsupportedCommand},
    };
    // Eight bytes are compared without a length test because the descriptor table admits a NACK
    // only with a payload of exactly 8.
    for (const auto& r : kReasons)
        if (std::memcmp(pkt.payload, r.reason, 8) == 0)
            return r.result;
    return ePktUnknownNackReason;
}

// Result of a status word of "P32C", "PSTC" and "PIDC"; -1 for status 0.
int StatusResult(uint32_t status)
{
    // The -1 tells DecodeResponse to go on to the value; any result of 0 or more is returned at
    // once. A status of 3, for example, ends as ePktOk with the text untouched.
    if (status == 0)
        return -1;
    if (status == 1)
        return ePktModuleStatus1;
    if (status == 2)
        return ePktModuleStatus2;
    return ePktOk;
}

bool IsParameterResponse(uint32_t type)
{
    return type == PktType("PIDC") || type == PktType("PSTC") || type == PktType("P32C");
}

// The parameter a request names (its first word), for requests answered with a parameter response.
std::optional<uint32_t> RequestedParameter(const pkt_t* request)
{
    const auto response = responseTable.find(request->pktType);
    const auto desc = pktDescTable.find(request->pktType);
    if (response == responseTable.end() || desc == pktDescTable.end() || !IsParameterResponse(response->second))
        return std::nullopt;
    // A request with no fixed part, such as "PGNM", starts with text instead of an id, so its
    // answers are not compared by parameter. The request's length is still big-endian.
    if (desc->second.binaryPayloadLen < 4 || qFromBigEndian(request->payloadLen) < 4)
        return std::nullopt;
    return LoadBe32(request->payload);
}

// A response of the expected type that answers for another parameter: a late answer to an earlier
// request.
bool AnswersOtherParameter(const pkt_t& pkt, uint32_t expectedType, std::optional<uint32_t> paramId)
{
    // The three parameter responses have a minimum payload of at least 8 bytes, so the first word
    // can be read. A NACK does not match the expected type and is therefore not skipped.
    return paramId && pkt.pktType == expectedType && IsParameterResponse(pkt.pktType) &&
           LoadBe32(pkt.payload) != *paramId;
}

std::string BytesFrom(const pkt_t& pkt, uint32_t offset)
{
    // Needs payloadLen in host order and no smaller than offset, or the subtraction wraps. The
    // table's minimums ensure this: 8 for "PSTC" and 12 for "PIDC", where a payload of just that
    // size gives an empty text.
    return std::string(reinterpret_cast<const char*>(pkt.payload) + offset, pkt.payloadLen - offset);
}

} // namespace

// Each entry gives the fixed binary, minimum and maximum payload lengths. "PSID", for example, has
// 4 fixed bytes and up to 16384 more, 16388 in all. A minimum of 0 also tells ReceivePacket that
// no length field follows the type.
const std::map<uint32_t, pktDesc> pktDescTable = {
    {PktType("HWDY"), {4, 4, 4}},     {PktType("HIYA"), {4, 4, 4}},       {PktType("HURU"), {0, 0, 0}},
    {PktType("IAMA"), {0, 1, 16384}}, {PktType("YUHU"), {0, 0, 0}},       {PktType("2U2!"), {0, 0, 0}},
    {PktType("PGID"), {4, 4, 4}},     {PktType("PSID"), {4, 4, 16388}},   {PktType("PGNM"), {0, 1, 16384}},
    {PktType("PSNM"), {0, 1, 16384}}, {PktType("PIDC"), {12, 12, 16396}}, {PktType("PGST"), {4, 4, 4}},
    {PktType("PSST"), {4, 4, 16388}}, {PktType("PSTC"), {8, 8, 16392}},   {PktType("PG32"), {4, 4, 4}},
    {PktType("PS32"), {8, 8, 8}},     {PktType("P32C"), {12, 12, 12}},    {PktType("EDTM"), {4, 4, 4}},
    {PktType("DTMI"), {4, 4, 4}},     {PktType("NACK"), {0, 8, 8}},
};

const std::map<uint32_t, uint32_t> responseTable = {
    {PktType("HWDY"), PktType("HIYA")}, {PktType("HURU"), PktType("IAMA")}, {PktType("YUHU"), PktType("2U2!")},
    {PktType("PGID"), PktType("PIDC")}, {PktType("PSID"), PktType("PIDC")}, {PktType("PGNM"), PktType("PIDC")},
    {PktType("PSNM"), PktType("PIDC")}, {PktType("PGST"), PktType("PSTC")}, {PktType("PSST"), PktType("PSTC")},
    {PktType("PG32"), PktType("P32C")}, {PktType("PS32"), PktType("P32C")}, {PktType("EDTM"), PktType("DTMI")},
};

// Stops at the first bad entry. A binary length that is not a multiple of 4 ends the check before
// the ordering rule, binary <= min <= max, is tried.
bool ValidatePktDescs(const std::map<uint32_t, pktDesc>& table)
{
    for (const auto& [type, d] : table) {
        const std::string name = CharsOf(type).c;
        if (d.binaryPayloadLen % 4 != 0) {
            std::cerr << "*** CCommProtocol: The binary payload length in the pktDesc for " << name << " is "
                      << d.binaryPayloadLen << ". Must be a multiple of 4." << std::endl;
            return false;
        }
        const bool binaryAboveMin = d.minPayloadLen < d.binaryPayloadLen;
        const bool maxBelowMin = d.maxPayloadLen < d.minPayloadLen;
        const bool binaryAboveMax = d.maxPayloadLen < d.binaryPayloadLen;
        if (!binaryAboveMin && !maxBelowMin && !binaryAboveMax)
            continue;
        std::cerr << "*** CCommProtocol: Bad payload length(s) in the pktDesc for " << name << std::endl;
        if (binaryAboveMin)
            std::cerr << "    binaryPayloadLen is greater than minPayloadLen" << std::endl;
        if (maxBelowMin)
            std::cerr << "    maxPayloadLen is less than minPayloadLen" << std::endl;
        if (binaryAboveMax)
            std::cerr << "    binaryPayloadLen is greater than maxPayloadLen" << std::endl;
        std::cerr << "    { binary = " << d.binaryPayloadLen << ", min = " << d.minPayloadLen
                  << ", max = " << d.maxPayloadLen << " }" << std::endl;
        return false;
    }
    return true;
}

bool ValidatePktDescs()
{
    return ValidatePktDescs(pktDescTable);
}

CCommProtocol::CCommProtocol(CSerialIF* serial, CProgressIF* progress, QObject* parent)
    : QObject(parent), mSerial(serial), mProgress(progress)
{
    // The table is checked once per process, however many objects are made. A bad entry is
    // reported on stderr and construction carries on.
    static std::once_flag checked;
    std::call_once(checked, [] { ValidatePktDescs(); });
}

unsigned CCommProtocol::SetProtocolVersion(unsigned version)
{
    // Versions above 2 are lowered to 2, and the caller gets back the value in force: asking for 5
    // returns 2.
    mProtocolVersion = version < 2 ? version : 2;
    return GetProtocolVersion();
}

unsigned CCommProtocol::GetProtocolVersion()
{
    return mProtocolVersion;
}

// The other overloads forward to this one. The payload is the words in big-endian order followed
// by the bytes, so one word and 3 bytes make 7. Any payload pkt already holds is overwritten
// without being freed.
void CCommProtocol::BuildPkt(pkt_t* pkt, uint32_t type, unsigned wordCount, const uint32_t* words, unsigned byteCount,
                             const unsigned char* bytes)
{
    const unsigned length = 4 * wordCount + byteCount;
    pkt->pktType = type;
    pkt->payload = length ? new unsigned char[length] : nullptr;
    for (unsigned i = 0; i < wordCount; ++i)
        StoreBe32(pkt->payload + 4 * i, words[i]);
    if (byteCount)
        std::memcpy(pkt->payload + 4 * wordCount, bytes, byteCount);
    // The length has to be stored before the CRC is computed, because the CRC covers it.
    // CalcPktCrc gets the host-order length separately, as the field no longer holds it in that
    // form.
    pkt->payloadLen = qToBigEndian(uint32_t(length));
    CalcPktCrc(pkt, length);
}

void CCommProtocol::BuildPkt(pkt_t* pkt, uint32_t type, uint32_t word, unsigned byteCount, const unsigned char* bytes)
{
    BuildPkt(pkt, type, 1, &word, byteCount, bytes);
}

void CCommProtocol::BuildPkt(pkt_t* pkt, uint32_t type, unsigned byteCount, const unsigned char* bytes)
{
    BuildPkt(pkt, type, 0, nullptr, byteCount, bytes);
}

void CCommProtocol::BuildPkt(pkt_t* pkt, uint32_t type, unsigned wordCount, const uint32_t* words)
{
    BuildPkt(pkt, type, wordCount, words, 0, nullptr);
}

void CCommProtocol::BuildPkt(pkt_t* pkt, uint32_t type, uint32_t word)
{
    BuildPkt(pkt, type, 1, &word, 0, nullptr);
}

void CCommProtocol::BuildPkt(pkt_t* pkt, uint32_t type)
{
    BuildPkt(pkt, type, 0, nullptr, 0, nullptr);
}

void CCommProtocol::FreePkt(pkt_t* pkt)
{
    // A nonzero test works in either byte order. After a failed read the length may be set while
    // the payload is null, which delete[] accepts; a second call finds 0 and frees nothing.
    if (pkt->payloadLen != 0) {
        delete[] pkt->payload;
        pkt->payloadLen = 0;
    }
    pkt->payload = nullptr;
}

uint32_t CCommProtocol::CalcPktCrc(pkt_t* pkt, unsigned payloadLen)
{
    unsigned char header[8];
    HeaderBytes(pkt, header);
    // The header's CRC is the starting value for the payload's, so both count as one run of bytes.
    uint32_t crc = Crc32(header, sizeof header, 0);
    if (payloadLen)
        crc = Crc32(pkt->payload, payloadLen, crc);
    pkt->crc = qToBigEndian(crc);
    return crc;
}

void CCommProtocol::sendpkt(const pkt_t* pkt)
{
    int written = 0;
    // The temporary from CharsOf lives until the end of this full statement, so its characters are
    // valid throughout the write.
    mSerial->Write(reinterpret_cast<const unsigned char*>(CharsOf(pkt->pktType).c), 4, &written);
    const uint32_t length = qFromBigEndian(pkt->payloadLen);
    // An empty packet goes out as type and CRC alone, 8 bytes, although its CRC still covers a
    // zero length. One with a single word takes 16.
    if (length != 0) {
        mSerial->Write(reinterpret_cast<const unsigned char*>(&pkt->payloadLen), 4, &written);
        mSerial->Write(pkt->payload, int(length), &written);
    }
    mSerial->Write(reinterpret_cast<const unsigned char*>(&pkt->crc), 4, &written);
}

int CCommProtocol::ReadFully(unsigned char* buffer, int count, int maxCalls)
{
    int got = 0;
    // A call that delivers nothing still uses up one of maxCalls. For 4 bytes in 3 calls,
    // deliveries of 2, 0 and 2 succeed, while 2, 0 and 1 return 3.
    for (int call = 0; call < maxCalls && got < count; ++call) {
        const int n = mSerial->Read(buffer + got, count - got);
        if (n > 0)
            got += n < count - got ? n : count - got;
    }
    return got;
}

void CCommProtocol::DropPayload(pkt_t* pkt)
{
    delete[] pkt->payload;
    pkt->payload = nullptr;
    pkt->payloadLen = 0;
}

int CCommProtocol::ReadLength(pkt_t* pkt, const pktDesc& desc)
{
    unsigned char raw[4];
    const int got = ReadFully(raw, 4, kLengthReadCalls);
    if (got < 4) {
        fprintf(stderr, "Timed out reading payload length.  Wanted 4 bytes, only got %lu.\n", (unsigned long)got);
        return kRecvTimedOut;
    }
    // The field keeps the received byte order for the CRC check; the range test uses the
    // host-order copy.
    std::memcpy(&pkt->payloadLen, raw, 4);
    const uint32_t length = LoadBe32(raw);
    // This test comes before ReadPayload allocates, so a corrupt length cannot ask for more than
    // the type's maximum, 16396 bytes at the largest.
    if (length >= desc.minPayloadLen && length <= desc.maxPayloadLen)
        return kRecvOk;
    fprintf(stderr, "Bad payload length of %lu bytes received.  Valid range %d to %d for type %.4s\n",
            (unsigned long)length, int(desc.minPayloadLen), int(desc.maxPayloadLen), CharsOf(pkt->pktType).c);
    return length < desc.minPayloadLen ? kRecvTooShort : kRecvTooLong;
}

int CCommProtocol::ReadPayload(pkt_t* pkt, uint32_t length)
{
    auto* buffer = new unsigned char[length];
    const int got = ReadFully(buffer, int(length), kPayloadReadCalls);
    if (uint32_t(got) < length) {
        fprintf(stderr, "Timed out reading payload for pkt type %.4s.  Only %lu of %lu bytes received.\n",
                CharsOf(pkt->pktType).c, (unsigned long)got, (unsigned long)length);
        delete[] buffer;
        return kRecvTimedOut;
    }
    // The packet takes ownership only of a complete buffer; a partial one has been deleted above.
    pkt->payload = buffer;
    return kRecvOk;
}

int CCommProtocol::ReadCrc(pkt_t* pkt)
{
    unsigned char raw[4];
    const int got = ReadFully(raw, 4, kCrcReadCalls);
    if (got < 4) {
        fprintf(stderr, "%s:%d Timed out reading CRC32 for pkt type %.4s. Only %ld of %ld bytes received.\n", __FILE__,
                __LINE__, CharsOf(pkt->pktType).c, long(got), 4L);
        // Dropping the payload also zeroes the length, so a later FreePkt has nothing to release.
        DropPayload(pkt);
        return kRecvTimedOut;
    }
    std::memcpy(&pkt->crc, raw, 4);
    return kRecvOk;
}

int CCommProtocol::recvpkt(pkt_t* pkt)
{
    return ReceivePacket(pkt, kSearchTimeMs);
}

// recvpkt with the given search time. A read that finds the port closed ends the search at once:
// nothing can arrive any more.
int CCommProtocol::ReceivePacket(pkt_t* pkt, int64_t searchMs)
{
    // Clearing the fields first lets the caller use FreePkt after any result. A payload left from
    // an earlier packet must be freed before this, or its pointer is lost.
    pkt->pktType = kNvld;
    pkt->payloadLen = 0;
    pkt->payload = nullptr;
    const int64_t start = GetTimeMs();
    int64_t lastReading = start;
    int64_t elapsed = 0;
    int delivered = 0;
    // Slide a four-byte window over the input until it holds a known packet type.
    while (!IsKnownType(pkt->pktType) && elapsed <= searchMs) {
        // The shift happens once for each byte received, not for each read, so a read without data
        // costs no character. From "NVLD", the input H, I, Y, A gives "NVLH", "VLHI", "LHIY" and
        // then "HIYA", which is known.
        if (delivered > 0)
            pkt->pktType >>= 8;
        unsigned char byte = 0;
        delivered = mSerial->Read(&byte, 1) > 0 ? 1 : 0;
        if (!delivered && !mSerial->IsOpen())
            return kRecvTimedOut;
        if (delivered)
            pkt->pktType = (pkt->pktType & 0x00FFFFFFu) | uint32_t(byte) << 24;
        // The time is checked between reads, so a search can overrun. A one-byte read on a silent
        // line takes up to 1000 ms, so a 1250 ms search ends after the second, at about 2000 ms.
        const int64_t now = GetTimeMs();
        elapsed += now - lastReading;
        lastReading = now;
    }
    const auto desc = pktDescTable.find(pkt->pktType);
    if (desc == pktDescTable.end())
        return kRecvTimedOut;

    // Types with a minimum of 0 carry no length field; reading one would consume their CRC.
    if (desc->second.minPayloadLen != 0) {
        const int lengthResult = ReadLength(pkt, desc->second);
        if (lengthResult != kRecvOk)
            return lengthResult;
        const int payloadResult = ReadPayload(pkt, qFromBigEndian(pkt->payloadLen));
        if (payloadResult != kRecvOk)
            return payloadResult;
    }
    const int crcResult = ReadCrc(pkt);
    if (crcResult != kRecvOk)
        return crcResult;

    const uint32_t length = qFromBigEndian(pkt->payloadLen);
    unsigned char header[8];
    HeaderBytes(pkt, header);
    uint32_t computed = Crc32(header, sizeof header, 0);
    if (length)
        computed = Crc32(pkt->payload, length, computed);
    const uint32_t received = qFromBigEndian(pkt->crc);
    if (received != computed) {
        fprintf(stderr, "%s:%d Invalid CRC32 for pkt type %.4s.  Received 0x%08x, computed 0x%08x.\n", __FILE__,
                __LINE__, CharsOf(pkt->pktType).c, received, computed);
        DropPayload(pkt);
        return kRecvBadCrc;
    }
    // From here on the length is in host order, as DecodeResponse and BytesFrom expect, unlike in
    // a packet made by BuildPkt.
    pkt->payloadLen = length;
    return kRecvOk;
}

// Reads fixed offsets without testing lengths, relying on ReceivePacket having enforced the type's
// minimum. Parameter responses hold the id at 0 and the status at 4, with the value from 8, or for
// "PIDC" a kind at 8 and text from 12. A nonzero status returns before text is changed.
int CCommProtocol::DecodeResponse(const pkt_t& pkt, std::string& text)
{
    switch (pkt.pktType) {
    case PktType("HIYA"):
    case PktType("DTMI"):
        text = Decimal(LoadBe32(pkt.payload));
        return ePktOk;
    case PktType("IAMA"): {
        const auto* begin = reinterpret_cast<const char*>(pkt.payload);
        // The name ends at the first NUL or at the payload's end, so it needs no terminator.
        text.assign(begin, strnlen(begin, pkt.payloadLen));
        return ePktOk;
    }
    case PktType("P32C"): {
        const int status = StatusResult(LoadBe32(pkt.payload + 4));
        if (status >= 0)
            return status;
        text = Decimal(LoadBe32(pkt.payload + 8));
        return ePktOk;
    }
    case PktType("PSTC"): {
        const int status = StatusResult(LoadBe32(pkt.payload + 4));
        if (status >= 0)
            return status;
        text = BytesFrom(pkt, 8);
        return ePktOk;
    }
    case PktType("PIDC"): {
        const int status = StatusResult(LoadBe32(pkt.payload + 4));
        if (status >= 0)
            return status;
        // Kind 0 (a numeric value) is not used by any operation: success, text left as it was.
        const uint32_t kind = LoadBe32(pkt.payload + 8);
        if (kind == 1)
            text = BytesFrom(pkt, 12);
        return kind <= 1 ? ePktOk : ePktUnknownValueKind;
    }
    default: // "2U2!": nothing to decode
        return ePktOk;
    }
}

int CCommProtocol::RecvResponse(uint32_t requestType, std::string& text)
{
    // Without a parameter id, an answer of the expected type is accepted whichever parameter it
    // names.
    return ReceiveResponse(requestType, std::nullopt, text);
}

int CCommProtocol::Exchange(const pkt_t* request, std::string& text)
{
    // Purging before the send discards leftovers of earlier exchanges; done after it, the purge
    // could discard the answer itself.
    mSerial->PurgeInput();
    sendpkt(request);
    return ReceiveResponse(request->pktType, RequestedParameter(request), text);
}

int CCommProtocol::ReceiveResponse(uint32_t requestType, std::optional<uint32_t> paramId, std::string& text)
{
    const auto expected = responseTable.find(requestType);
    // A request type with no entry expects a type that ReceivePacket does not deliver, so it can
    // end only in a NACK's result, a receive error or ePktUnexpectedResponse.
    const uint32_t expectedType = expected == responseTable.end() ? kNvld : expected->second;
    const int64_t start = GetTimeMs();
    pkt_t pkt{kNvld, 0, nullptr, 0};
    int received = ReceivePacket(&pkt, kSearchTimeMs);
    while (received == kRecvOk && AnswersOtherParameter(pkt, expectedType, paramId)) {
        fprintf(stderr, "%s:%d: skipped a late %.4s for parameter %lu (asked for %lu)\n", __FILE__, __LINE__,
                CharsOf(pkt.pktType).c, (unsigned long)LoadBe32(pkt.payload), (unsigned long)*paramId);
        FreePkt(&pkt);
        // Skipped packets share one time budget: if 400 ms have passed, 850 of the 1250 remain.
        // Once it is negative the search loop does not run and the result is a time-out.
        received = ReceivePacket(&pkt, kSearchTimeMs - (GetTimeMs() - start));
    }
    int result = ePktOk;
    if (received == kRecvTimedOut || received == kRecvBadCrc) {
        result = received; // 1 and 4 keep their meaning
    } else if (received == kRecvTooLong) {
        result = ePktPayloadTooLong;
    } else if (received == kRecvTooShort) {
        result = ePktPayloadTooShort;
    } else if (received != kRecvOk) {
        fprintf(stderr, "%s:%d recvpkt() got other result code of %d\n", __FILE__, __LINE__, received);
        result = ePktUnexpectedResponse;
    } else {
        if (expected != responseTable.end() && pkt.pktType == expectedType) {
            result = DecodeResponse(pkt, text);
        } else if (pkt.pktType == kNack) {
            result = NackResult(pkt);
        } else {
            fprintf(stderr, "%s:%d: got unhandled response pkt type of %.4s\n", __FILE__, __LINE__,
                    CharsOf(pkt.pktType).c);
            result = ePktUnexpectedResponse;
        }
    }
    // Text has been copied out of the payload by now, so one release serves success and failure
    // alike.
    FreePkt(&pkt);
    return result;
}

bool CCommProtocol::SendFile(const std::string& fileName, std::string* sentName)
{
    if (mProgress)
        mProgress->SetProgress(0.0f);
    pkt_t request{kNvld, 0, nullptr, 0};
    BuildPkt(&request, PktType("EDTM"), uint32_t(0));
    std::string text;
    const int result = Exchange(&request, text);
    FreePkt(&request);
    // Without a good answer to the "EDTM" request the file transfer is not started. The answer's
    // text is not used.
    if (result != ePktOk)
        return false;
    return TransferFile(mSerial, mProgress, fileName, sentName);
}

int64_t CCommProtocol::GetTimeMs()
{
    // A clock function, when set, replaces the system's. The default is steady, so changes to the
    // time of day do not disturb the time-outs.
    if (mClock)
        return mClock();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
