// The firmware update history: qlixctl update appends one line per module (a success and a
// failure here), qlixctl history shows them, and a history that cannot be written does not fail
// the update. The file itself: lines from several threads stay whole, bad lines are skipped.

#include "cli_runner.h"
#include "pending_resets.h"
#include "sim_fixture.h"
#include "update_history.h"
#include "update_history_recorder.h"
#include "update_sequence.h"
#include "ylos_image.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTranslator>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Checks the firmware update history at two levels: through qlixctl runs against simulated
// modules, and by calling the history classes directly on files in a temporary folder. The CLI
// tests write an image, start the simulator, redirect XDG_STATE_HOME and only then run the update,
// since the history path follows from that variable. The direct tests damage, overfill or
// translate a history between Append and Read. Each test has its own QTemporaryDir, so no history
// carries over from one to the next.
const std::string kQuick = ",verifyms=300,commitms=1200,rebootms=1500";

// Returns an empty string when the image cannot be written, so a caller can assert on the path.
// The version given here, 3.0.0, is what a module reports after a successful update.
QString WriteImage(const QTemporaryDir& dir)
{
    const QString path = dir.filePath("fw-3.0.0.ylos");
    return WriteYlosImage(path.toStdString(), "3.0.0", std::vector<uint8_t>(16 * 1024, 0x3c)) ? path : QString();
}

// Sets XDG_STATE_HOME for the programs started while it lives, then puts the old value back.
class StateHome
{
public:
    // The old value is read in the initializer, before the body overwrites the variable. Objects
    // of this class must therefore be destroyed in reverse order of creation, as scopes do.
    explicit StateHome(const QString& path) : mOld(qgetenv("XDG_STATE_HOME"))
    {
        qputenv("XDG_STATE_HOME", path.toLocal8Bit());
    }
    ~StateHome() { qputenv("XDG_STATE_HOME", mOld); }

private:
    QByteArray mOld;
};

// Updates two modules in one run, one of them set to fail verification, and then compares the
// entries with what each module should have gone through.
TEST(CliHistory, RecordsASuccessfulAndAFailedUpdate)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString image = WriteImage(dir);
    ASSERT_FALSE(image.isEmpty());
    SimFixture sim({"type=ZORLINK,serial=60000001,fw=2.1.0" + kQuick,
                    "type=ZORLINK,serial=60000002,fw=2.1.0,verify=fail" + kQuick});
    ASSERT_TRUE(sim.Start()) << sim.Error();
    // Must exist before the first RunCli and live past the last one: the update and the later
    // history queries have to see the same state folder.
    const StateHome home(dir.filePath("state"));

    const CliRun update = RunCli({"update", image, "--yes", "--all"}, 240000);
    // One failed module is enough to make the whole run exit with 1, although the other module was
    // updated.
    EXPECT_EQ(update.exitCode, 1) << update.err.toStdString();

    const CliRun all = RunCli({"--json", "history"});
    ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
    EXPECT_EQ(all.Document()["file"].toString(), dir.filePath("state") + "/qlix-setup/history.jsonl");
    EXPECT_EQ(all.Document()["entries"].toArray().size(), 2);

    // The expected hash comes from the image on disk, so the entries must describe the very file
    // passed to update. SHA-256 has 32 bytes, hence 64 hex digits.
    const QString sha256 = CUpdateHistory::FileSha256(image);
    ASSERT_EQ(sha256.size(), 64);
    struct Expected {
        const char* serial;
        int result;
        const char* text;
        const char* after;
    };
    // The failed module keeps 2.1.0 as its firmware afterwards: the entry records what the module
    // ended up with, not the version in the image.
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
        // The default of -1 matters for the successful module: a missing or non-numeric result
        // would otherwise read as 0 and pass as success.
        EXPECT_EQ(entry["result"].toInt(-1), e.result);
        EXPECT_EQ(entry["resultText"].toString(), e.text);
        EXPECT_GT(entry["durationMs"].toInteger(), 0);
        EXPECT_TRUE(QDateTime::fromString(entry["time"].toString(), Qt::ISODateWithMs).isValid());
    }
    // The text output has the same fields separated by tabs, in the order serial, type, firmware
    // before and after, result code, result text, image and hash.
    const CliRun text = RunCli({"history", "--serial", "60000002"});
    EXPECT_TRUE(
        text.out.contains("\t60000002\tZORLINK\t2.1.0\t2.1.0\t4\tImage verification failed\tfw-3.0.0.ylos\t" + sha256))
        << text.out.toStdString();
}

// Makes the history unwritable by putting a plain file where its folder should go, then checks
// that the module is updated all the same.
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
    // The lost entry shows up only as a message on standard error; the exit code speaks for the
    // update itself.
    EXPECT_EQ(update.exitCode, 0) << update.err.toStdString();
    EXPECT_EQ(sim.GetParam("60000003", "fw"), "3.0.0");
    EXPECT_TRUE(update.err.contains("update history")) << update.err.toStdString();
}

