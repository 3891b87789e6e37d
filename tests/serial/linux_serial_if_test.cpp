// CLinuxSerialIF against the master side of a real pty pair.
#include "fixed_port_source.h"
#include "linux_serial_if.h"
#include "pty_pair.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

int64_t MsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class LinuxSerialOnPty : public testing::Test
{
protected:
    void SetUp() override
    {
        port = OpenSerialAt(pty.SlavePath());
        ASSERT_TRUE(port);
    }

    PtyPair pty;
    std::unique_ptr<CLinuxSerialIF> port;
};

} // namespace

TEST_F(LinuxSerialOnPty, OpenSetsRaw38400EightNoneOne)
{
    termios tio{};
    ASSERT_EQ(tcgetattr(pty.MasterFd(), &tio), 0); // a pty master reports the slave's settings
    EXPECT_EQ(cfgetispeed(&tio), speed_t(B38400));
    EXPECT_EQ(cfgetospeed(&tio), speed_t(B38400));
    EXPECT_EQ(tio.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | ICRNL), 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);
}

TEST_F(LinuxSerialOnPty, SecondOpenOfTheSamePortIsRefused)
{
    auto second = OpenSerialAt(pty.SlavePath());
    EXPECT_EQ(second, nullptr);
    port->Close();
    EXPECT_NE(OpenSerialAt(pty.SlavePath()), nullptr); // released on Close
}

TEST_F(LinuxSerialOnPty, ReadReturnsAsSoonAsCountBytesArrived)
{
    ASSERT_TRUE(pty.WriteMaster("abcdef", 6));
    unsigned char buffer[4] = {};
    const auto start = Clock::now();
    EXPECT_EQ(port->Read(buffer, 4), 4);
    EXPECT_LT(MsSince(start), 400);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "abcd");
}

TEST_F(LinuxSerialOnPty, ReadWithNoTrafficTimesOutAfterAboutOneSecond)
{
    unsigned char byte = 0;
    const auto start = Clock::now();
    EXPECT_EQ(port->Read(&byte, 1), 0);
    EXPECT_GE(MsSince(start), 950);
    EXPECT_LT(MsSince(start), 3000);
}

// Two of eight bytes arrive, then a pause: the read returns them after the 500 ms gap, far
// before its 4500 ms total limit.
TEST_F(LinuxSerialOnPty, ReadReturnsAfterGapFollowingAByte)
{
    ASSERT_TRUE(pty.WriteMaster("xy", 2));
    unsigned char buffer[8] = {};
    const auto start = Clock::now();
    EXPECT_EQ(port->Read(buffer, 8), 2);
    EXPECT_GE(MsSince(start), 450);
    EXPECT_LT(MsSince(start), 2500);
}

// Bytes that keep coming with gaps under 500 ms are collected into one read.
TEST_F(LinuxSerialOnPty, ReadCollectsBytesArrivingWithShortGaps)
{
    std::thread module([&] {
        for (char c : std::string("123")) {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            pty.WriteMaster(&c, 1);
        }
    });
    unsigned char buffer[3] = {};
    EXPECT_EQ(port->Read(buffer, 3), 3);
    module.join();
}

TEST_F(LinuxSerialOnPty, PurgeDiscardsReceivedInputAndReturnsPromptly)
{
    ASSERT_TRUE(pty.WriteMaster("stale bytes", 11));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto start = Clock::now();
    port->PurgeInput();
    EXPECT_LT(MsSince(start), 300);
    ASSERT_TRUE(pty.WriteMaster("N", 1));
    unsigned char byte = 0;
    EXPECT_EQ(port->Read(&byte, 1), 1);
    EXPECT_EQ(byte, 'N');
}

TEST_F(LinuxSerialOnPty, WriteDeliversAllBytesAndGlueForwards)
{
    int written = -1;
    EXPECT_TRUE(SerialWrite(port.get(), reinterpret_cast<const unsigned char*>("HURU"), 4, &written));
    EXPECT_EQ(written, 4);
    EXPECT_EQ(pty.ReadMaster(4, 1000), (std::vector<uint8_t>{'H', 'U', 'R', 'U'}));
    EXPECT_TRUE(SerialIsOpen(port.get()));
    ASSERT_TRUE(pty.WriteMaster("k", 1));
    unsigned char byte = 0;
    EXPECT_EQ(SerialRead(port.get(), &byte, 1), 1);
}

// The module side hangs up: the write fails and closes the port; reads then return 0 at once.
TEST_F(LinuxSerialOnPty, FailedWriteClosesThePort)
{
    pty.CloseMaster();
    int written = -1;
    EXPECT_FALSE(port->Write(reinterpret_cast<const unsigned char*>("data"), 4, &written));
    EXPECT_EQ(written, 0);
    EXPECT_FALSE(port->IsOpen());
    unsigned char byte = 0;
    const auto start = Clock::now();
    EXPECT_EQ(port->Read(&byte, 1), 0);
    EXPECT_LT(MsSince(start), 100);
}

