// Several threads using one engine at once: every transaction gets its own answer, and composite
// operations are not interleaved with other threads' requests.
#include "engine_test_util.h"
#include "fixed_port_source.h"
#include "linux_serial_if.h"
#include "pty_pair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace {

// A module on the master side of a pseudo-terminal that answers every "PG32" with the identifier
// as value and every "PSID" with success, and logs the requests in arrival order.
class EchoModule
{
public:
    // The thread runs Serve at once, so mThread is declared last: the stop flag, mutex and log
    // must exist before it starts.
    explicit EchoModule(PtyPair& pty) : mPty(pty), mThread([this] { Serve(); }) {}
    ~EchoModule()
    {
        mStop = true;
        mThread.join();
    }
    std::vector<std::pair<std::string, uint32_t>> Log()
    {
        std::lock_guard lock(mMutex);
        return mLog;
    }

private:
    // Reads four bytes, highest first: 00 00 07 D0 gives 2000. There is no bounds check, so
    // callers test the size beforehand.
    static uint32_t Be(const std::vector<uint8_t>& b, size_t at)
    {
        return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | uint32_t(b[at + 3]);
    }

    void Serve()
    {
        while (!mStop) {
            const auto type = mPty.ReadMaster(4, 50);
            // A short read means no request has come; going round again lets the loop see mStop.
            if (type.size() < 4)
                continue;
            const std::string name(type.begin(), type.end());
            const auto length = mPty.ReadMaster(4, 1000);
            if (length.size() < 4)
                continue;
            const auto payload = mPty.ReadMaster(Be(length, 0), 1000);
            mPty.ReadMaster(4, 1000); // CRC
            const uint32_t id = payload.size() >= 4 ? Be(payload, 0) : 0;
            {
                // The request is logged before its answer is written, so a caller that has its
                // answer is already in the log.
                std::lock_guard lock(mMutex);
                mLog.emplace_back(name, id);
            }
            mPty.WriteMaster(name == "PG32" ? P32c(id, id) : Pidc(id, ""));
        }
    }

    PtyPair& mPty;
    std::atomic<bool> mStop{false};
    std::mutex mMutex;
    std::vector<std::pair<std::string, uint32_t>> mLog;
    std::thread mThread;
};

TEST(EngineTransactionLock, ConcurrentCallersNeverOverlap)
{
    PtyPair pty;
    EchoModule module(pty);
    FakeAppIF app;
    auto port = OpenSerialAt(pty.SlavePath());
    ASSERT_NE(port, nullptr);
    CCmdEngine engine(port.release(), nullptr, &app, 0);

    constexpr int kRounds = 40;
    std::atomic<int> wrongAnswers{0};
    std::atomic<int> failedConfigs{0};
    auto reader = [&](uint32_t firstId) {
        for (int i = 0; i < kRounds; ++i) {
            // The readers use 1000 to 1039 and 2000 to 2039, which overlap neither each other nor
            // the configuration's identifiers. An answer delivered to the wrong thread therefore
            // shows up as a value other than id.
            const uint32_t id = firstId + uint32_t(i);
            unsigned value = 0;
            if (engine.GetParam32(id, value) != 0 || value != id)
                ++wrongAnswers;
        }
    };
    auto configurer = [&] {
        for (int i = 0; i < kRounds / 4; ++i) {
            if (engine.SetNetworkConfig(CCmdEngine::eNetIfMedia, "10.0.0.2", "255.0.0.0", "10.0.0.1") != 0)
                ++failedConfigs;
        }
    };
    std::thread a(reader, 1000u);
    std::thread b(reader, 2000u);
    std::thread c(configurer);
    a.join();
    b.join();
    c.join();

    EXPECT_EQ(wrongAnswers, 0);
    EXPECT_EQ(failedConfigs, 0);
    // Each network configuration is six consecutive requests.
    const auto log = module.Log();
    const std::vector<std::pair<std::string, uint32_t>> sequence = {{"PSID", 43}, {"PSID", 44}, {"PSID", 45},
                                                                    {"PSID", 42}, {"PG32", 51}, {"PSID", 51}};
    int configs = 0;
    for (size_t i = 0; i < log.size(); ++i) {
        // PSID 43 occurs only at the head of the sequence, so each match marks the start of one
        // configuration. A reader's request landing among the next five makes the comparison fail.
        if (log[i] != sequence[0])
            continue;
        // Stops the test on a truncated sequence, because std::equal below would otherwise read
        // past the end of the log.
        ASSERT_LE(i + sequence.size(), log.size());
        EXPECT_TRUE(std::equal(sequence.begin(), sequence.end(), log.begin() + long(i))) << "at " << i;
        ++configs;
    }
    EXPECT_EQ(configs, kRounds / 4);
    // 2 * 40 reads plus 6 * 10 configuration requests make 140; a lost or repeated request changes
    // the total.
    EXPECT_EQ(log.size(), size_t(2 * kRounds + 6 * (kRounds / 4)));
}

} // namespace
