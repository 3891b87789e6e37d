// Feeds arbitrary module bytes into CCommProtocol::RecvResponse. The first input byte picks the
// request type (every packet type, plus one that is none) and, with its top bit, a whole exchange
// whose request names a parameter (answers for other parameters are skipped); the rest is what the
// module sends.
// Time is simulated by the port, so reads that find no data cost nothing real.
#include "comm_protocol.h"
#include "serial_if.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>

// The file transfer is never reached from RecvResponse.
bool TransferFile(CSerialIF*, CProgressIF*, const std::string&, std::string*)
{
    return false;
}

namespace {

class FuzzPort : public CSerialIF
{
public:
    FuzzPort(const uint8_t* data, size_t size) : mData(data), mSize(size) {}

    int64_t Now() const { return mNow; }

    void Enumerate() override {}
    bool Open(int) override { return true; }
    void Close() override {}
    bool IsOpen() override { return true; }
    int GetPortCount() override { return 1; }
    int Read(unsigned char* buffer, int count) override
    {
        const size_t n = std::min(size_t(count < 0 ? 0 : count), mSize - mPos);
        if (n == 0) {
            mNow += 500 * int64_t(count) + 500; // what a silent real port costs
            return 0;
        }
        std::memcpy(buffer, mData + mPos, n);
        mPos += n;
        mNow += 1;
        return int(n);
    }
    bool Write(const unsigned char*, int count, int* written) override
    {
        if (written)
            *written = count;
        return true;
    }
    void PurgeInput() override {}

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mPos = 0;
    int64_t mNow = 0;
};

uint32_t RequestType(uint8_t selector)
{
    const size_t index = (selector & 0x7F) % (pktDescTable.size() + 1);
    if (index == pktDescTable.size())
        return PktType("NVLD");
    return std::next(pktDescTable.begin(), std::ptrdiff_t(index))->first;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    FuzzPort port(data + 1, size - 1);
    CCommProtocol protocol(&port, nullptr);
    protocol.SetClock([&port] { return port.Now(); });
    std::string text = "x";
    int result = 0;
    if (data[0] & 0x80) {
        pkt_t request{PktType("NVLD"), 0, nullptr, 0};
        protocol.BuildPkt(&request, RequestType(data[0]), uint32_t(264));
        result = protocol.Exchange(&request, text);
        protocol.FreePkt(&request);
    } else {
        result = protocol.RecvResponse(RequestType(data[0]), text);
    }
    if (result < 0 || result > 11 || result == 6)
        __builtin_trap();
    return 0;
}
