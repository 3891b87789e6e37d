// The program's switches: the operating mode they select, and the usage text, error texts and exit
// codes of the switches that end the program (checked on the built program itself).
#include "command_line.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Compared character for character with the program's output, so a change to the program's usage
// text needs the same change here.
const char kUsage[] = "usage:  qlixconfig [switches]\n"
                      "  -m             Manufacturing mode\n"
                      "  -u             End user mode\n"
                      "  -h -?          help\n"
                      "\n";

// Takes args by value because argv points into these strings, which must stay alive and writable
// during the call. The program name fills argv[0], so {"-m", "-p"} is passed with a count of 3.
CommandLine Parse(std::vector<std::string> args, std::string* output)
{
    std::vector<char*> argv = {const_cast<char*>("qlixconfig")};
    for (std::string& arg : args)
        argv.push_back(arg.data());
    testing::internal::CaptureStdout();
    const CommandLine result = ParseCommandLine(int(argv.size()), argv.data());
    *output = testing::internal::GetCapturedStdout();
    return result;
}

} // namespace

TEST(CommandLine, SwitchesThatRunSelectTheOperatingMode)
{
    struct Case {
        std::vector<std::string> args;
        int mode;
    };
    // The last mode switch wins: "-m -u" gives 0 and "-u -m" gives 1. "-p" leaves the mode as it
    // is, and the NSDocumentRevisionsDebugMode switch takes the word after it, if there is one, so
    // "YES" is not reported as a bad parameter.
    const Case cases[] = {
        {{}, 0},
        {{"-m"}, 1},
        {{"-M"}, 1},
        {{"-manufacturing"}, 1},
        {{"-m", "-u"}, 0},
        {{"-u", "-m"}, 1},
        {{"-U"}, 0},
        {{"-p"}, 0},
        {{"-m", "-p"}, 1},
        {{"-NSDocumentRevisionsDebugMode", "YES", "-m"}, 1},
        {{"-NSDocumentRevisionsDebugMode"}, 0},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args)
            joined += a + " ";
        SCOPED_TRACE(joined);
        std::string output;
        const CommandLine result = Parse(c.args, &output);
        EXPECT_TRUE(result.run);
        EXPECT_EQ(result.operatingMode, c.mode);
        EXPECT_EQ(output, "");
    }
}

// Run as a process: these end before any window or application object exists.
TEST(CommandLine, SwitchesThatEndTheProgramPrintUsageAndExitWithZero)
{
    struct Case {
        QStringList args;
        std::string output;
    };
    const std::string usage = kUsage;
    // Case matters for "-P", which is rejected although "-p" is accepted above. The long NS switch
    // must match exactly: with an X added it is reported by its first letter only.
    const Case cases[] = {
        {{"-h"}, usage},
        {{"-?"}, usage},
        {{"-H"}, usage},
        {{"-help"}, usage},
        {{"-m", "-h"}, usage},
        {{"foo"}, "error: bad parameter foo\n" + usage},
        {{"-m", "foo"}, "error: bad parameter foo\n" + usage},
        {{"-P"}, "Error: Invalid switch P" + usage},
        {{"-x"}, "Error: Invalid switch x" + usage},
        {{"-NSDocumentRevisionsDebugMode", "YES", "-h"}, usage},
        {{"-NSDocumentRevisionsDebugModeX"}, "Error: Invalid switch N" + usage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QProcess program;
        program.start(QLIX_APP_PATH, c.args);
        // Also fails when the program could not be started, not just when it runs past 30 seconds.
        ASSERT_TRUE(program.waitForFinished(30000));
        // Checked as well as the code because an exit code means nothing after a crash.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_EQ(program.readAllStandardOutput().toStdString(), c.output);
    }
}
