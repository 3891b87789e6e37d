// qlixctl update with the module pulled out at each phase of the update and brought back within
// two seconds, only after the program has ended, or never: the module is never left locked by this
// host once it is back, its put-back is written exactly once, and a module whose update this host
// did not start is never written. The programs run at shortened update timing (scale 0.3: a 4.5 s
// return wait, 45 reconnect checks 0.3 s apart).

#include "cli_runner.h"
#include "pending_resets.h"
#include "sim_fixture.h"
#include "update_sequence.h"
#include "ylos_image.h"

#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace {

const std::string kQuick = ",verifyms=300,commitms=1200,rebootms=1500";
const QString kStillLocked = "The module is still locked for updates; it is released when it is connected again";

enum class Back { kWithinTwoSeconds, kAfterTheProgramEnded, kNever };

struct ReplugCase {
    const char* phase; // the simulator's name of the phase
    Back back;
    int result;        // of the first update
    const char* cause; // the reason given; empty: none
    int putBacks;      // writes 518 := 8 and 526 := 0 this host makes in all (none to a module never back)
};

std::string Name(const ReplugCase& c)
{
    static const char* const kBack[] = {"BackWithinTwoSeconds", "BackAfterTheProgramEnded", "NeverBack"};
    std::string phase = c.phase;
    phase[0] = char(std::toupper(phase[0]));
    return phase + kBack[int(c.back)];
}

QString WriteImage(const QTemporaryDir& dir)
{
    std::vector<uint8_t> payload(32 * 1024);
    std::mt19937 random(5);
    for (uint8_t& byte : payload)
        byte = uint8_t(random());
    const QString path = dir.filePath("fw.ylos");
    return WriteYlosImage(path.toStdString(), "3.0.0", payload) ? path : QString();
}

// Every test has its own state folder: its pending put-backs are its own.
class OwnStateFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mDir.isValid());
        mOldStateHome = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", mDir.filePath("state").toLocal8Bit());
        mImage = WriteImage(mDir);
        ASSERT_FALSE(mImage.isEmpty());
    }
    void TearDown() override { qputenv("XDG_STATE_HOME", mOldStateHome); }

    QTemporaryDir mDir;
    QString mImage;
    QByteArray mOldStateHome;
};

class CliReplug : public OwnStateFolder, public ::testing::WithParamInterface<ReplugCase>
{
protected:
    CliRun Update() { return RunCli({"--json", "--serial", kSerial, "update", mImage, "--yes"}); }
    bool Pending() const { return CPendingResets().Find(kSerial).has_value(); }

    const QString kSerial = "40000001";
    const std::string kSim = kSerial.toStdString();
};

using CliReplugOther = OwnStateFolder;

TEST_P(CliReplug, ModuleIsPutBackOnceWhenItReturns)
{
    const ReplugCase& c = GetParam();
    std::string fault = std::string(",unplug=") + c.phase;
    if (c.back == Back::kWithinTwoSeconds)
        fault += ":2000";
    SimFixture sim({"type=ZORLINK,serial=" + kSim + kQuick + fault});
    ASSERT_TRUE(sim.Start()) << sim.Error();

    const CliRun first = Update();
    ASSERT_FALSE(first.Lines().isEmpty()) << first.err.toStdString();
    const QJsonObject result = first.Lines().last();
    EXPECT_EQ(result["event"].toString(), "result");
    EXPECT_EQ(result["result"].toInt(), c.result) << first.err.toStdString();
    EXPECT_EQ(first.exitCode, c.result == 0 ? 0 : 1);
    EXPECT_EQ(result["reason"].toString(), QString(c.cause));
    if (*c.cause) {
        EXPECT_TRUE(first.err.contains(QString("(%1); %2").arg(CUpdateSequence::UpdateResultText(c.result), c.cause)))
            << first.err.toStdString();
    }

    const bool putBackAtOnce = c.back == Back::kWithinTwoSeconds;
    // The program cannot know that a reboot has released the module: it says how it may be left.
    const bool leftLocked = !putBackAtOnce && c.result != 0;
    EXPECT_EQ(result["moduleState"].toString(), leftLocked ? kStillLocked : QString());
    EXPECT_EQ(first.err.contains(kStillLocked), leftLocked) << first.err.toStdString();
    EXPECT_EQ(Pending(), leftLocked);
    if (c.back == Back::kNever) {
        EXPECT_EQ(sim.CountWrites(kSim, 518, 8), c.putBacks);
        EXPECT_EQ(sim.CountWrites(kSim, 526, 0), c.putBacks);
        return;
    }

    if (c.back == Back::kAfterTheProgramEnded) {
        ASSERT_TRUE(sim.Plug(kSim));
        // A pull keeps the module's lock; a reboot clears it.
        EXPECT_EQ(sim.GetParam(kSim, "lock"), "1") << "a pull keeps the module's lock";
    }
    ASSERT_TRUE(sim.WaitPublished(kSim));

    const CliRun next = Update();
    EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
    EXPECT_FALSE(Pending());
    EXPECT_EQ(sim.GetParam(kSim, "fw"), "3.0.0");
    EXPECT_EQ(sim.CountWrites(kSim, 518, 8), c.putBacks);
    EXPECT_EQ(sim.CountWrites(kSim, 526, 0), c.putBacks);
}

