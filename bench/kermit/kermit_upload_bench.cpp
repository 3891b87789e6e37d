// Upload rate of the Kermit sender over a pseudo-terminal next to C-Kermit's own sender, interleaved,
// into the same receiver (G-Kermit), at 2048- and 94-byte packets and block
// checks 1, 2 and 3. The peers' fixed start-up and exit delays are removed by subtracting a 100-byte
// transfer from the big one; the 100-byte transfer itself is the fixed cost.
#include "comm_protocol.h"
#include "fd_serial_port.h"
#include "file_transfer.h"
#include "kermit_context.h"
#include "kermit_engine.h"
#include "kermit_status.h"
#include "linux_serial_if.h"
#include "peer_process.h"
#include "pty_pair.h"
#include "sim_fixture.h"
#include "test_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kSmallSize = 100;
constexpr int kRounds = 2; // best of, each round interleaving both senders

struct Run {
    double seconds = 0;
    uint64_t wireBytes = 0;
    uint64_t writeCalls = 0;
    int blockCheck = 0; // as the receiver answered "S" (ours only)
    bool ok = false;
};

struct Setup {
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

// The receiver reads and writes the master side through its standard input and output. C-Kermit
// receiving there stalls, and on the slave side it would leave no tty path for C-Kermit's sender:
// G-Kermit is the receiver of both senders.
// Our packet length is the receiver's; C-Kermit sets its own (with G-Kermit's limit it fails).
std::vector<std::string> ReceiverArgv(const Setup& s, bool limitLength)
{
    if (!limitLength)
        return {"gkermit", "-r", "-q", "-w"};
    return {"gkermit", "-r", "-q", "-w", "-e", std::to_string(s.packetLength)};
}

// Our sender: writes the slave side.
Run SendOurs(const Setup& s, const CTempDir& source, const std::string& name)
{
    CTempDir target;
    PtyPair pty;
    Run run;
    const auto start = Clock::now();
    CPeerProcess receiver(ReceiverArgv(s, true), target.Path(), pty.MasterFd());
    const int slave = open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY);
    CRecordingPort port(slave);
    const std::string previous = std::filesystem::current_path();
    std::filesystem::current_path(source.Path());
    // As TransferFile, but offering the block check of the row, as a module answering with it would
    // have the sender use.
    std::string fileName = name;
    char* filelist[] = {fileName.data(), nullptr};
    auto k = std::make_unique<KermitContext>();
    KermitStatus status{};
    bool sent = KermitInit(k.get(), &status, filelist, &port) == 0;
    k->bct = static_cast<int16_t>(s.blockCheck);
    sent = sent && KermitRunTransfer(k.get(), &status, nullptr);
    k->io.closefile(k.get(), 0, 1);
    std::filesystem::current_path(previous);
    run.ok = sent && receiver.Wait(300000) == 0 &&
             ReadWholeFile(target.Path() + "/" + name) == ReadWholeFile(source.Path() + "/" + name);
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.wireBytes = port.BytesWritten();
    run.writeCalls = port.WriteCalls();
    run.blockCheck = port.AnsweredBlockCheck();
    close(slave);
    return run;
}

// C-Kermit's sender on the slave side.
Run SendCKermit(const Setup& s, const CTempDir& source, const std::string& name)
{
    CTempDir target;
    PtyPair pty;
    Run run;
    const auto start = Clock::now();
    CPeerProcess receiver(ReceiverArgv(s, false), target.Path(), pty.MasterFd());
    const std::string settings = "set send packet-length " + std::to_string(s.packetLength) + ", set block-check " +
                                 std::to_string(s.blockCheck) + ", set exit hangup off";
    CPeerProcess sender(
        {"kermit", "-Y", "-B", "-q", "-l", pty.SlavePath(), "-b", "38400", "-i", "-C", settings, "-s", name},
        source.Path(), "/dev/null", false);
    run.ok = receiver.Wait(300000) == 0 &&
             ReadWholeFile(target.Path() + "/" + name) == ReadWholeFile(source.Path() + "/" + name);
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    sender.Wait(5000);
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
    run.ok = protocol.SendFile(source.Path() + "/" + name) &&
             ReadWholeFile(sim.UploadDir() + "/42-" + name) == ReadWholeFile(source.Path() + "/" + name);
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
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
        ck.small = Best(ck.small, SendCKermit(s, source, "small.ylos"));
        ours.big = Best(ours.big, SendOurs(s, source, bigName));
        ck.big = Best(ck.big, SendCKermit(s, source, bigName));
    }
    const bool ok = ours.small.ok && ours.big.ok && ck.small.ok && ck.big.ok;
    const double oursRate = ours.Rate(s.bigSize);
    const double ckRate = ck.Rate(s.bigSize);
    std::printf("%-8s %5d  %d(%d) %7.2f %7.2f  %5.2f  %6.3f %6.3f  %5.3f  %5.2f%s\n", "gkermit", s.packetLength,
                s.blockCheck, ours.big.blockCheck, oursRate / 1e6, ckRate / 1e6, oursRate / ckRate, ours.small.seconds,
                ck.small.seconds, static_cast<double>(s.bigSize) / static_cast<double>(ours.big.wireBytes),
                static_cast<double>(ours.big.writeCalls) / (static_cast<double>(ours.big.wireBytes) / s.packetLength),
                ok ? "" : (ours.small.ok && ours.big.ok ? "  (C-KERMIT FAILED)" : "  (OURS FAILED)"));
    std::fflush(stdout);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!ProgramAvailable("gkermit") || !ProgramAvailable("kermit")) {
        std::printf("gkermit and kermit are needed\n");
        return 1;
    }
    // "quick": the 2048-byte gkermit row only, e.g. under a profiler.
    const bool quick = argc > 1 && std::string(argv[1]) == "quick";
    constexpr size_t kLongSize = 4u << 20;
    constexpr size_t kShortSize = 1u << 20;
    CTempDir source;
    source.Write("long.ylos", RandomBytes(kLongSize, 1));
    source.Write("short.ylos", RandomBytes(kShortSize, 3));
    source.Write("small.ylos", RandomBytes(kSmallSize, 2));
    std::printf("net rates in MB/s (file bytes), best of %d interleaved rounds; bc = block check set (G-Kermit's "
                "answer to ours)\n",
                kRounds);
    std::printf("receiver  plen  bc     ours  kermit  ratio  100B ours kermit  wire   writes/pkt\n");
    bool ok = true;
    for (const int length : {2048, 94}) {
        for (const int bc : {1, 2, 3}) {
            const Setup s{length, bc, length == 2048 ? kLongSize : kShortSize};
            ok = Measure(s, source, length == 2048 ? "long.ylos" : "short.ylos") && ok;
            if (quick)
                return ok ? 0 : 1;
        }
    }
    const Run simSmall = SendSimulator(source, "small.ylos");
    const Run simBig = SendSimulator(source, "long.ylos");
    std::printf("ours -> qlix-sim: 4 MiB %.2f s, 100 B %.2f s, net %.2f MB/s%s\n", simBig.seconds, simSmall.seconds,
                static_cast<double>(kLongSize - kSmallSize) / (simBig.seconds - simSmall.seconds) / 1e6,
                simBig.ok && simSmall.ok ? "" : " (TRANSFER FAILED)");
    return ok ? 0 : 1;
}
