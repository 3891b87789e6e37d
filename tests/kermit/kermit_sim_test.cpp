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
        ASSERT_TRUE(std::filesystem::exists(received)) << received;
        EXPECT_TRUE(ReadWholeFile(received) == content) << name;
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
