// The program's packet link (CCommProtocol over CLinuxSerialIF) against qlix-sim through its
// published pseudo-terminals: discovery by QLIX_VIRTUAL_PORT_DIR, requests and answers, plugging,
// and a whole firmware update with the program's own Kermit sender.
#include "comm_protocol.h"
#include "fixed_port_source.h"
#include "linux_serial_if.h"
#include "progress_if.h"
#include "sim_fixture.h"
#include "ylos_image.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs the program's serial port and packet classes against a simulator process and checks both
// ends of the exchange. Most tests start a SimFixture first, because ports are found through the
// directory it publishes, then let a Link enumerate, open a module by serial and send packets.
// Requests go through Transact, on which Read and PollUntil build. The last test forks the
// simulator itself, so that it can signal the process and inspect its exit status. Progress keeps
// the latest value in an atomic, so setting and reading it from different threads is well defined.
class Progress : public CProgressIF
{
public:
    void SetProgress(float f) override { mValue = f; }
    float GetProgress() override { return mValue; }

private:
    std::atomic<float> mValue{0};
};

// The program's side: a port listing only the simulated modules, and the packet protocol on it.
struct Link {
    // The empty USB list keeps modules attached to the test machine out of the enumeration.
    Link() : port(std::make_unique<FixedPortSource>(std::vector<UsbTtyDevice>{})), protocol(&port, &progress) {}

    // Enumerates afresh on each call, so it also finds a module that was plugged in again. Returns
    // false if no link has that file name or if Open fails.
    bool OpenSerial(const std::string& serial)
    {
        port.Enumerate();
        for (int i = 0; i < port.GetPortCount(); ++i)
            if (fs::path(port.GetPortPath(i)).filename() == serial)
                return port.Open(i);
        return false;
    }

    int Transact(const char* type, std::vector<uint32_t> words, const std::string& text, std::string* reply)
    {
        pkt_t pkt{PktType("NVLD"), 0, nullptr, 0};
        // The first character lands in the lowest byte: "HWDY" becomes 0x59445748. The uint8_t
        // casts stop a negative char from spreading sign bits over the other bytes.
        const uint32_t typeWord = uint32_t(uint8_t(type[0])) | uint32_t(uint8_t(type[1])) << 8 |
                                  uint32_t(uint8_t(type[2])) << 16 | uint32_t(uint8_t(type[3])) << 24;
        std::vector<unsigned char> bytes(text.begin(), text.end());
        // Text travels with its terminating zero, so a 5-byte name is sent as 6 bytes; an empty
        // text adds no data at all.
        if (!text.empty())
            bytes.push_back(0);
        protocol.BuildPkt(&pkt, typeWord, unsigned(words.size()), words.data(), unsigned(bytes.size()), bytes.data());
        protocol.sendpkt(&pkt);
        std::string answer;
        int result = protocol.RecvResponse(typeWord, answer);
        protocol.FreePkt(&pkt);
        // Filled in even when the result is not 0, so callers must check the result first.
        if (reply)
            *reply = answer;
        return result;
    }

    std::string Read(const char* type, uint32_t id)
    {
        std::string reply;
        EXPECT_EQ(Transact(type, {id}, "", &reply), 0) << type << " " << id;
        // Cuts at the first zero byte; without one, find gives npos and the whole reply is kept.
        return reply.substr(0, reply.find('\0'));
    }

