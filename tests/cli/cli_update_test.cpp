// qlixctl update against simulated modules: one module in both modes, a failing update, and
// --all on three modules at once.

#include "cli_runner.h"
#include "sim_fixture.h"
#include "ylos_image.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace {

// Short module timings keep the runs quick; the waits of the update sequence are unchanged.
const std::string kQuick = ",verifyms=300,commitms=1200,rebootms=1500";

QString WriteImage(const QTemporaryDir& dir, const std::string& version)
{
    std::vector<uint8_t> payload(32 * 1024);
    std::mt19937 random(11);
    for (uint8_t& byte : payload)
        byte = uint8_t(random());
    const QString path = dir.filePath(QString::fromStdString("fw-" + version + ".ylos"));
    return WriteYlosImage(path.toStdString(), version, payload) ? path : QString();
}

class CliUpdate : public ::testing::Test
{
protected:
    void Start(const std::vector<std::string>& specs)
    {
        ASSERT_TRUE(mDir.isValid());
        mImage = WriteImage(mDir, "3.0.0");
        ASSERT_FALSE(mImage.isEmpty());
        mSim = std::make_unique<SimFixture>(specs);
        ASSERT_TRUE(mSim->Start()) << mSim->Error();
    }

    QTemporaryDir mDir;
    QString mImage;
    std::unique_ptr<SimFixture> mSim;
};

TEST_F(CliUpdate, SingleModuleInTextAndJson)
{
    Start({"type=ZORLINK,serial=30000001,fw=2.1.0" + kQuick});

    const CliRun text = RunCli({"update", mImage, "--yes"});
    ASSERT_EQ(text.exitCode, 0) << text.out.toStdString() << text.err.toStdString();
    EXPECT_EQ(mSim->GetParam("30000001", "fw"), "3.0.0");
    for (const char* message :
         {"Transferring file... ", "Firmware image verified", "Firmware image committed",
          "The Zor-Link must now reboot.", "Connected to the module.", "Update Succeeded", "Firmware now 3.0.0"})
        EXPECT_TRUE(text.out.contains(message)) << message << "\n" << text.out.toStdString();
    // Standard error is no terminal here: plain percentage lines, never moving backwards per phase.
    EXPECT_TRUE(text.err.contains("commit ")) << text.err.toStdString();
    EXPECT_FALSE(text.err.contains("\033[K"));

    // The same module again, by serial number, with one JSON object per line.
    const QString image2 = WriteImage(mDir, "3.1.0");
    const CliRun json = RunCli({"--json", "--serial", "30000001", "update", image2, "--yes"});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QList<QJsonObject> lines = json.Lines();
    ASSERT_FALSE(lines.isEmpty());
    QStringList messages;
    int lastPercent = -1;
    QString phase;
    for (const QJsonObject& line : lines) {
        EXPECT_EQ(line["serial"].toString(), "30000001");
        if (line["event"] == "message")
            messages.append(line["text"].toString());
        if (line["event"] != "progress")
            continue;
        if (line["phase"].toString() != phase)
            lastPercent = -1;
        phase = line["phase"].toString();
        EXPECT_GT(line["percent"].toInt(), lastPercent);
        lastPercent = line["percent"].toInt();
    }
    EXPECT_EQ(messages.first(), "Transferring file... ");
    EXPECT_EQ(messages.last(), "Update Succeeded");
    const QJsonObject result = lines.last();
    EXPECT_EQ(result["event"].toString(), "result");
    EXPECT_TRUE(result["succeeded"].toBool());
    EXPECT_EQ(result["result"].toInt(), 0);
    EXPECT_EQ(result["firmware"].toString(), "3.1.0");
    EXPECT_EQ(mSim->GetParam("30000001", "fw"), "3.1.0");
}

