// Answers that come after the engine gave up on them, and a module that is gone: neither may be
// taken for the answer to a later request, and neither may cost seconds of spinning.
#include "engine_test_util.h"
#include "fixed_port_source.h"
#include "linux_serial_if.h"
#include "pty_pair.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <thread>

namespace {

constexpr uint32_t kFirst = 264;
constexpr uint32_t kSecond = 513;

struct LateCase {
    const char* name;
    std::function<std::vector<uint8_t>(uint32_t id, const std::string& value)> answer;
    std::function<int(CCmdEngine&, uint32_t id, std::string& value)> read;
};

std::vector<LateCase> LateCases()
{
    return {
        {"PGID", [](uint32_t id, const std::string& v) { return Pidc(id, v + std::string(1, '\0')); },
         [](CCmdEngine& e, uint32_t id, std::string& v) {
             QString text = QString::fromStdString(v);
             const int result = e.GetParamById(id, text);
             v = text.toStdString();
             return result;
         }},
        {"PGST", [](uint32_t id, const std::string& v) { return Pstc(id, v); },
         [](CCmdEngine& e, uint32_t id, std::string& v) {
             QString text = QString::fromStdString(v);
             const int result = e.GetParamString(id, text);
             v = text.toStdString();
             return result;
         }},
        {"PG32", [](uint32_t id, const std::string& v) { return P32c(id, uint32_t(std::stoul(v))); },
         [](CCmdEngine& e, uint32_t id, std::string& v) {
             unsigned number = unsigned(std::stoul(v));
             const int result = e.GetParam32(id, number);
             v = std::to_string(number);
             return result;
         }},
    };
}

double CpuMsSince(std::clock_t start)
{
    return 1000.0 * double(std::clock() - start) / CLOCKS_PER_SEC;
}

long long MsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

// An engine on the slave side of a pty; the test plays the module on the master side.
struct PtyEngine {
    PtyPair pty;
    FakeAppIF app;
    std::unique_ptr<CCmdEngine> engine;

    bool Open()
    {
        auto port = OpenSerialAt(pty.SlavePath());
        if (!port)
            return false;
        engine = std::make_unique<CCmdEngine>(port.release(), nullptr, &app, 0);
        return true;
    }
};

} // namespace

// The first request's answer comes after the search gave up; the second request must not take it:
// the answer naming the first parameter is skipped, and the second parameter's answer is found.
TEST(EngineLateAnswer, AnswerForAnotherParameterIsSkipped)
{
    for (const auto& c : LateCases()) {
        SCOPED_TRACE(c.name);
        ScriptedEngine rig;
        rig.serial->AddSilence();
        rig.serial->AddSilence();
        rig.Reply(c.answer(kFirst, "17"));
        rig.Reply(c.answer(kSecond, "42"));
        std::string first = "5";
        EXPECT_EQ(c.read(rig.engine, kFirst, first), ePktTimedOut);
        EXPECT_EQ(first, "5");
        std::string second = "5";
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.read(rig.engine, kSecond, second), ePktOk);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(second, "42");
        EXPECT_NE(err.find("skipped a late"), std::string::npos) << err;
    }
}

// Only the late answer arrives: the request times out and the caller's value stays; a wrong value
// is never reported as success.
TEST(EngineLateAnswer, OnlyALateAnswerIsATimeOut)
{
    for (const auto& c : LateCases()) {
        SCOPED_TRACE(c.name);
        ScriptedEngine rig;
        rig.Reply(c.answer(kFirst, "17"));
        std::string value = "5";
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.read(rig.engine, kSecond, value), ePktTimedOut);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(value, "5");
    }
}

// A late answer for the same parameter that is already waiting when the next request goes out
// carries an old value: it is discarded before the request is sent.
TEST(EngineLateAnswer, InputWaitingBeforeARequestIsDiscarded)
{
    PtyEngine rig;
    ASSERT_TRUE(rig.Open());
    ASSERT_TRUE(rig.pty.WriteMaster(P32c(518, 1)));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::thread module([&rig] {
        const auto request = rig.pty.ReadMaster(16, 3000);
        if (request.size() == 16)
            rig.pty.WriteMaster(P32c(518, 6));
    });
    unsigned state = 0;
    EXPECT_EQ(rig.engine->GetParam32(518, state), ePktOk);
    module.join();
    EXPECT_EQ(state, 6u);
    rig.engine->GetSerialIF()->Close();
}

// The module is unplugged: a status refresh of several reads ends quickly and without spinning.
TEST(EngineLateAnswer, RefreshAfterUnplugNeitherBlocksNorSpins)
{
    PtyEngine rig;
    ASSERT_TRUE(rig.Open());
    rig.pty.CloseMaster();
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    for (int i = 0; i < 6; ++i) {
        QString value = "kept";
        EXPECT_EQ(rig.engine->GetParamById(kFirst, value), ePktTimedOut);
        EXPECT_EQ(value, "kept");
    }
    // The read that notices the hang-up waits out one read time-out (1 s); nothing else waits.
    EXPECT_LT(MsSince(start), 2500);
    EXPECT_LT(CpuMsSince(cpuStart), 500.0);
    EXPECT_FALSE(rig.engine->GetSerialIF()->IsOpen());
}