// Eight threads append 25 entries each through one shared history object, which gives 200 lines.
// Broken lines are then added by hand, and both the total and the order within one thread must
// still hold.
TEST(UpdateHistory, LinesFromManyThreadsStayWholeAndBadLinesAreSkipped)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Neither a nor a/b exists yet. Reading must give an empty list in that state, and the first
    // Append has to create the folders.
    const CUpdateHistory history(dir.filePath("a/b/history.jsonl"));
    EXPECT_TRUE(history.Read().isEmpty());

    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&history, t] {
            for (int i = 0; i < 25; ++i) {
                CUpdateHistory::Entry entry;
                entry.time = QDateTime::currentDateTimeUtc();
                entry.serial = QString::number(t);
                // The long text makes each line over 500 bytes, so that lines written in pieces by
                // several threads would have a real chance to mix.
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
        // Three kinds of bad line: no JSON at all, valid JSON that is not an object, and an object
        // without its closing brace. The last one names serial 3, so it would also upset the
        // filtered count below if it were accepted.
        file.write("not json\n[1,2]\n{\"serial\":\"3\"\n");
    }
    EXPECT_EQ(history.Read().size(), 200);
    // Entries of different threads may interleave in the file, but those of thread 3 must come
    // back in the order it appended them, with results 0 to 24.
    const QList<QJsonObject> three = history.Read("3");
    ASSERT_EQ(three.size(), 25);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(three[i]["result"].toInt(), i);

    // Here history.jsonl is a file used as a folder, so Append cannot create its path and has to
    // report failure by returning false.
    EXPECT_FALSE(CUpdateHistory(dir.filePath("a/b/history.jsonl/x")).Append(CUpdateHistory::Entry{}));
}

