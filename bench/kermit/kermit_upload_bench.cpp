// Upload rate of the Kermit sender over a pseudo-terminal into G-Kermit's receiver, next to
// C-Kermit's own sender into the same receiver. The peers' fixed start-up and exit delays are
// removed by subtracting a 100-byte transfer from the 16 MiB one.
#include "comm_protocol.h"
#include "fd_serial_port.h"
#include "file_transfer.h"
#include "linux_serial_if.h"
#include "peer_process.h"
#include "pty_pair.h"
#include "sim_fixture.h"
#include "test_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kBigSize = 16u << 20;
constexpr size_t kSmallSize = 100;

struct Run {
    double seconds = 0;
    uint64_t wireBytes = 0;
    bool ok = false;
};

const std::vector<std::string> kReceiver = {"gkermit", "-r", "-q", "-w"};

// Both senders write to the slave side of a pseudo-terminal; the receiver reads the master side.

// Our sender.
Run SendOurs(const CTempDir& source, const std::string& name)
{
    CTempDir target;
    PtyPair pty;
    Run run;
    const auto start = Clock::now();
    CPeerProcess receiver(kReceiver, target.Path(), pty.MasterFd());
    const int slave = open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY);
    CFdSerialPort port(slave);
    const std::string previous = std::filesystem::current_path();
    std::filesystem::current_path(source.Path());
    const bool sent = TransferFile(&port, nullptr, name);
    std::filesystem::current_path(previous);
    run.ok = sent && receiver.Wait(300000) == 0 &&
             ReadWholeFile(target.Path() + "/" + name) == ReadWholeFile(source.Path() + "/" + name);
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.wireBytes = port.BytesWritten();
    close(slave);
    return run;
}

// C-Kermit's sender.
Run SendCKermit(const CTempDir& source, const std::string& name)
{
    CTempDir target;
    PtyPair pty;
    Run run;
    const auto start = Clock::now();
    CPeerProcess receiver(kReceiver, target.Path(), pty.MasterFd());
    CPeerProcess sender({"kermit", "-Y", "-B", "-q", "-l", pty.SlavePath(), "-b", "38400", "-i", "-C",
                         "set exit hangup off", "-s", name},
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

} // namespace

int main()
{
    if (!ProgramAvailable("gkermit") || !ProgramAvailable("kermit")) {
        std::printf("gkermit and kermit are needed\n");
        return 1;
    }
    CTempDir source;
    source.Write("big.ylos", RandomBytes(kBigSize, 1));
    source.Write("small.ylos", RandomBytes(kSmallSize, 2));
    const Run oursSmall = SendOurs(source, "small.ylos");
    const Run oursBig = SendOurs(source, "big.ylos");
    const Run ckSmall = SendCKermit(source, "small.ylos");
    const Run ckBig = SendCKermit(source, "big.ylos");
    const Run simSmall = SendSimulator(source, "small.ylos");
    const Run simBig = SendSimulator(source, "big.ylos");
    const double bytes = kBigSize - kSmallSize;
    std::printf("ours  -> qlix-sim:   16 MiB %.2f s, 100 B %.2f s, net %.0f file bytes/s%s\n", simBig.seconds,
                simSmall.seconds, bytes / (simBig.seconds - simSmall.seconds),
                simBig.ok && simSmall.ok ? "" : " (TRANSFER FAILED)");
    const double oursRate = bytes / (oursBig.seconds - oursSmall.seconds);
    const double ckRate = bytes / (ckBig.seconds - ckSmall.seconds);
    std::printf("ours  -> gkermit -r: 16 MiB %.2f s, 100 B %.2f s, net %.0f file bytes/s%s\n", oursBig.seconds,
                oursSmall.seconds, oursRate, oursBig.ok && oursSmall.ok ? "" : " (TRANSFER FAILED)");
    std::printf("kermit -> gkermit -r: 16 MiB %.2f s, 100 B %.2f s, net %.0f file bytes/s%s\n", ckBig.seconds,
                ckSmall.seconds, ckRate, ckBig.ok && ckSmall.ok ? "" : " (TRANSFER FAILED)");
    std::printf("ratio ours / C-Kermit: %.2f\n", oursRate / ckRate);
    std::printf("wire efficiency (file bytes / bytes written): %.3f\n",
                static_cast<double>(kBigSize) / static_cast<double>(oursBig.wireBytes));
    return oursBig.ok && ckBig.ok ? 0 : 1;
}
