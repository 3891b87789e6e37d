// The whole upload path against the module simulator: "EDTM"/"DTMI" through the packet protocol,
// then the Kermit sender on the simulated module's port.
#include "comm_protocol.h"
#include "linux_serial_if.h"
#include "progress_if.h"
#include "sim_fixture.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

class CProgress : public CProgressIF
{
public:
    void SetProgress(float fraction) override { mValue = fraction; }
    float GetProgress() override { return mValue; }

private:
    std::atomic<float> mValue{-1.0f};
};

TEST(KermitSimulator, UploadedImagesArriveIdentical)
{
    const std::string serial = "12345678";
    SimFixture sim({"type=VARK,serial=" + serial});
    ASSERT_TRUE(sim.Start()) << sim.Error();
    CLinuxSerialIF port;
    port.Enumerate();
    ASSERT_GE(port.GetPortCount(), 1);
    ASSERT_TRUE(port.Open(port.GetPortCount() - 1));
    CProgress progress;
    CCommProtocol protocol(&port, &progress);
    CTempDir dir;
    const std::vector<std::pair<std::string, std::string>> images = {
        {"empty.ylos", ""},
        {"mixed.ylos", RandomBytes(200 * 1024, 5) + AllByteValues(8) + RunOf('\0', 300)},
    };
    for (const auto& [name, content] : images) {
        ASSERT_TRUE(protocol.SendFile(dir.Write(name, content))) << name;
        const std::string received = sim.UploadDir() + "/" + serial + "-" + name;
        EXPECT_TRUE(sim.WaitForUpload(serial + "-" + name, content.size()) == content) << name;
        EXPECT_TRUE(std::filesystem::exists(received)) << received;
    }
    EXPECT_FLOAT_EQ(progress.GetProgress(), 1.0f);
}

} // namespace

namespace {

CLinuxSerialIF* OpenOnlyModule(CLinuxSerialIF& port)
{
    port.Enumerate();
    if (port.GetPortCount() < 1 || !port.Open(port.GetPortCount() - 1))
        return nullptr;
    return &port;
}

} // namespace

// A module whose every acknowledgement arrives damaged: the upload ends within a bounded number of
// retransmissions and the module is told with an "E" packet, so it leaves reception.
TEST(KermitSimulator, EveryAcknowledgementDamagedEndsTheUpload)
{
    SimFixture sim({"serial=4001,kdamage=1"});
    ASSERT_TRUE(sim.Start()) << sim.Error();
    CLinuxSerialIF port;
    ASSERT_NE(OpenOnlyModule(port), nullptr);
    CCommProtocol protocol(&port, nullptr);
    CTempDir dir;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(protocol.SendFile(dir.Write("fw.ylos", RandomBytes(4096, 2))));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    EXPECT_NE(sim.WaitForTranscript({"\"kermit\"", "Too many retries"}), "");
    EXPECT_NE(sim.WaitForTranscript({"\"kermit\"", "file reception failed"}), "");
}

// With block checks 1 and 2 every acknowledgement is shorter than 8 bytes. Each packet is handled
// as soon as its end mark arrived: some hundred short packets take far less than the 500 ms read
// gap per packet (over 2 minutes here) that waiting for a gap would cost.
TEST(KermitSimulator, ShortBlockCheckTransfersDoNotWaitForReadGaps)
{
    for (const char* bct : {"1", "2"}) {
        SCOPED_TRACE(bct);
        SimFixture sim({std::string("serial=4003,klong=0,kbct=") + bct});
        ASSERT_TRUE(sim.Start()) << sim.Error();
        CLinuxSerialIF port;
        ASSERT_NE(OpenOnlyModule(port), nullptr);
        CCommProtocol protocol(&port, nullptr);
        CTempDir dir;
        const std::string content = RandomBytes(25 * 1024, 6); // about 300 packets of at most 94 bytes
        const auto started = std::chrono::steady_clock::now();
        ASSERT_TRUE(protocol.SendFile(dir.Write("fw.ylos", content)));
        const auto elapsed = std::chrono::steady_clock::now() - started;
        EXPECT_LT(elapsed, std::chrono::seconds(20));
        const std::string received = sim.WaitForUpload("4003-fw.ylos", content.size());
        EXPECT_TRUE(received == content);
    }
}
