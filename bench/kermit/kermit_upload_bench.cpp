// Upload rate of the Kermit sender over a pseudo-terminal next to C-Kermit's own sender, interleaved,
// into the same receiver (G-Kermit on the pty master, or C-Kermit on a tty joined by a relay), at 2048-
// and 94-byte packets and block checks 1, 2 and 3. The peers' fixed start-up and exit delays are removed
// by subtracting a 100-byte transfer from the big one; the 100-byte transfer itself is the fixed cost.
#include "comm_protocol.h"
#include "fd_serial_port.h"
#include "file_transfer.h"
#include "kermit_context.h"
#include "kermit_engine.h"
#include "kermit_status.h"
#include "linux_serial_if.h"
#include "peer_process.h"
#include "pty_pair.h"
#include "pty_relay.h"
#include "sim_fixture.h"
#include "test_files.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kSmallSize = 100;
constexpr int kRounds = 3; // best of, each round interleaving both senders
constexpr int kReceiverWaitMs = 30000;
constexpr int kReceiverSettleMs = 400;

struct Run {
    double seconds = 0;
    uint64_t wireBytes = 0;
    uint64_t writeCalls = 0;
    double cpuSeconds = 0; // of the sending thread or process
    int blockCheck = 0;    // as the receiver answered "S" (ours only)
    bool ok = false;
};

enum class Receiver { GKermit, CKermit };

struct Setup {
    Receiver receiver;
    int packetLength;
    int blockCheck;
    size_t bigSize;
};

// The serial port of the benchmark: counts write calls and keeps the receiver's answer to "S".
class CRecordingPort : public CFdSerialPort
{
public:
    using CFdSerialPort::CFdSerialPort;
    int ReadAvailable(unsigned char* buffer, int count, int waitMs) override
    {
        const int got = CFdSerialPort::ReadAvailable(buffer, count, waitMs);
        if (got > 0 && mFirst.size() < 64)
            mFirst.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(got));
        return got;
    }
    bool Write(const unsigned char* buffer, int count, int* written) override
    {
        ++mWriteCalls;
        return CFdSerialPort::Write(buffer, count, written);
    }
    uint64_t WriteCalls() const { return mWriteCalls; }
    // CHKT of the first packet received (the acknowledgement of "S").
    int AnsweredBlockCheck() const
    {
        const size_t soh = mFirst.find('\x01');
        if (soh == std::string::npos || mFirst.size() < soh + 12)
            return 0;
        return mFirst[soh + 4 + 7] - '0';
    }

private:
    std::string mFirst;
    uint64_t mWriteCalls = 0;
};

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Where the receiver runs and where a sender writes. G-Kermit reads and writes the master side of one
// pseudo-terminal through its standard input and output; the sender opens the slave. C-Kermit as
// receiver needs a tty path of its own (on the master side it stalls): it sits on the slave of a
// second pseudo-terminal joined to the first by a relay, so the sender's side is the same tty path
// for both senders.
struct Line {
    std::unique_ptr<PtyPair> pty;
    std::unique_ptr<CPtyRelay> relay;
    std::unique_ptr<CPeerProcess> receiver;
    std::string senderPath;
};

// C-Kermit's settings on both sides: the row's block check, stop and wait (our sender has one packet
// in flight), binary, no modem signals.
std::string CKermitSettings(const Setup& s, const std::string& path)
{
    return "set line " + path +
           ", set carrier-watch off, set flow none, set speed 38400, set transfer mode manual, set file type binary, "
           "set exit hangup off, set window 1, set block-check " +
           std::to_string(s.blockCheck);
}

Line StartReceiver(const Setup& s, const std::string& dir)
{
    Line line;
    if (s.receiver == Receiver::GKermit) {
        line.pty = std::make_unique<PtyPair>();
        line.receiver = std::make_unique<CPeerProcess>(
            std::vector<std::string>{"gkermit", "-r", "-q", "-w", "-e", std::to_string(s.packetLength)}, dir,
            line.pty->MasterFd());
        line.senderPath = line.pty->SlavePath();
        return line;
    }
    line.relay = std::make_unique<CPtyRelay>();
    const std::string commands = CKermitSettings(s, line.relay->SidePathB()) + ", set receive packet-length " +
                                 std::to_string(s.packetLength) + ", receive, exit";
    line.receiver = std::make_unique<CPeerProcess>(std::vector<std::string>{"kermit", "-Y", "-B", "-q", "-C", commands},
                                                   dir, "/dev/null", false);
    line.senderPath = line.relay->SidePathA();
    // C-Kermit empties the line when it opens it: a packet sent before then is lost, and only its
    // time-out would bring it again. The clock starts after this pause for both senders.
    std::this_thread::sleep_for(std::chrono::milliseconds(kReceiverSettleMs));
    return line;
}

