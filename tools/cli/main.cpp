// qlixctl: sets up and updates YLO Qlix modules from the command line.

#include "cli_commands.h"
#include "cli_help.h"
#include "cli_history.h"
#include "cli_list.h"
#include "cli_options.h"
#include "cli_output.h"
#include "cli_plan.h"
#include "cli_signals.h"
#include "cli_unlock.h"
#include "cli_update.h"
#include "exit_code.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstdio>

namespace {

// Diagnostics reach standard error as bare lines; they may quote file and module texts, which
// are escaped like every other output line.
void MessageHandler(QtMsgType, const QMessageLogContext&, const QString& message)
{
    // The message is passed as an argument and not as the format, so a percent sign in it is
    // printed as it stands.
    std::fprintf(stderr, "%s\n", CCliOutput::EscapeLine(message).toLocal8Bit().constData());
}

// The module link's diagnostics (the program's debug and info categories) only with --verbose;
// warnings always.
void ShowDiagnostics(bool verbose)
{
    // In Qt's filter rules the last matching line wins, so the qlix lines must come after the
    // general ones that switch everything off. Each call replaces the rules of the call before.
    QString rules = QStringLiteral("*.debug=false\n*.info=false\n");
    if (verbose)
        rules += QStringLiteral("qlix.*.debug=true\nqlix.*.info=true\n");
    QLoggingCategory::setFilterRules(rules);
}

// Expects a command name that main() has already checked: whatever is not named here goes to
// CCliCommands, so a new command with its own class needs a branch above the last line.
int Dispatch(const CCliOptions& options, CCliOutput& output)
{
    if (options.command == QLatin1String("list"))
        return CCliList(options, output).Run();
    if (options.command == QLatin1String("update"))
        return CCliUpdate(options, output).Run();
    // Both commands share one class, which gets the options and with them the command's name.
    if (options.command == QLatin1String("export") || options.command == QLatin1String("apply"))
        return CCliPlan(options, output).Run();
    if (options.command == QLatin1String("unlock"))
        return CCliUnlock(options, output).Run();
    if (options.command == QLatin1String("history"))
        return CCliHistory(options, output).Run();
    return CCliCommands(options, output).Run();
}

} // namespace

// The order of the checks decides what the user sees: parse errors first, then a missing or
// unknown command, then help, then flags that do not fit the command. Dispatch() is reached only
// when all of them pass.
int main(int argc, char* argv[])
{
    qInstallMessageHandler(MessageHandler);
    CCliSignals::Install();
    // Quiet from the start, since --verbose is not known until the options are parsed; the second
    // call below then applies the real choice.
    ShowDiagnostics(false);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qlixctl"));

    CCliOptions options;
    // The first argument is the program's own name and is dropped. The result is kept and not
    // acted on yet, because the output object needs options.json before it can report a failure.
    const bool parsed = options.Parse(QCoreApplication::arguments().mid(1));
    CCliOutput output(options.json);
    ShowDiagnostics(options.verbose);
    if (!parsed)
        return output.Fail(eExitUsage, options.ErrorText() + QStringLiteral(" (see qlixctl --help)"));
    if (options.command.isEmpty()) {
        if (!options.help)
            return output.Fail(eExitUsage, QStringLiteral("no command given (see qlixctl --help)"));
        std::fputs(CCliHelp::ToolHelp().toLocal8Bit().constData(), stdout);
        return eExitOk;
    }
    // Checked before help, so an unknown command with --help is a usage error and not an empty
    // help text.
    if (!CCliHelp::IsKnownCommand(options.command))
        return output.Fail(eExitUsage, QStringLiteral("unknown command %1 (see qlixctl --help)").arg(options.command));
    if (options.help) {
        std::fputs(CCliHelp::CommandHelp(options.command).toLocal8Bit().constData(), stdout);
        return eExitOk;
    }
    // Runs after the help branch, so asking for a command's help works even next to a flag that
    // the command does not take. An empty result means that every flag fits.
    const QString misplaced = options.CheckFlagsAllowed(CCliHelp::CommandFlags(options.command));
    if (!misplaced.isEmpty())
        return output.Fail(eExitUsage, misplaced);
    return Dispatch(options, output);
}
