// The Kermit receiver against real Kermit senders (Debian's gkermit and C-Kermit), each running
// with its standard input and output on a pseudo-terminal whose other side feeds the receiver.
#include "kermit_receiver.h"
#include "peer_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <random>
#include <termios.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A steady clock, so a change of the system time can neither stretch nor cut the deadline or the
// times passed to Feed and Tick.
int64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

struct PeerResult {
    KermitReceiver::State state;
    std::vector<KermitReceivedFile> files;
    std::string error;
    // Stays -1 when the pty could not be opened, when the sender had to be killed and when a
    // signal ended it.
    int exitStatus = -1;
    int blockCheck = 0;
    bool eightBit = false;
    bool repeat = false;
};

// Runs argv with the pty slave as its controlling terminal, standard input and output, and
// drives the receiver with the master side until the transfer ends.
PeerResult RunPeer(const std::vector<std::string>& argv, const KermitReceiverOptions& options, const fs::path& cwd)
{
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        return {KermitReceiver::State::eFailed, {}, "openpty failed"};
    // Raw mode is set before the sender starts. Otherwise the terminal would echo packets back,
    // turn the carriage return that ends them into a newline and treat control characters as
    // signals or line editing.
    termios tio{};
    tcgetattr(slave, &tio);
    cfmakeraw(&tio);
    tcsetattr(slave, TCSANOW, &tio);

    // Set before the fork, so the sender does not inherit the master side of its own terminal.
    fcntl(master, F_SETFD, FD_CLOEXEC);
    CPeerProcess sender(argv, cwd.string(), slave, true);
    // Reading the master gives EIO only once every slave descriptor is closed. With this copy left
    // open the loop below would miss the sender's exit and run to its deadline.
    close(slave);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);

    // The master is non-blocking, so a write may take part of a reply or none. The loop retries
    // until the whole packet is out and gives up only on other errors.
    KermitReceiver receiver(options, [&](const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = write(master, bytes.data() + done, bytes.size() - done);
            if (n > 0)
                done += size_t(n);
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
                return;
        }
    });
    // When the 90 seconds run out the state is still eRunning, which the test reports as a
    // failure.
    const int64_t deadline = NowMs() + 90000;
    while (receiver.GetState() == KermitReceiver::State::eRunning && NowMs() < deadline) {
        pollfd p{master, POLLIN, 0};
        // The 50 ms limit keeps Tick running while the line is silent. The result of poll is not
        // needed, because a read without data fails with EAGAIN and falls through to Tick.
        poll(&p, 1, 50);
        uint8_t buffer[4096];
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n > 0)
            receiver.Feed(buffer, size_t(n), NowMs());
        else if (n < 0 && errno == EIO)
            break; // the sender exited
        receiver.Tick(NowMs());
    }
    // Let the sender read its last acknowledgement and exit.
    std::optional<int> status = sender.Poll();
    // At most 100 rounds of 50 ms, about 5 seconds. Reading on keeps the sender from blocking on a
    // full terminal buffer before it can exit.
    for (int i = 0; i < 100 && !status; ++i) {
        uint8_t drain[256];
        (void)!read(master, drain, sizeof drain);
        usleep(50000);
        status = sender.Poll();
    }
    // A sender still running then is killed when it goes out of scope.
    close(master);
    PeerResult result{receiver.GetState(), receiver.Files(), receiver.Error()};
    result.exitStatus = status.value_or(-1);
    result.blockCheck = receiver.BlockCheck();
    result.eightBit = receiver.EightBitPrefixing();
    result.repeat = receiver.RepeatPrefixing();
    return result;
}

struct Sample {
    const char* name;
    std::vector<uint8_t> (*make)();
};

std::vector<uint8_t> Empty()
{
    return {};
}
std::vector<uint8_t> OneByte()
{
    // A carriage return with the top bit set, so this one byte is both a control character and
    // 8-bit data.
    return {0x8D};
}
std::vector<uint8_t> Random300K()
{
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(12345);
    std::vector<uint8_t> v(300 * 1024 + 17);
    for (auto& b : v)
        b = uint8_t(rng());
    return v;
}
std::vector<uint8_t> AllBytes()
{
    // 40 * 256 bytes plus six runs of 200 make 11440 bytes.
    std::vector<uint8_t> v;
    for (int rep = 0; rep < 40; ++rep)
        for (int i = 0; i < 256; ++i)
            v.push_back(uint8_t(i));
    // runs for the repeat prefix, including the prefix characters themselves
    for (uint8_t b : {uint8_t('~'), uint8_t('#'), uint8_t('&'), uint8_t(0), uint8_t(0xFF), uint8_t(0x81)})
        v.insert(v.end(), 200, b);
    return v;
}