// A module that reports the largest possible commit progress while it commits: the progress shown
// stays within 0 to 100 and reads as complete, the update succeeds.
TEST_F(CliUpdate, AnOutOfRangeCommitProgressIsBounded)
{
    Start({"type=ZORLINK,serial=30000009,fw=2.1.0,commit=huge,verifyms=300,commitms=2500,rebootms=1500"});
    const CliRun json = RunCli({"--json", "update", mImage, "--yes"});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    QList<int> commitPercents;
    for (const QJsonObject& line : json.Lines()) {
        if (line["event"] != "progress")
            continue;
        EXPECT_GE(line["percent"].toInt(-1), 0);
        EXPECT_LE(line["percent"].toInt(101), 100);
        if (line["phase"] == "commit")
            commitPercents.append(line["percent"].toInt());
    }
    EXPECT_TRUE(commitPercents.contains(100)) << json.out.toStdString();
    EXPECT_EQ(mSim->GetParam("30000009", "fw"), "3.0.0");
}

// A failed update returns 1 with the result text and leaves the module's update state put back by
// the sequence's cleanup (state 0), also when a command of the sequence was refused while the
// module stayed connected.
TEST_F(CliUpdate, FailedUpdatesReturnOneAndPutTheUpdateStateBack)
{
    struct FailureCase {
        std::string serial;
        std::string faults;
        QString text;
        std::string updateState;
    };
    const std::vector<FailureCase> cases = {
        {"30000002", "verify=fail", "result 4 (Image verification failed)", "0"},
        {"30000004", "status=525:2", "result 4 (Image verification failed)", "0"},
        {"30000005", "kerror=3", "result 3 (File transfer failed)", "0"},
    };
    std::vector<std::string> specs;
    for (const auto& c : cases)
        specs.push_back("type=VARK,serial=" + c.serial + "," + c.faults + kQuick);
    Start(specs);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.faults);
        const CliRun run = RunCli({"--json", "--serial", QString::fromStdString(c.serial), "update", mImage, "--yes"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(c.text)) << run.err.toStdString();
        ASSERT_FALSE(run.Lines().isEmpty());
        const QJsonObject result = run.Lines().last();
        EXPECT_EQ(result["event"].toString(), "result");
        EXPECT_FALSE(result["succeeded"].toBool());
        EXPECT_EQ(QString("result %1 (%2)").arg(result["result"].toInt()).arg(result["text"].toString()), c.text);
        EXPECT_EQ(mSim->GetParam(c.serial, "updatestate"), c.updateState);
        EXPECT_EQ(mSim->GetParam(c.serial, "lock"), "0");
        EXPECT_EQ(mSim->GetParam(c.serial, "fw"), "2.1.0");
    }
}