// Every entry begins a line of its own whatever the file ends in, so a line a crashed writer left
// unfinished never takes the next entry with it; an entry that did run into such a line (written
// by an older program) is still read.
TEST(UpdateHistory, AnUnfinishedLastLineNeverHidesTheNextEntry)
{
    // The ends range from an almost complete entry to a nested object, bytes that are not valid
    // UTF-8 and a lone brace, because a reader searching for where an entry starts could stumble
    // over each in its own way.
    const QByteArray damagedEnds[] = {"{\"serial\":\"1\",\"result\":0", "not json", "{\"a\":{\"b\":", "\xff\xfe", "{"};
    for (const QByteArray& damaged : damagedEnds) {
        SCOPED_TRACE(damaged.toStdString());
        QTemporaryDir dir;
        const CUpdateHistory history(dir.filePath("history.jsonl"));
        CUpdateHistory::Entry first;
        first.serial = "0";
        ASSERT_TRUE(history.Append(first));
        {
            QFile file(history.Path());
            ASSERT_TRUE(file.open(QIODevice::Append));
            file.write(damaged);
        }
        CUpdateHistory::Entry next;
        next.serial = "2";
        next.result = 4;
        ASSERT_TRUE(history.Append(next));
        QFile file(history.Path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        ASSERT_GE(lines.size(), 2);
        // The file ends in a line break, so split leaves an empty last element and the newest
        // entry is the one before it. It must parse alone, without the damaged text in front.
        EXPECT_EQ(QJsonDocument::fromJson(lines[lines.size() - 2]).object()["serial"].toString(), "2");
        const QList<QJsonObject> entries = history.Read();
        ASSERT_EQ(entries.size(), 2);
        EXPECT_EQ(entries[1]["serial"].toString(), "2");
    }
    QTemporaryDir dir;
    const CUpdateHistory older(dir.filePath("history.jsonl"));
    {
        QFile file(older.Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The first line is an entry cut off inside a key with a whole entry directly after it;
        // the reader has to find the inner object, serial 2. The line of 100 KiB must be dropped
        // without losing serial 3 behind it.
        file.write("{\"serial\":\"1\",\"resu{\"result\":0,\"serial\":\"2\"}\n" + QByteArray(100 * 1024, 'x') +
                   "\n{\"serial\":\"3\"}\n");
    }
    const QList<QJsonObject> entries = older.Read();
    ASSERT_EQ(entries.size(), 2); // the overlong line is no entry
    EXPECT_EQ(entries[0]["serial"].toString(), "2");
    EXPECT_EQ(entries[1]["serial"].toString(), "3");
}

// The history stays bounded: past its limit the oldest entries go, the newest stay, whole and in
// order.
TEST(UpdateHistory, GrowsNoFurtherThanItsLimitAndKeepsTheNewest)
{
    QTemporaryDir dir;
    const CUpdateHistory history(dir.filePath("history.jsonl"));
    // Each entry carries 8 KiB of file name alone, so this many appends come to about twice the
    // limit. With a limit of 1 MiB, for example, it would be 128 * 2 = 256 entries.
    const int count = int(CUpdateHistory::kMaxBytes / (8 * 1024)) * 2;
    for (int i = 0; i < count; ++i) {
        CUpdateHistory::Entry entry;
        entry.serial = QString::number(i);
        entry.imageFile = QString(8 * 1024, QChar(u'f'));
        ASSERT_TRUE(history.Append(entry));
        // Checked after each append, not just at the end, so the file may not go over the limit
        // even for a moment between two entries.
        ASSERT_LE(QFileInfo(history.Path()).size(), CUpdateHistory::kMaxBytes);
    }
    const QList<QJsonObject> entries = history.Read();
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_LT(entries.size(), count);
    // About count / 2 entries fit at most, so this lower bound means that trimming may not throw
    // away much more than three quarters of the allowed size.
    EXPECT_GT(entries.size(), count / 8);
    // The kept entries must be the last ones without a gap. If 100 of 256 remain, the first has
    // serial 156 and the last 255.
    for (qsizetype i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i]["serial"].toString(), QString::number(count - entries.size() + i));
    // In Qt's permission flags the group bits are 0x70 and the bits for others 0x07, so the mask
    // covers both.
    EXPECT_EQ(int(QFileInfo(history.Path()).permissions()) & 0x77, 0) << "group or other users have access";
}

// The history and the put-backs still to do are the user's alone, and so is their folder (one
// made open by earlier versions too).
TEST(UpdateHistory, StateFilesAndTheirFolderAreTheUsersAlone)
{
    // Gives the permission bits, or 01000 when stat fails. That value lies outside 0777, so a
    // missing file cannot match an expected mode.
    const auto mode = [](const QString& path) {
        struct stat st {
        };
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 01000u;
    };
    for (const bool existingOpenFolder : {false, true}) {
        SCOPED_TRACE(existingOpenFolder ? "open folder there" : "new folder");
        QTemporaryDir dir;
        const QString folder = dir.filePath("state/qlix-setup");
        if (existingOpenFolder) {
            ASSERT_TRUE(QDir().mkpath(folder));
            // Sets the mode explicitly because what mkpath creates depends on the umask of the
            // test run.
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        }
        // With a umask of 0 the system removes no bits, so the strict modes must come from the
        // code under test. The mask belongs to the whole process, so it is put back before the
        // first ASSERT that could leave the test.
        const mode_t oldMask = ::umask(0);
        CUpdateHistory::Entry entry;
        entry.serial = "1";
        const bool appended = CUpdateHistory(folder + "/history.jsonl").Append(entry);
        CPendingResets::Entry pending;
        pending.serial = "1";
        pending.states = 2;
        const bool recorded = CPendingResets(folder + "/pending-resets.json").Record(pending);
        ::umask(oldMask);
        ASSERT_TRUE(appended);
        ASSERT_TRUE(recorded);
        EXPECT_EQ(mode(folder), 0700u);
        EXPECT_EQ(mode(folder + "/history.jsonl"), 0600u);
        EXPECT_EQ(mode(folder + "/pending-resets.json"), 0600u);
    }
}

// An English translator stand-in: every text of the window's context comes back marked.
class MarkingTranslator : public QTranslator
{
public:
    // The null string for other contexts tells Qt that there is no translation, and it falls back
    // to the source text.
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        return qstrcmp(context, "MainWindow") == 0 ? QStringLiteral("<<%1>>").arg(QString::fromUtf8(source))
                                                   : QString();
    }
    // A QTranslator that has loaded no file counts as empty, and Qt would treat it as having
    // nothing to offer; the texts here are computed instead.
    bool isEmpty() const override { return false; }
};

// The history holds the result's code and English text whatever language the writing program
// speaks; the reader shows it in its own language.
TEST(UpdateHistory, ResultsAreStoredInEnglishAndShownInTheReadersLanguage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("history.jsonl");
    {
        MarkingTranslator translator;
        QCoreApplication::installTranslator(&translator);
        CUpdateHistoryRecorder recorder(path);
        recorder.Start(nullptr, "70000001");
        const bool written = recorder.Finish(nullptr, QString(), eUpdateVerifyFailed);
        const QList<QJsonObject> entries = CUpdateHistory(path).Read();
        // Has to run while the translator is installed, because the translation happens when the
        // text is shown. The stored resultText is checked separately and must be free of the
        // marks.
        const QString shown = entries.isEmpty() ? QString() : CUpdateHistory::ShownResultText(entries[0]);
        QCoreApplication::removeTranslator(&translator);
        ASSERT_TRUE(written);
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries[0]["result"].toInt(), eUpdateVerifyFailed);
        EXPECT_EQ(entries[0]["resultText"].toString(), "Image verification failed");
        EXPECT_EQ(shown, "<<Image verification failed>>");
    }
    // The same entry, read again after the translator is gone, shows plain English: nothing of the
    // writer's language went into the file.
    EXPECT_EQ(CUpdateHistory::ShownResultText(CUpdateHistory(path).Read()[0]), "Image verification failed");
}

} // namespace
