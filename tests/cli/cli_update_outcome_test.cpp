// qlixctl update says only what happened: a serial number reported on two ports is no module to
// update, a module back with its old version is named as such, an update ended by a signal puts
// its module back first, `unlock` releases what this host left and asks before anything else, and
// a put-back that cannot be recorded is not promised.

#include "cli_runner.h"
#include "pending_resets.h"
#include "sim_fixture.h"
#include "update_history.h"
#include "ylos_image.h"

#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <random>

namespace {

const std::string kQuick = ",verifyms=300,commitms=1200,rebootms=1500";

// Every test has its own state folder: its history and pending put-backs are its own.
class CliOutcome : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mDir.isValid());
        mOldStateHome = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", mDir.filePath("state").toLocal8Bit());
        std::vector<uint8_t> payload(32 * 1024);
        std::mt19937 random(3);
        for (uint8_t& byte : payload)
            byte = uint8_t(random());
        mImage = mDir.filePath("fw.ylos");
        ASSERT_TRUE(WriteYlosImage(mImage.toStdString(), "3.0.0", payload));
    }
    void TearDown() override { qputenv("XDG_STATE_HOME", mOldStateHome); }

    void Start(const std::vector<std::string>& specs)
    {
        mSim = std::make_unique<SimFixture>(specs);
        ASSERT_TRUE(mSim->Start()) << mSim->Error();
    }
    QString Port(const std::string& serial) const { return QString::fromStdString(mSim->PortPath(serial)); }

    QTemporaryDir mDir;
    QString mImage;
    QByteArray mOldStateHome;
    std::unique_ptr<SimFixture> mSim;
};

// Two modules report one serial number: neither is updated, by port or with --all, and both ports
// are named; a third module in --all is updated all the same.
TEST_F(CliOutcome, SerialNumberOnTwoPortsIsNotUpdated)
{
    // Two unprogrammed modules: both ports are named after the one serial number they report.
    Start({"type=ZORLINK,serial=50000001" + kQuick, "type=ZORLINK,serial=50000001,port=50000001#2" + kQuick,
           "type=VARK,serial=50000003" + kQuick});
    const QString ports = Port("50000001") + ", " + Port("50000001#2");
    const QString portsReversed = Port("50000001#2") + ", " + Port("50000001");

    const CliRun byPort = RunCli({"--port", Port("50000001#2"), "update", mImage, "--yes"});
    EXPECT_EQ(byPort.exitCode, 2) << byPort.err.toStdString();
    EXPECT_TRUE(byPort.err.contains(ports) || byPort.err.contains(portsReversed)) << byPort.err.toStdString();

    const CliRun all = RunCli({"--json", "update", mImage, "--yes", "--all"});
    EXPECT_EQ(all.exitCode, 1) << all.err.toStdString();
    int refused = 0;
    for (const QJsonObject& line : all.Lines()) {
        if (line["event"] != "result")
            continue;
        if (line["serial"] == "50000003") {
            EXPECT_TRUE(line["succeeded"].toBool());
            continue;
        }
        ++refused;
        EXPECT_FALSE(line["succeeded"].toBool());
        EXPECT_TRUE(line["result"].isNull());
        EXPECT_TRUE(line["text"].toString().contains(ports) || line["text"].toString().contains(portsReversed))
            << line["text"].toString().toStdString();
    }
    EXPECT_EQ(refused, 2);
    for (const std::string serial : {"50000001", "50000001#2"}) {
        EXPECT_EQ(mSim->GetParam(serial, "fw"), "2.1.0") << serial;
        EXPECT_EQ(mSim->GetParam(serial, "lock"), "0") << serial;
    }
    EXPECT_EQ(mSim->GetParam("50000003", "fw"), "3.0.0");
}

// The module comes back with the version it had: still a success, named in text, JSON and history.
TEST_F(CliOutcome, SameVersionAgainIsNamed)
{
    Start({"type=ZORLINK,serial=50000011,fw=3.0.0" + kQuick});

    const CliRun text = RunCli({"update", mImage, "--yes"});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    EXPECT_TRUE(text.out.contains("Firmware now 3.0.0, the same version as before the update (3.0.0)"))
        << text.out.toStdString();

    const CliRun json = RunCli({"--json", "update", mImage, "--yes"});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonObject result = json.Lines().last();
    EXPECT_TRUE(result["succeeded"].toBool());
    EXPECT_EQ(result["firmwareChanged"], QJsonValue(false));
    EXPECT_EQ(result["firmwareBefore"].toString(), "3.0.0");
    EXPECT_EQ(result["firmware"].toString(), "3.0.0");

    const QList<QJsonObject> history = CUpdateHistory().Read("50000011");
    ASSERT_EQ(history.size(), 2);
    EXPECT_EQ(history.last()["firmwareBefore"].toString(), "3.0.0");
    EXPECT_EQ(history.last()["firmwareAfter"].toString(), "3.0.0");
}

