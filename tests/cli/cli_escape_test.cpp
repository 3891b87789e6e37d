// Texts read from a module reach the terminal escaped: a system name holding an escape sequence,
// a bell and a rich-text tag is shown as \xNN in qlixctl's text output and exactly in JSON.

#include "cli_runner.h"
#include "sim_fixture.h"

#include "update_history.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const std::string kName = "A\x1b]0;owned\x07\x1b[31mB\x07<b>x</b>";
const QString kShown = R"(A\x1b]0;owned\x07\x1b[31mB\x07<b>x</b>)";

} // namespace

TEST(CliEscape, ModuleTextsAreEscapedInTextAndExactInJson)
{
    SimFixture sim({"type=ZORLINK,serial=30000031,name=" + kName});
    ASSERT_TRUE(sim.Start()) << sim.Error();
    const QString exact = QString::fromStdString(kName);

    const CliRun list = RunCli({"list"});
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    EXPECT_TRUE(list.out.contains("\tZor-Link\t" + kShown + "\t30000031\t")) << list.out.toStdString();
    const CliRun info = RunCli({"info"});
    ASSERT_EQ(info.exitCode, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains("System name:      " + kShown + "\n")) << info.out.toStdString();
    for (const CliRun* run : {&list, &info}) {
        EXPECT_FALSE(run->out.contains(QChar(0x1b)));
        EXPECT_FALSE(run->out.contains(QChar(0x07)));
    }

    const CliRun listJson = RunCli({"--json", "list"});
    ASSERT_EQ(listJson.exitCode, 0);
    EXPECT_EQ(listJson.Document()["modules"].toArray()[0].toObject()["systemName"].toString(), exact);
    const CliRun infoJson = RunCli({"--json", "info"});
    ASSERT_EQ(infoJson.exitCode, 0);
    EXPECT_EQ(infoJson.Document()["systemName"].toString(), exact);
}

// A module or file text holding a line break, a tab or a bidirectional control cannot start a
// line, a column or a reordered run of its own in any command's text output: each is written
// escaped in the one line it belongs to.
TEST(CliEscape, LineBreaksTabsAndBidiControlsCannotForgeOutput)
{
    const QString forged = QStringLiteral("Desk\n30000099\tZor-Link\u202Eevil\u2066x");
    const QString shown = QStringLiteral(R"(Desk\x0a30000099\x09Zor-Link\u202eevil\u2066x)");
    SimFixture sim({"type=ZORLINK,serial=30000032,name=" + forged.toStdString()});
    ASSERT_TRUE(sim.Start()) << sim.Error();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    const QString plan = dir.filePath("plan.json");
    {
        QFile file(plan);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"([{"serial": "30000032", "name": "Plain"}])");
    }
    const QString badPlan = dir.filePath("bad.csv");
    {
        QFile file(badPlan);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("serial,\"" + forged.toUtf8() + "\"\n30000032,x\n");
    }
    const QString state = dir.filePath("state");
    ASSERT_TRUE(QDir().mkpath(state + "/qlix-setup"));
    {
        CUpdateHistory::Entry entry;
        entry.time = QDateTime::currentDateTimeUtc();
        entry.serial = forged;
        entry.firmwareAfter = forged;
        entry.resultText = forged;
        ASSERT_TRUE(CUpdateHistory(state + "/qlix-setup/history.jsonl").Append(entry));
    }
    const QByteArray oldState = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", state.toLocal8Bit());

    struct Case {
        QStringList arguments;
        QString expected; // the line (or part of it) that holds the text
        bool onStandardError = false;
    };
    const Case cases[] = {
        {{"list"}, "\tZor-Link\t" + shown + "\t30000032\t"},
        {{"info"}, "System name:      " + shown + "\n"},
        {{"apply", plan, "--dry-run"}, "  name: \"" + shown + "\" -> \"Plain\""},
        {{"history"}, "\t" + shown + "\t-\t-\t" + shown + "\t0\t" + shown + "\t"},
        {{"set-name", forged}, "System name: " + shown + "\n"},
        {{"apply", badPlan}, "unknown column \"" + shown + "\"\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliRun run = RunCli(c.arguments);
        const QString& output = c.onStandardError ? run.err : run.out;
        EXPECT_TRUE(output.contains(c.expected)) << output.toStdString();
        for (const QString& stream : {run.out, run.err}) {
            EXPECT_FALSE(stream.contains("\n30000099")) << stream.toStdString();
            EXPECT_FALSE(stream.contains(QChar(0x202E)));
            EXPECT_FALSE(stream.contains(QChar(0x2066)));
        }
    }
    qputenv("XDG_STATE_HOME", oldState);
}