constexpr const char* kTransfer = "the module was disconnected during transfer";
constexpr const char* kVerification = "the module was disconnected during verification";
constexpr const char* kCommit = "the module was disconnected during commit";

INSTANTIATE_TEST_SUITE_P(Phases, CliReplug,
                         ::testing::Values(ReplugCase{"transfer", Back::kWithinTwoSeconds, 3, kTransfer, 1},
                                           ReplugCase{"transfer", Back::kAfterTheProgramEnded, 3, kTransfer, 1},
                                           ReplugCase{"transfer", Back::kNever, 3, kTransfer, 0},
                                           ReplugCase{"verification", Back::kWithinTwoSeconds, 4, kVerification, 1},
                                           ReplugCase{"verification", Back::kAfterTheProgramEnded, 4, kVerification, 1},
                                           ReplugCase{"verification", Back::kNever, 4, kVerification, 0},
                                           ReplugCase{"commit", Back::kWithinTwoSeconds, 5, kCommit, 1},
                                           ReplugCase{"commit", Back::kAfterTheProgramEnded, 5, kCommit, 1},
                                           ReplugCase{"commit", Back::kNever, 5, kCommit, 0},
                                           // Pulled while it reboots: back in time, its reboot completes and the
                                           // update succeeds with nothing to put back; back later, it still holds
                                           // the state of the reboot request and is put back then.
                                           ReplugCase{"reboot", Back::kWithinTwoSeconds, 0, "", 0},
                                           ReplugCase{"reboot", Back::kAfterTheProgramEnded, 7, "", 1},
                                           ReplugCase{"reboot", Back::kNever, 7, "", 0}),
                         [](const ::testing::TestParamInfo<ReplugCase>& info) { return Name(info.param); });

// A put-back pending for a module that another host has since locked for its own update: the
// update is refused as before and nothing at all is written to the module.
TEST_F(CliReplugOther, ModuleUpdatedByAnotherHostIsLeftAlone)
{
    SimFixture sim({"type=ZORLINK,serial=40000002" + kQuick});
    ASSERT_TRUE(sim.Start()) << sim.Error();
    // This host left the module verifying; another host has since taken it and is transferring.
    ASSERT_TRUE(CPendingResets().Record({"40000002", 1u << 1 | 1u << 3, QDateTime::currentDateTimeUtc()}));
    sim.SetParam("40000002", "updatestate", "2");
    sim.SetParam("40000002", "lock", "1");
    const size_t before = sim.TranscriptLines().size();

    const CliRun run = RunCli({"--json", "--serial", "40000002", "update", mImage, "--yes"});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.contains("Another system is updating the device. Update ignored.")) << run.out.toStdString();
    EXPECT_EQ(sim.CountAllWrites("40000002", before), 0);
    EXPECT_EQ(sim.GetParam("40000002", "updatestate"), "2");
    EXPECT_EQ(sim.GetParam("40000002", "lock"), "1");
}

// Any command that connects the module puts back an update of this host that the module still
// holds, exactly once, and the pending entry goes.
TEST_F(CliReplugOther, AnyCommandPutsBackThisHostsUpdate)
{
    SimFixture sim({"type=ZORLINK,serial=40000003" + kQuick});
    ASSERT_TRUE(sim.Start()) << sim.Error();
    ASSERT_TRUE(CPendingResets().Record({"40000003", 1u << 1 | 1u << 3, QDateTime::currentDateTimeUtc()}));
    sim.SetParam("40000003", "updatestate", "3");
    sim.SetParam("40000003", "lock", "1");
    const size_t before = sim.TranscriptLines().size();

    const CliRun info = RunCli({"--serial", "40000003", "info"});
    const CliRun again = RunCli({"--serial", "40000003", "info"});

    EXPECT_EQ(info.exitCode, 0) << info.err.toStdString();
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(sim.GetParam("40000003", "updatestate"), "8");
    EXPECT_EQ(sim.GetParam("40000003", "lock"), "0");
    EXPECT_EQ(sim.CountAllWrites("40000003", before), 2);
    EXPECT_FALSE(CPendingResets().Find("40000003").has_value());
}

} // namespace