    // Polls a number until it equals want (or the time is up); returns the last value.
    std::string PollUntil(uint32_t id, const std::string& want, int timeoutMs)
    {
        std::string value;
        // Counts only the sleeps, not the time spent in Read: 3000 allows up to 31 reads and can
        // take longer than 3 s.
        for (int waited = 0; waited <= timeoutMs; waited += 100) {
            value = Read("PG32", id);
            if (value == want)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return value;
    }

    // Declaration order matters: protocol holds pointers to port and progress, so it must be built
    // after them and destroyed before them.
    Progress progress;
    CLinuxSerialIF port;
    CCommProtocol protocol;
};

TEST(SimEndToEnd, ProgramFindsAndTalksToSimulatedModules)
{
    SimFixture sim({"type=ZORLINK,serial=10000001,name=Desk", "type=DRAVENIK,serial=10000002,name=Studio A"});
    ASSERT_TRUE(sim.Start()) << sim.Error();
    ASSERT_STREQ(std::getenv("QLIX_VIRTUAL_PORT_DIR"), sim.Dir().c_str());

    Link link;
    link.port.Enumerate();
    ASSERT_EQ(link.port.GetPortCount(), 2);
    EXPECT_EQ(fs::path(link.port.GetPortPath(0)).filename(), "10000001");

    ASSERT_TRUE(link.OpenSerial("10000002"));
    std::string reply;
    EXPECT_EQ(link.Transact("HWDY", {2}, "", &reply), 0);
    EXPECT_EQ(reply, "2");
    EXPECT_EQ(link.Transact("HURU", {}, "", &reply), 0);
    EXPECT_EQ(reply, "DRAVENIK");
    EXPECT_EQ(link.Read("PGID", 264), "Studio A");
    EXPECT_EQ(link.Transact("PSID", {264}, "Caf\xC3\xA9", nullptr), 0);
    EXPECT_EQ(sim.GetParam("10000002", "name"), "Caf\xC3\xA9");
    // An id the module refuses gives a status error, distinct from a time-out.
    EXPECT_EQ(link.Transact("PG32", {0xDEAD}, "", nullptr), ePktModuleStatus1);

    // a parameter changed from outside shows up on the link
    ASSERT_TRUE(sim.SetParam("10000002", "link", "0"));
    EXPECT_EQ(link.Read("PG32", 270), "0");
    EXPECT_FALSE(sim.WaitForTranscript({"\"event\":\"request\"", "\"type\":\"PSID\"", "\"id\":264"}).empty());
}

TEST(SimEndToEnd, UnplugAndPlugReplaceThePort)
{
    SimFixture sim({"type=VARK,serial=42"});
    ASSERT_TRUE(sim.Start()) << sim.Error();
    Link link;
    ASSERT_TRUE(link.OpenSerial("42"));
    EXPECT_EQ(link.Transact("HWDY", {2}, "", nullptr), 0);

    ASSERT_TRUE(sim.Unplug("42"));
    EXPECT_TRUE(sim.WaitRemoved("42", 1000));
    // Still uses the port opened before the unplug; nothing has reopened it.
    EXPECT_EQ(link.Transact("HWDY", {2}, "", nullptr), ePktTimedOut) << "the old port is dead";
    link.port.Enumerate();
    EXPECT_EQ(link.port.GetPortCount(), 0);

    ASSERT_TRUE(sim.Plug("42"));
    // OpenSerial scans once without retrying, so the link must exist before it is called.
    ASSERT_TRUE(sim.WaitPublished("42", 1000));
    ASSERT_TRUE(link.OpenSerial("42"));
    EXPECT_EQ(link.Transact("HWDY", {2}, "", nullptr), 0);
    EXPECT_FALSE(sim.SlavePath("42").empty());
}

TEST(SimEndToEnd, FirmwareUpdateThroughTheProgramsKermitSender)
{
    SimFixture sim({"type=DRAVENIK,serial=777,fw=2.1.0,verifyms=300,commitms=600,rebootms=800"});
    ASSERT_TRUE(sim.Start()) << sim.Error();
    std::vector<uint8_t> payload(150 * 1024);
    // A repeatable pattern, so lost or reordered data shows in the comparison below; i = 1 gives
    // 324027, stored as 187.
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = uint8_t((i * 2654435761u) >> 13);
    std::vector<uint8_t> image = MakeYlosImage("3.0.1", payload);
    const std::string imagePath = sim.WorkDir() + "/fw update.ylos";
    // The temporary stream is destroyed at the end of this statement, so the file is complete
    // before SendFile reads it.
    std::ofstream(imagePath, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), long(image.size()));

    Link link;
    ASSERT_TRUE(link.OpenSerial("777"));
    ASSERT_TRUE(link.protocol.SendFile(imagePath));
    EXPECT_FLOAT_EQ(link.progress.GetProgress(), 1.0f);
    const std::string stored = sim.WaitForUpload("777-fw update.ylos", image.size());
    EXPECT_EQ(std::vector<uint8_t>(stored.begin(), stored.end()), image);

    EXPECT_EQ(link.Transact("PSID", {525}, imagePath, nullptr), 0);
    EXPECT_EQ(link.Transact("PSID", {518, 3}, "", nullptr), 0);
    // The request is answered before the work is finished, so the state is polled before the next
    // step is requested.
    EXPECT_EQ(link.PollUntil(520, "7", 3000), "7");
    EXPECT_EQ(link.Transact("PSID", {521, 1}, "", nullptr), 0);
    EXPECT_EQ(link.PollUntil(522, "3", 3000), "3");
    EXPECT_EQ(link.Read("PG32", 523), "100");
    EXPECT_EQ(link.Read("PG32", 518), "6");
    EXPECT_EQ(link.Transact("PSID", {524, 1}, "", nullptr), 0);

    // Waiting for removal first keeps the next wait from being met by the link from before the
    // reboot.
    EXPECT_TRUE(sim.WaitRemoved("777", 3000));
    ASSERT_TRUE(sim.WaitPublished("777", 5000));
    ASSERT_TRUE(link.OpenSerial("777"));
    EXPECT_EQ(link.Read("PGID", 513), "3.0.1");
    EXPECT_FALSE(sim.WaitForTranscript({"\"event\":\"reboot\""}).empty());
}

TEST(SimEndToEnd, TerminationRemovesThePublishedLinks)
{
    char pattern[] = "/tmp/qlix-sim-term-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    pid_t pid = fork();
    if (pid == 0) {
        // The argument list is variadic, so its end needs a null of real pointer type.
        execl(QLIX_SIM_PATH, QLIX_SIM_PATH, "--dir", dir.c_str(), "--no-stdin", "--module", "serial=5", "--module",
              "serial=6,type=VARK", static_cast<char*>(nullptr));
        // Reached only if execl fails; _exit leaves without running the test process's exit
        // handlers in the child.
        _exit(127);
    }
    bool published = false;
    // Waits up to about 5 s (500 rounds of 10 ms) for both links.
    for (int i = 0; i < 500 && !published; ++i) {
        published = fs::exists(dir + "/5") && fs::exists(dir + "/6");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(published);
    kill(pid, SIGTERM);
    int status = 0;
    // Reaping the child first means its cleanup is over before the directory is examined.
    waitpid(pid, &status, 0);
    // WIFEXITED is false for a process killed by the signal itself, so the simulator has to handle
    // SIGTERM and exit with 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(fs::is_empty(dir));
    fs::remove_all(dir);
}

} // namespace
