// The firmware update history: qlixctl update appends one line per module (a success and a
// failure here), qlixctl history shows them, and a history that cannot be written does not fail
// the update. The file itself: lines from several threads stay whole, bad lines are skipped.

#include "cli_runner.h"
#include "sim_fixture.h"
#include "update_history.h"
#include "ylos_image.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

const std::string kQuick = ",verifyms=300,commitms=1200,rebootms=1500";

QString WriteImage(const QTemporaryDir& dir)
{
    const QString path = dir.filePath("fw-3.0.0.ylos");
    return WriteYlosImage(path.toStdString(), "3.0.0", std::vector<uint8_t>(16 * 1024, 0x3c)) ? path : QString();
}

// Sets XDG_STATE_HOME for the programs started while it lives, then puts the old value back.
class StateHome
{
public:
    explicit StateHome(const QString& path) : mOld(qgetenv("XDG_STATE_HOME"))
    {
        qputenv("XDG_STATE_HOME", path.toLocal8Bit());
    }
    ~StateHome() { qputenv("XDG_STATE_HOME", mOld); }

private:
    QByteArray mOld;
};

TEST(CliHistory, RecordsASuccessfulAndAFailedUpdate)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString image = WriteImage(dir);
    ASSERT_FALSE(image.isEmpty());
    SimFixture sim({"type=ZORLINK,serial=60000001,fw=2.1.0" + kQuick,
                    "type=ZORLINK,serial=60000002,fw=2.1.0,verify=fail" + kQuick});
    ASSERT_TRUE(sim.Start()) << sim.Error();
    const StateHome home(dir.filePath("state"));

    const CliRun update = RunCli({"update", image, "--yes", "--all"}, 240000);
    EXPECT_EQ(update.exitCode, 1) << update.err.toStdString();

    const CliRun all = RunCli({"--json", "history"});
    ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
    EXPECT_EQ(all.Document()["file"].toString(), dir.filePath("state") + "/qlix-setup/history.jsonl");
    EXPECT_EQ(all.Document()["entries"].toArray().size(), 2);

    const QString sha256 = CUpdateHistory::FileSha256(image);
    ASSERT_EQ(sha256.size(), 64);
    struct Expected {
        const char* serial;
        int result;
        const char* text;
        const char* after;
    };
    for (const Expected& e : {Expected{"60000001", 0, "Update succeeded", "3.0.0"},
                              Expected{"60000002", 4, "Image verification failed", "2.1.0"}}) {
        SCOPED_TRACE(e.serial);
        const CliRun one = RunCli({"--json", "history", "--serial", e.serial});
        ASSERT_EQ(one.exitCode, 0);
        const QJsonArray entries = one.Document()["entries"].toArray();
        ASSERT_EQ(entries.size(), 1) << one.out.toStdString();
        const QJsonObject entry = entries[0].toObject();
        EXPECT_EQ(entry["serial"].toString(), e.serial);
        EXPECT_EQ(entry["type"].toString(), "ZORLINK");
        EXPECT_EQ(entry["firmwareBefore"].toString(), "2.1.0");
        EXPECT_EQ(entry["firmwareAfter"].toString(), e.after);
        EXPECT_EQ(entry["imageFile"].toString(), "fw-3.0.0.ylos");
        EXPECT_EQ(entry["imageSha256"].toString(), sha256);
        EXPECT_EQ(entry["result"].toInt(-1), e.result);
        EXPECT_EQ(entry["resultText"].toString(), e.text);
        EXPECT_GT(entry["durationMs"].toInteger(), 0);
        EXPECT_TRUE(QDateTime::fromString(entry["time"].toString(), Qt::ISODateWithMs).isValid());
    }
    const CliRun text = RunCli({"history", "--serial", "60000002"});
    EXPECT_TRUE(
        text.out.contains("\t60000002\tZORLINK\t2.1.0\t2.1.0\t4\tImage verification failed\tfw-3.0.0.ylos\t" + sha256))
        << text.out.toStdString();
}

TEST(CliHistory, AHistoryThatCannotBeWrittenDoesNotFailTheUpdate)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString image = WriteImage(dir);
    SimFixture sim({"type=ZORLINK,serial=60000003,fw=2.1.0" + kQuick});
    ASSERT_TRUE(sim.Start()) << sim.Error();
    // The state folder is a file: the history's folder cannot be made.
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const StateHome home(dir.filePath("blocker"));

    const CliRun update = RunCli({"update", image, "--yes"}, 240000);
    EXPECT_EQ(update.exitCode, 0) << update.err.toStdString();
    EXPECT_EQ(sim.GetParam("60000003", "fw"), "3.0.0");
    EXPECT_TRUE(update.err.contains("update history")) << update.err.toStdString();
}

TEST(UpdateHistory, LinesFromManyThreadsStayWholeAndBadLinesAreSkipped)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const CUpdateHistory history(dir.filePath("a/b/history.jsonl"));
    EXPECT_TRUE(history.Read().isEmpty());

    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&history, t] {
            for (int i = 0; i < 25; ++i) {
                CUpdateHistory::Entry entry;
                entry.time = QDateTime::currentDateTimeUtc();
                entry.serial = QString::number(t);
                entry.resultText = QString(500, QChar(u'x'));
                entry.result = i;
                EXPECT_TRUE(history.Append(entry));
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    {
        QFile file(history.Path());
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("not json\n[1,2]\n{\"serial\":\"3\"\n");
    }
    EXPECT_EQ(history.Read().size(), 200);
    const QList<QJsonObject> three = history.Read("3");
    ASSERT_EQ(three.size(), 25);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(three[i]["result"].toInt(), i);

    EXPECT_FALSE(CUpdateHistory(dir.filePath("a/b/history.jsonl/x")).Append(CUpdateHistory::Entry{}));
}

} // namespace