// The module vanishes while the program waits for it: the read ends as a time-out and the port is
// closed, so that a transfer checking IsOpen gives up instead of waiting for packets.
TEST_F(LinuxSerialOnPty, HangUpDuringReadClosesThePort)
{
    pty.CloseMaster();
    unsigned char byte = 0;
    EXPECT_EQ(port->Read(&byte, 1), 0);
    EXPECT_FALSE(port->IsOpen());
}

TEST(LinuxSerialClosed, ReadAndWriteOnAClosedPortReturnAtOnce)
{
    CLinuxSerialIF port(std::make_unique<FixedPortSource>(std::vector<UsbTtyDevice>{}));
    unsigned char buffer[16] = {};
    int written = 77;
    const auto start = Clock::now();
    EXPECT_EQ(port.Read(buffer, 16), 0);
    EXPECT_FALSE(port.Write(buffer, 16, &written));
    EXPECT_EQ(written, 77);
    EXPECT_LT(MsSince(start), 100);
    EXPECT_FALSE(port.IsOpen());
    port.PurgeInput();
    port.Close();
}

namespace {

int ExclusiveFlag(int fd)
{
    int exclusive = -1;
    return ioctl(fd, TIOCGEXCL, &exclusive) == 0 ? exclusive : -1;
}

} // namespace

// Another program holds the port (lock and exclusive flag). A privileged process may still open
// the tty, but its failed Open must leave the holder's exclusive flag alone.
TEST(LinuxSerialExclusive, FailedOpenKeepsTheHoldersExclusiveFlag)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only a privileged process gets past the holder's exclusive flag";
    PtyPair pty;
    const int holder = open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    ASSERT_EQ(ioctl(holder, TIOCEXCL), 0);
    EXPECT_EQ(OpenSerialAt(pty.SlavePath()), nullptr);
    EXPECT_EQ(ExclusiveFlag(holder), 1);
    close(holder);
}

// Our own flag goes when the port is closed; a flag another holder set before stays.
TEST(LinuxSerialExclusive, CloseClearsOnlyTheFlagThisObjectSet)
{
    PtyPair pty;
    const int probe = open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(probe, 0);
    auto port = OpenSerialAt(pty.SlavePath());
    ASSERT_TRUE(port);
    EXPECT_EQ(ExclusiveFlag(probe), 1);
    port->Close();
    EXPECT_EQ(ExclusiveFlag(probe), 0);
    // Another program that sets the flag without taking the lock.
    ASSERT_EQ(ioctl(probe, TIOCEXCL), 0);
    if (geteuid() == 0) { // an unprivileged Open is refused while the flag is set
        port = OpenSerialAt(pty.SlavePath());
        ASSERT_TRUE(port);
        port->Close();
    }
    EXPECT_EQ(ExclusiveFlag(probe), 1);
    close(probe);
}

// Enumerate replaces the list while other threads read it (run under the thread sanitizer).
TEST(LinuxSerialPortList, EnumerateWhileOtherThreadsReadTheList)
{
    std::vector<UsbTtyDevice> devices;
    for (int i = 0; i < 40; ++i)
        devices.push_back(ModuleDevice("/dev/ttyACM" + std::to_string(i), "/sys/devices/test/tty" + std::to_string(i)));
    CLinuxSerialIF port(std::make_unique<FixedPortSource>(devices));
    port.Enumerate();
    std::atomic<bool> stop{false};
    std::thread lister([&] {
        while (!stop.load())
            port.Enumerate();
    });
    long long seen = 0;
    for (int round = 0; round < 2000; ++round) {
        const int count = port.GetPortCount();
        for (int i = 0; i < count; i += 7) {
            seen += int64_t(port.GetPortPath(i).size());
            seen += port.GetPortNumber(i);
        }
    }
    stop.store(true);
    lister.join();
    EXPECT_EQ(port.GetPortCount(), 40);
    EXPECT_GT(seen, 0);
}

// ReadAvailable hands over what has arrived at once, without waiting for a gap or for more bytes.
TEST_F(LinuxSerialOnPty, ReadAvailableReturnsWhatArrivedWithoutAGap)
{
    ASSERT_TRUE(pty.WriteMaster("abc", 3));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    unsigned char buffer[100] = {};
    auto start = Clock::now();
    EXPECT_EQ(port->ReadAvailable(buffer, 100, 3000), 3);
    EXPECT_LT(MsSince(start), 300);
    start = Clock::now();
    EXPECT_EQ(port->ReadAvailable(buffer, 100, 200), 0); // nothing: waits its time only
    EXPECT_GE(MsSince(start), 150);
    EXPECT_LT(MsSince(start), 1500);
    pty.CloseMaster();
    start = Clock::now();
    EXPECT_EQ(port->ReadAvailable(buffer, 100, 3000), 0);
    EXPECT_LT(MsSince(start), 1500);
    EXPECT_FALSE(port->IsOpen());
}