// Tests pick a sample by its index here. The Range(0, 4) and Values(3) in the suites below depend
// on the number and order of the entries.
const Sample kSamples[] = {
    {"empty", Empty}, {"one_byte", OneByte}, {"random_300k", Random300K}, {"all_bytes", AllBytes}};

enum class Peer { eGkermit, eCkermit };

class KermitPeerTest : public ::testing::TestWithParam<std::tuple<Peer, int, int>>
{
protected:
    void SetUp() override
    {
        // The name holds the process id, sample index and variant but not the sender. Both senders
        // can use the same directory in turn, because TearDown removes it after each case.
        mDir = fs::temp_directory_path() /
               ("qlix-kermit-" + std::to_string(getpid()) + "-" + std::to_string(std::get<1>(GetParam())) + "-" +
                std::to_string(std::get<2>(GetParam())));
        fs::create_directories(mDir);
    }
    void TearDown() override { fs::remove_all(mDir); }
    fs::path mDir;
};

KermitReceiverOptions Variant(int v)
{
    KermitReceiverOptions o;
    switch (v) {
    case 1: // short packets only, type-1 check, no repeat prefix, 8th-bit prefix requested
        o.longPackets = false;
        o.blockCheck = 1;
        o.repeatPrefix = ' ';
        o.eightBitPrefix = '&';
        break;
    case 2: // type-2 check, no attributes
        o.blockCheck = 2;
        o.attributes = false;
        o.maxlx = 500;
        break;
    case 3: // sliding windows and very long packets offered
        o.window = 8;
        o.maxlx = 9024;
        break;
    default:
        break;
    }
    return o;
}

TEST_P(KermitPeerTest, ReceivesByteIdenticalFile)
{
    auto [peer, sampleIndex, variant] = GetParam();
    const char* program = peer == Peer::eGkermit ? "gkermit" : "kermit";
    if (!ProgramAvailable(program))
        GTEST_SKIP() << program << " is not installed";
    const Sample& sample = kSamples[sampleIndex];
    std::vector<uint8_t> content = sample.make();
    fs::path file = mDir / (std::string(sample.name) + ".ylos");
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before the sender opens it.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(content.data()), std::streamsize(content.size()));

    std::vector<std::string> argv;
    // Both commands ask for binary transfer and unconverted names, since the test compares name
    // and bytes exactly. The bare file name is enough because the sender runs in mDir.
    if (peer == Peer::eGkermit)
        argv = {"gkermit", "-q", "-i", "-P", "-s", file.filename().string()};
    else
        argv = {"kermit",
                "-Y",
                "-H",
                "-B",
                "-q",
                "-C",
                "set file names literal, set file type binary, set exit hangup off, send " + file.filename().string() +
                    ", exit"};

    PeerResult r = RunPeer(argv, Variant(variant), mDir);
    ASSERT_EQ(r.state, KermitReceiver::State::eDone) << r.error;
    ASSERT_EQ(r.files.size(), 1u);
    EXPECT_EQ(r.files[0].name, file.filename().string());
    EXPECT_TRUE(r.files[0].complete);
    EXPECT_EQ(r.files[0].data, content);
    // A negative size means that the sender announced none.
    if (r.files[0].announcedSize >= 0) {
        EXPECT_EQ(r.files[0].announcedSize, (long long)content.size());
    }
    EXPECT_EQ(r.exitStatus, 0);
    // With default options both senders have to settle on the type-3 check and repeat counts.
    if (variant == 0) {
        EXPECT_EQ(r.blockCheck, 3);
        EXPECT_TRUE(r.repeat);
    }
    if (variant == 1) {
        EXPECT_EQ(r.blockCheck, 1);
        EXPECT_TRUE(r.eightBit);
        EXPECT_FALSE(r.repeat);
    }
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Peer, int, int>>& info)
{
    // Gives names such as gkermit_random_300k_v0, using only the letters, digits and underscores
    // that GoogleTest accepts.
    auto [peer, sample, variant] = info.param;
    return std::string(peer == Peer::eGkermit ? "gkermit_" : "ckermit_") + kSamples[sample].name + "_v" +
           std::to_string(variant);
}

// Two senders by four samples with default options: 8 cases.
INSTANTIATE_TEST_SUITE_P(Senders, KermitPeerTest,
                         ::testing::Combine(::testing::Values(Peer::eGkermit, Peer::eCkermit), ::testing::Range(0, 4),
                                            ::testing::Values(0)),
                         CaseName);
// Index 3 is all_bytes, whose high-bit bytes, control characters and long runs exercise the
// prefixes that the variants change. Two senders by three variants give 6 cases.
INSTANTIATE_TEST_SUITE_P(ReceiverVariants, KermitPeerTest,
                         ::testing::Combine(::testing::Values(Peer::eGkermit, Peer::eCkermit), ::testing::Values(3),
                                            ::testing::Values(1, 2, 3)),
                         CaseName);

} // namespace
