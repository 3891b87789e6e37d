/*
 * Reads the switches from left to right into a CommandLine; a help request or an error ends the
 * scan through Stop(), which prints the usage text and returns a fresh result with run false,
 * dropping any mode read so far.
 */
#include "command_line.h"

#include <cstdio>
#include <cstring>

namespace {

void PrintUsage()
{
    std::printf("usage:  qlixconfig [switches]\n");
    std::printf("  -m             Manufacturing mode\n");
    std::printf("  -u             End user mode\n");
    std::printf("  -h -?          help\n");
    std::printf("\n");
}

CommandLine Stop()
{
    PrintUsage();
    std::fflush(stdout);
    CommandLine result;
    result.run = false;
    return result;
}

// The macOS document-revision switch some launchers add; it carries one value.
const char kRevisionsDebugSwitch[] = "-NSDocumentRevisionsDebugMode";

} // namespace

CommandLine ParseCommandLine(int argc, char** argv)
{
    CommandLine result;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] != '-') {
            std::printf("error: bad parameter %s\n", arg);
            return Stop();
        }
        // The second character alone picks a case here, so "-manual" acts as -m; of several mode
        // switches the last one wins.
        switch (arg[1]) {
        case '?':
        case 'h':
        case 'H':
            return Stop();
        case 'm':
        case 'M':
            result.operatingMode = 1;
            break;
        case 'u':
        case 'U':
            result.operatingMode = 0;
            break;
        case 'p':
            break;
        default:
            // Compared as a whole, since other switches starting with -N are errors; as the last
            // argument it simply ends the loop.
            if (std::strcmp(arg, kRevisionsDebugSwitch) == 0) {
                ++i; // skip its value
                break;
            }
            std::printf("Error: Invalid switch %c", arg[1]);
            return Stop();
        }
    }
    return result;
}
