// The Kermit sender against real receivers (G-Kermit and C-Kermit) on a pseudo-terminal: the
// received files must be byte-identical.
#include "fd_serial_port.h"
#include "file_transfer.h"
#include "peer_process.h"
#include "pty_pair.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct Peer {
    const char* name;
    bool stdioOnTty;
    std::vector<std::string> (*argv)(const std::string& tty);
};

const Peer kPeers[] = {
    {"gkermit", true,
     [](const std::string&) {
         return std::vector<std::string>{"gkermit", "-r", "-q", "-w"};
     }},
    {"kermit", false,
     [](const std::string& tty) {
         return std::vector<std::string>{"kermit", "-Y", "-B", "-q", "-l", tty, "-b", "38400", "-i", "-r"};
     }},
};

struct Content {
    const char* name;
    std::string bytes;
};

const std::vector<Content>& Contents()
{
    static const std::vector<Content> contents = {
        {"empty", ""},
        {"one_byte", "\x80"},
        {"random", RandomBytes(300 * 1024, 42)},
        {"all_values", AllByteValues(40)},
        {"long_run", RunOf('\x7e', 500) + RunOf('A', 95) + RunOf('\x03', 189) + RunOf('\xff', 94)},
    };
    return contents;
}

// The one regular file the receiver left in its directory.
std::string ReceivedFile(const std::string& dir)
{
    std::string found;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file())
            continue;
        EXPECT_TRUE(found.empty()) << "more than one file: " << entry.path();
        found = entry.path().string();
    }
    return found;
}

// Changes the process's working directory for the lifetime of the object.
class CWorkingDirectory
{
public:
    explicit CWorkingDirectory(const std::string& dir) : mPrevious(std::filesystem::current_path())
    {
        std::filesystem::current_path(dir);
    }
    ~CWorkingDirectory() { std::filesystem::current_path(mPrevious); }

private:
    std::filesystem::path mPrevious;
};

class KermitPeerTransfer : public testing::TestWithParam<std::tuple<int, int>>
{
};

TEST_P(KermitPeerTransfer, ReceivedFileIsIdentical)
{
    const Peer& peer = kPeers[std::get<0>(GetParam())];
    const Content& content = Contents()[static_cast<size_t>(std::get<1>(GetParam()))];
    if (!ProgramAvailable(peer.name))
        GTEST_SKIP() << peer.name << " is not installed";
    CTempDir source;
    CTempDir target;
    const std::string name = std::string(content.name) + ".ylos";
    source.Write(name, content.bytes);
    // The receivers keep the path the sender names: send a bare name, from the source directory,
    // so that the copy lands in the receiver's own directory and never on the original.
    CWorkingDirectory here(source.Path());
    PtyPair pty;
    CPeerProcess receiver(peer.argv(pty.SlavePath()), target.Path(), pty.SlavePath(), peer.stdioOnTty);
    CFdSerialPort port(pty.MasterFd(), 50);
    ASSERT_TRUE(TransferFile(&port, nullptr, name));
    EXPECT_EQ(receiver.Wait(15000), 0);
    const std::string received = ReceivedFile(target.Path());
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(std::filesystem::path(received).filename(), name);
    EXPECT_TRUE(ReadWholeFile(received) == content.bytes) << "received file differs";
}

INSTANTIATE_TEST_SUITE_P(Receivers, KermitPeerTransfer, testing::Combine(testing::Range(0, 2), testing::Range(0, 5)),
                         [](const auto& info) {
                             return std::string(kPeers[std::get<0>(info.param)].name) + "_" +
                                    Contents()[static_cast<size_t>(std::get<1>(info.param))].name;
                         });

} // namespace