const char* ReceiverName(Receiver r)
{
    return r == Receiver::GKermit ? "gkermit" : "kermit";
}

bool Received(const CTempDir& target, const CTempDir& source, const std::string& name)
{
    return ReadWholeFile(target.Path() + "/" + name) == ReadWholeFile(source.Path() + "/" + name);
}

// Our sender, offering the row's block check as a module answering with it would have it use.
Run SendOurs(const Setup& s, const CTempDir& source, const std::string& name)
{
    CTempDir target;
    Run run;
    Line line = StartReceiver(s, target.Path());
    const auto start = Clock::now();
    const int fd = open(line.senderPath.c_str(), O_RDWR | O_NOCTTY);
    CRecordingPort port(fd);
    const std::string previous = std::filesystem::current_path();
    std::filesystem::current_path(source.Path());
    std::string fileName = name;
    char* filelist[] = {fileName.data(), nullptr};
    auto k = std::make_unique<KermitContext>();
    KermitStatus status{};
    const double cpuStart = ThreadCpuSeconds();
    bool sent = KermitInit(k.get(), &status, filelist, &port) == 0;
    k->bct = static_cast<int16_t>(s.blockCheck);
    sent = sent && KermitRunTransfer(k.get(), &status, nullptr);
    k->io.closefile(k.get(), 0, 1);
    run.cpuSeconds = ThreadCpuSeconds() - cpuStart;
    std::filesystem::current_path(previous);
    run.ok = sent && line.receiver->Wait(kReceiverWaitMs) == 0 && Received(target, source, name);
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.wireBytes = port.BytesWritten();
    run.writeCalls = port.WriteCalls();
    run.blockCheck = port.AnsweredBlockCheck();
    close(fd);
    return run;
}

// C-Kermit's sender on the same tty path, at the row's packet length and block check.
Run SendCKermit(const Setup& s, const CTempDir& source, const std::string& name)
{
    CTempDir target;
    Run run;
    Line line = StartReceiver(s, target.Path());
    const auto start = Clock::now();
    const std::string commands = CKermitSettings(s, line.senderPath) + ", set send packet-length " +
                                 std::to_string(s.packetLength) + ", send " + name + ", exit";
    CPeerProcess sender({"kermit", "-Y", "-B", "-q", "-C", commands}, source.Path(), "/dev/null", false);
    run.ok = line.receiver->Wait(kReceiverWaitMs) == 0 && Received(target, source, name);
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    sender.Wait(5000);
    run.cpuSeconds = sender.CpuSeconds();
    return run;
}

// Our sender into the module simulator, through "EDTM" and the Linux serial port.
Run SendSimulator(const CTempDir& source, const std::string& name)
{
    Run run;
    SimFixture sim({"type=VARK,serial=42"});
    if (!sim.Start())
        return run;
    CLinuxSerialIF port;
    port.Enumerate();
    if (!port.Open(port.GetPortCount() - 1))
        return run;
    CCommProtocol protocol(&port, nullptr);
    const auto start = Clock::now();
    const bool sent = protocol.SendFile(source.Path() + "/" + name);
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // The simulator stores the file after its last acknowledgement: wait for it (bounded).
    const std::string content = ReadWholeFile(source.Path() + "/" + name);
    run.ok = sent && sim.WaitForUpload("42-" + name, content.size()) == content;
    port.Close();
    return run;
}

Run Best(const Run& a, const Run& b)
{
    if (!a.ok)
        return b;
    if (!b.ok)
        return a;
    return a.seconds <= b.seconds ? a : b;
}

struct Figures {
    Run small;
    Run big;
    double Rate(size_t bigSize) const
    {
        return static_cast<double>(bigSize - kSmallSize) / std::max(1e-6, big.seconds - small.seconds);
    }
};