TEST_F(CliUpdate, FailedConfirmationOnTheTerminalAbortsTheUpdate)
{
    Start({"type=ZORLINK,serial=30000003" + kQuick});

    // Without --yes the first confirmation is asked; "n" aborts before the upload.
    const CliRun run = RunCli({"update", mImage}, 60000, "n\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("Software Update Confirmation")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("result 9 (Update aborted)")) << run.err.toStdString();
    EXPECT_EQ(mSim->GetParam("30000003", "updatestate"), "8");
    EXPECT_EQ(mSim->GetParam("30000003", "lock"), "0");
}

TEST_F(CliUpdate, AllModulesAtTheSameTime)
{
    Start({"type=ZORLINK,serial=30000011" + kQuick, "type=DRAVENIK,serial=30000012" + kQuick,
           "type=VARK,serial=30000013" + kQuick});

    const CliRun run = RunCli({"--json", "update", mImage, "--yes", "--all"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QList<QJsonObject> lines = run.Lines();

    // The three updates overlap: every module has started its transfer before any has finished.
    int started = 0;
    int firstEndAt = -1;
    int lastStartAt = -1;
    QMap<QString, QJsonObject> results;
    for (int i = 0; i < lines.size(); ++i) {
        const QJsonObject& line = lines[i];
        if (line["event"] == "message" && line["text"] == "Transferring file... ") {
            ++started;
            lastStartAt = i;
        }
        if (line["event"] == "message" && line["text"] == "Update Succeeded" && firstEndAt < 0)
            firstEndAt = i;
        if (line["event"] == "result")
            results.insert(line["serial"].toString(), line);
    }
    EXPECT_EQ(started, 3);
    EXPECT_LT(lastStartAt, firstEndAt);
    ASSERT_EQ(results.size(), 3);
    for (const QString serial : {"30000011", "30000012", "30000013"}) {
        EXPECT_TRUE(results[serial]["succeeded"].toBool()) << serial.toStdString();
        EXPECT_EQ(mSim->GetParam(serial.toStdString(), "fw"), "3.0.0") << serial.toStdString();
    }

    // Text mode: a summary row per module.
    const QString image2 = WriteImage(mDir, "3.2.0");
    const CliRun text = RunCli({"update", image2, "--yes", "--all"});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    for (const QString serial : {"30000011", "30000012", "30000013"})
        EXPECT_TRUE(text.out.contains(serial + "\t" + QString::fromStdString(mSim->PortPath(serial.toStdString())) +
                                      "\t0\tUpdate succeeded\t3.2.0"))
            << text.out.toStdString();
}

} // namespace

// While one qlixctl updates a module, a second one finds its port held: the module is named as
// busy (exit 4) in text and JSON, and list shows the port as busy instead of leaving it out.
// The first program's JSON events carry the time since its start.
TEST_F(CliUpdate, SecondProgramNamesTheModuleUnderUpdateAsBusy)
{
    // A long verification and commit keep the port held while the second program looks four times
    // (each look waits up to 2 s for a port held only briefly).
    Start({"type=ZORLINK,serial=30000021,verifyms=12000,commitms=10000,rebootms=1500"});
    const QString serial = "30000021";
    const QString port = QString::fromStdString(mSim->PortPath("30000021"));

    QProcess update;
    // At the update's real waits: the 12 s verification fits into its 15 polls, the 10 s commit into
    // its 30 polls.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QLIX_UPDATE_TIMING_SCALE");
    update.setProcessEnvironment(environment);
    update.start(CliPath(), {"--json", "--serial", serial, "update", mImage, "--yes"});
    ASSERT_TRUE(update.waitForStarted(10000));
    // The transfer has started: the port is held from now until the module reboots.
    ASSERT_FALSE(mSim->WaitForTranscript({"\"kermit\""}, 60000).empty());

    const QString busyText = QString("the module %1 on %2 is in use by another program").arg(serial, port);
    const CliRun text = RunCli({"--serial", serial, "info"});
    EXPECT_EQ(text.exitCode, 4) << text.err.toStdString();
    EXPECT_TRUE(text.err.contains(busyText)) << text.err.toStdString();

    const CliRun json = RunCli({"--json", "--serial", serial, "info"});
    EXPECT_EQ(json.exitCode, 4);
    const QJsonObject failure = json.Document();
    EXPECT_EQ(failure["exitCode"].toInt(), 4);
    EXPECT_EQ(failure["error"].toString(), busyText);
    EXPECT_TRUE(failure["busy"].toBool());
    ASSERT_EQ(failure["busyPorts"].toArray().size(), 1);
    EXPECT_EQ(failure["busyPorts"].toArray()[0].toObject()["port"].toString(), port);

    const CliRun list = RunCli({"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err.toStdString();
    EXPECT_TRUE(list.out.contains(QString("0\t%1\tbusy\tin use by another program\t-\t%2\t-").arg(port, serial)))
        << list.out.toStdString();
    const CliRun listJson = RunCli({"--json", "list"});
    const QJsonArray modules = listJson.Document()["modules"].toArray();
    ASSERT_EQ(modules.size(), 1) << listJson.out.toStdString();
    EXPECT_TRUE(modules[0].toObject()["busy"].toBool());
    EXPECT_EQ(modules[0].toObject()["serial"].toString(), serial);

    ASSERT_TRUE(update.waitForFinished(120000));
    EXPECT_EQ(update.exitCode(), 0) << update.readAllStandardError().toStdString();
    CliRun run;
    run.out = QString::fromUtf8(update.readAllStandardOutput());
    const QList<QJsonObject> lines = run.Lines();
    ASSERT_FALSE(lines.isEmpty());
    qint64 last = -1;
    for (const QJsonObject& line : lines) {
        ASSERT_TRUE(line["ms"].isDouble()) << QJsonDocument(line).toJson().toStdString();
        EXPECT_GE(line["ms"].toInteger(), last);
        last = line["ms"].toInteger();
    }
    // The verification alone takes 8 s.
    EXPECT_GE(lines.last()["ms"].toInteger(), 8000);
    EXPECT_EQ(lines.last()["event"].toString(), "result");
}
