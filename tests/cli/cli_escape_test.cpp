// Texts read from a module reach the terminal escaped: a system name holding an escape sequence,
// a bell and a rich-text tag is shown as \xNN in qlixctl's text output and exactly in JSON.

#include "cli_runner.h"
#include "sim_fixture.h"

#include <QJsonArray>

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