// Ended by a signal at either question, qlixctl puts the module back and ends with 128 + the
// signal's number; nothing is left for later.
struct SignalCase {
    const char* name;
    int signal;
    bool atCommit;
    int exitCode;
};

class CliSignal : public CliOutcome, public ::testing::WithParamInterface<SignalCase>
{
};

TEST_P(CliSignal, PutsTheModuleBackAndEnds)
{
    const SignalCase& c = GetParam();
    Start({"type=ZORLINK,serial=50000021" + kQuick});
    QProcess update;
    update.setReadChannel(QProcess::StandardError);
    update.start(CliPath(), {"--serial", "50000021", "update", mImage});
    ASSERT_TRUE(update.waitForStarted(10000));
    auto waitFor = [&update](const QString& text) {
        QString err;
        while (!err.contains(text) && update.waitForReadyRead(30000))
            err += QString::fromUtf8(update.readAllStandardError());
        return err.contains(text);
    };
    ASSERT_TRUE(waitFor("Software Update Confirmation"));
    if (c.atCommit) {
        update.write("y\n");
        ASSERT_TRUE(waitFor("Commit Uploaded File?"));
        EXPECT_EQ(mSim->GetParam("50000021", "lock"), "1");
    }

    ::kill(pid_t(update.processId()), c.signal);
    ASSERT_TRUE(update.waitForFinished(30000));
    EXPECT_EQ(update.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(update.exitCode(), c.exitCode);
    EXPECT_EQ(mSim->GetParam("50000021", "lock"), "0");
    EXPECT_EQ(mSim->GetParam("50000021", "updatestate"), "8");
    EXPECT_FALSE(CPendingResets().Find("50000021").has_value());
}

INSTANTIATE_TEST_SUITE_P(Signals, CliSignal,
                         ::testing::Values(SignalCase{"InterruptAtFirstQuestion", SIGINT, false, 130},
                                           SignalCase{"TerminateAtCommitQuestion", SIGTERM, true, 143},
                                           SignalCase{"HangupAtFirstQuestion", SIGHUP, false, 129}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

// unlock: a lock this host recorded is released; any other only with --force and a yes.
struct UnlockCase {
    const char* name;
    bool locked;
    bool recorded;
    QStringList flags;
    QByteArray answer;
    int exitCode;
    const char* text;
    const char* lockAfter;
};

class CliUnlock : public CliOutcome, public ::testing::WithParamInterface<UnlockCase>
{
};

TEST_P(CliUnlock, ReleasesOnlyWhatItMay)
{
    const UnlockCase& c = GetParam();
    Start({"type=ZORLINK,serial=50000031"});
    if (c.locked) {
        mSim->SetParam("50000031", "lock", "1");
        mSim->SetParam("50000031", "updatestate", "3");
    }
    if (c.recorded) {
        ASSERT_TRUE(CPendingResets().Record({"50000031", 1u << 1 | 1u << 3, QDateTime::currentDateTimeUtc()}));
    }

    const CliRun run = RunCli(QStringList{"unlock"} + c.flags, 60000, c.answer);

    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    EXPECT_TRUE((run.out + run.err).contains(c.text)) << run.out.toStdString() << run.err.toStdString();
    EXPECT_EQ(mSim->GetParam("50000031", "lock"), c.lockAfter);
    EXPECT_FALSE(CPendingResets().Find("50000031").has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Unlock, CliUnlock,
    ::testing::Values(
        UnlockCase{"NotLocked", false, false, {}, {}, 0, "The module 50000031 is not locked for updates", "0"},
        UnlockCase{"LeftByThisHost", true, true, {}, {}, 0, "that an update of this host had left", "0"},
        UnlockCase{"OtherHostWithoutForce", true, false, {}, {}, 1, "another host may be updating it", "1"},
        UnlockCase{"ForceAnsweredNo", true, false, {"--force"}, "n\n", 1, "Release it? [y/N]", "1"},
        UnlockCase{"ForceAnsweredYes", true, false, {"--force"}, "y\n", 0, "Released the update lock of 50000031", "0"},
        UnlockCase{
            "ForceWithYes", true, false, {"--force", "--yes"}, {}, 0, "Released the update lock of 50000031", "0"}),
    [](const ::testing::TestParamInfo<UnlockCase>& info) { return std::string(info.param.name); });

// The state folder cannot be written: the module that went away stays locked, and the text says so
// instead of promising a release.
TEST_F(CliOutcome, PutBackThatCannotBeRecordedIsNotPromised)
{
    Start({"type=ZORLINK,serial=50000041,unplug=verification" + kQuick});
    QFile blocker(mDir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    qputenv("XDG_STATE_HOME", mDir.filePath("blocker/state").toLocal8Bit());

    const CliRun run = RunCli({"update", mImage, "--yes"});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("The put-back of the Zor-Link 50000041 could not be recorded: the module stays "
                                 "locked for updates"))
        << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("released when it is connected again")) << run.err.toStdString();
}

} // namespace
