// Feeds arbitrary module bytes through readpkt and KermitStep while a file of a few input blocks
// with runs of equal bytes is being sent.
// With the first input byte odd, the harness repairs the block check of every packet in the
// input (type chosen by that byte) so that the engine's deeper states are reached.
#include "kermit_check.h"
#include "kermit_context.h"
#include "kermit_engine.h"
#include "kermit_status.h"
#include "serial_if.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Serves the fuzz input as the module's bytes; fails reads once it is used up.
class CFuzzPort : public CSerialIF
{
public:
    explicit CFuzzPort(std::string bytes) : mBytes(std::move(bytes)) {}
    void Enumerate() override {}
    bool Open(int) override { return true; }
    void Close() override {}
    bool IsOpen() override { return true; }
    int GetPortCount() override { return 1; }
    int Read(unsigned char* buffer, int count) override
    {
        if (mPos >= mBytes.size())
            return -1;
        int n = 0;
        while (n < count && mPos < mBytes.size())
            buffer[n++] = static_cast<unsigned char>(mBytes[mPos++]);
        return n;
    }
    bool Write(const unsigned char*, int count, int* written) override
    {
        *written = count;
        return true;
    }
    void PurgeInput() override {}

private:
    std::string mBytes;
    size_t mPos = 0;
};

std::string gSourcePath;

void RemoveSourceFile()
{
    unlink(gSourcePath.c_str());
}

// A little over two input blocks of varied bytes between runs of 3 to 200 equal bytes (repeat
// prefixing, the longest run and one more, runs split at the limit), with runs of a prefix
// character across the end of each input block.
std::string SourceContent()
{
    constexpr int kRuns[] = {3, 4, 94, 95, 200, 7, 188, 3, 150, 20};
    std::string content;
    uint32_t state = 12345;
    for (int r = 0; content.size() < 9000; ++r) {
        const int varied = 50 + r * 37 % 250;
        for (int i = 0; i < varied; ++i) {
            state = state * 1103515245u + 12345u;
            content += static_cast<char>(state >> 16);
        }
        content.append(static_cast<size_t>(kRuns[r % 10]), static_cast<char>(r * 53));
    }
    content.replace(4000, 200, 200, '#');
    content.replace(8150, 100, 100, '~');
    return content;
}

// The file the sender reads; removed again when the fuzzer exits.
const char* SourceFile()
{
    static std::string path = [] {
        char name[] = "/tmp/fuzz_kermit_XXXXXX";
        const int fd = mkstemp(name);
        const std::string content = SourceContent();
        if (fd >= 0) {
            [[maybe_unused]] const ssize_t n = write(fd, content.data(), content.size());
            close(fd);
        }
        gSourcePath = name;
        std::atexit(RemoveSourceFile);
        return std::string(name);
    }();
    return path.c_str();
}

// Rewrites the check of every start-mark-to-CR packet as a check of the given type.
std::string RepairChecks(const std::string& in, int type, const KermitContext* k)
{
    std::string out;
    size_t pos = 0;
    while (pos < in.size()) {
        const size_t start = in.find('\x01', pos);
        const size_t end = start == std::string::npos ? std::string::npos : in.find('\r', start);
        if (end == std::string::npos) {
            out += in.substr(pos);
            break;
        }
        out += in.substr(pos, start - pos + 1);
        std::string body = in.substr(start + 1, end - start - 1);
        if (body.size() >= 3) {
            const int c = body[2] == 'S' || body.size() < 8 ? 1 : type;
            body[0] = static_cast<char>(32 + body.size() - 1 + c);
            if (body.size() - 1 + c > 94)
                body[0] = ' ';
            unsigned char check[3];
            const int n = KermitPutCheck(k, c, reinterpret_cast<const unsigned char*>(body.data()),
                                         static_cast<int>(body.size()), check);
            body.append(reinterpret_cast<char*>(check), static_cast<size_t>(n));
        }
        out += body + '\r';
        pos = end + 1;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int mode = data[0];
    std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    static char name[1024];
    std::snprintf(name, sizeof name, "%s", SourceFile());
    char* filelist[] = {name, nullptr};

    auto k = std::make_unique<KermitContext>();
    KermitStatus status{};
    CFuzzPort* port = nullptr;
    if (mode & 1) {
        KermitInitCrcTables(k.get());
        input = RepairChecks(input, (mode >> 1) % 3 + 1, k.get());
    }
    auto owned = std::make_unique<CFuzzPort>(input);
    port = owned.get();
    if (KermitInit(k.get(), &status, filelist, port) != 0)
        return 0;
    if (KermitStep(K_SEND, k.get(), 0, &status) == KERMIT_ERROR)
        return 0;
    for (int steps = 0; steps < 100000; ++steps) {
        const int length = k->io.readpkt(k.get(), k->rdata, kKermitMaxPacket);
        if (length < 0)
            break;
        const int result = KermitStep(K_PROCESS, k.get(), length, &status);
        if (result == KERMIT_ERROR || result == KERMIT_DONE)
            break;
    }
    k->io.closefile(k.get(), 0, 1);
    return 0;
}