bool Measure(const Setup& s, const CTempDir& source, const std::string& bigName)
{
    Figures ours;
    Figures ck;
    for (int round = 0; round < kRounds; ++round) {
        ours.small = Best(ours.small, SendOurs(s, source, "small.ylos"));
        // A peer that failed both transfers of the first round fails the row without more waiting.
        const bool tryCKermit = round == 0 || ck.small.ok || ck.big.ok;
        if (tryCKermit)
            ck.small = Best(ck.small, SendCKermit(s, source, "small.ylos"));
        ours.big = Best(ours.big, SendOurs(s, source, bigName));
        if (tryCKermit)
            ck.big = Best(ck.big, SendCKermit(s, source, bigName));
    }
    const bool ok = ours.small.ok && ours.big.ok && ck.small.ok && ck.big.ok;
    const double oursRate = ours.Rate(s.bigSize);
    const double ckRate = ck.Rate(s.bigSize);
    const double packets = static_cast<double>(ours.big.wireBytes) / s.packetLength;
    std::printf("%-8s %5d  %d(%d) %7.2f %7.2f  %5.2f  %6.3f %6.3f  %5.3f  %5.2f  %6.1f %6.1f%s\n",
                ReceiverName(s.receiver), s.packetLength, s.blockCheck, ours.big.blockCheck, oursRate / 1e6,
                ckRate / 1e6, oursRate / ckRate, ours.small.seconds, ck.small.seconds,
                static_cast<double>(s.bigSize) / static_cast<double>(ours.big.wireBytes),
                static_cast<double>(ours.big.writeCalls) / packets,
                (ours.big.cpuSeconds - ours.small.cpuSeconds) / packets * 1e6,
                (ck.big.cpuSeconds - ck.small.cpuSeconds) / packets * 1e6,
                ok ? "" : (ours.small.ok && ours.big.ok ? "  (C-KERMIT FAILED)" : "  (OURS FAILED)"));
    std::fflush(stdout);
    return ok;
}

} // namespace

// Words on the command line pick rows: "gkermit" / "kermit" (receiver), "2048" / "94" (packet
// length), "bc1" / "bc2" / "bc3" (block check); a kind not named runs in full. Any word leaves out
// the simulator line.
bool Picked(const std::vector<std::string>& words, const std::vector<std::string>& kind, const std::string& value)
{
    const bool named = std::any_of(kind.begin(), kind.end(),
                                   [&](const std::string& k) { return std::count(words.begin(), words.end(), k) > 0; });
    return !named || std::count(words.begin(), words.end(), value) > 0;
}

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!ProgramAvailable("gkermit") || !ProgramAvailable("kermit")) {
        std::printf("gkermit and kermit are needed\n");
        return 1;
    }
    const std::vector<std::string> words(argv + 1, argv + argc);
    constexpr size_t kLongSize = 16u << 20;
    constexpr size_t kShortSize = 256u << 10;
    CTempDir source;
    source.Write("long.ylos", RandomBytes(kLongSize, 1));
    source.Write("short.ylos", RandomBytes(kShortSize, 3));
    source.Write("small.ylos", RandomBytes(kSmallSize, 2));
    std::printf("net rates in MB/s (file bytes), best of %d interleaved rounds; bc = block check set (the "
                "receiver's answer to ours); C-Kermit with window 1\n",
                kRounds);
    std::printf(
        "receiver  plen  bc     ours  kermit  ratio  100B ours kermit  wire   writes/pkt  cpu us/pkt ours kermit\n");
    bool ok = true;
    for (const Receiver r : {Receiver::GKermit, Receiver::CKermit}) {
        for (const int length : {2048, 94}) {
            for (const int bc : {1, 2, 3}) {
                if (!Picked(words, {"gkermit", "kermit"}, ReceiverName(r)) ||
                    !Picked(words, {"2048", "94"}, std::to_string(length)) ||
                    !Picked(words, {"bc1", "bc2", "bc3"}, "bc" + std::to_string(bc)))
                    continue;
                const Setup s{r, length, bc, length == 2048 ? kLongSize : kShortSize};
                ok = Measure(s, source, length == 2048 ? "long.ylos" : "short.ylos") && ok;
            }
        }
    }
    if (!words.empty())
        return ok ? 0 : 1;
    const Run simSmall = SendSimulator(source, "small.ylos");
    const Run simBig = SendSimulator(source, "long.ylos");
    std::printf("ours -> qlix-sim: 16 MiB %.2f s, 100 B %.2f s, net %.2f MB/s%s\n", simBig.seconds, simSmall.seconds,
                static_cast<double>(kLongSize - kSmallSize) / (simBig.seconds - simSmall.seconds) / 1e6,
                simBig.ok && simSmall.ok ? "" : " (TRANSFER FAILED)");
    return ok ? 0 : 1;
}
