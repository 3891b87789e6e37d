// Feeds qlixctl's command-line parser arbitrary words (the input split at NUL bytes; a few bytes
// pick words from the known options and commands, so that their combinations are reached). A
// parse that succeeds keeps every plain word, in order, as the command and its arguments; one that
// fails says why. The command's options are then checked against what it takes, its help is made,
// and the words go through the address checks as the net command's would.
#include "address_checks.h"
#include "cli_help.h"
#include "cli_options.h"

#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const char* const kKnownWords[] = {"--json",  "--help",    "--settle", "--verbose", "--yes",  "--all",
                                   "--media", "--dry-run", "--port",   "--serial",  "--",     "-h",
                                   "list",    "info",      "set-name", "net",       "static", "dhcp",
                                   "update",  "apply",     "export",   "history",   "save",   "restore"};

QStringList Words(const uint8_t* data, size_t size)
{
    QStringList words;
    QByteArray word;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] != 0) {
            word.append(char(data[i]));
            continue;
        }
        // An empty word followed by a byte: that byte picks a known word.
        if (word.isEmpty() && i + 1 < size) {
            words.append(QString::fromLatin1(kKnownWords[data[++i] % std::size(kKnownWords)]));
            continue;
        }
        words.append(QString::fromUtf8(word));
        word.clear();
    }
    if (!word.isEmpty())
        words.append(QString::fromUtf8(word));
    return words;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList words = Words(data, size);
    CCliOptions options;
    if (!options.Parse(words)) {
        if (options.ErrorText().isEmpty())
            std::abort();
        return 0;
    }
    if (!options.port.isEmpty() && !options.serial.isEmpty())
        std::abort();
    // The command and its arguments are words of the line, in their order.
    qsizetype at = 0;
    for (const QString& plain : QStringList{options.command} + options.args) {
        if (plain.isEmpty() && options.command.isEmpty())
            break;
        at = words.indexOf(plain, at);
        if (at < 0)
            std::abort();
        ++at;
    }
    if (CCliHelp::IsKnownCommand(options.command)) {
        (void)options.CheckFlagsAllowed(CCliHelp::CommandFlags(options.command));
        if (CCliHelp::CommandHelp(options.command).isEmpty())
            std::abort();
    }
    for (const QString& arg : options.args) {
        (void)CAddressChecks::IsValidIpAddress(arg);
        (void)CAddressChecks::IsValidSubnetMask(arg);
    }
    return 0;
}
