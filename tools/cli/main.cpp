// qlixctl: sets up and updates YLO Qlix modules from the command line.

#include "cli_commands.h"
#include "cli_help.h"
#include "cli_history.h"
#include "cli_list.h"
#include "cli_options.h"
#include "cli_output.h"
#include "cli_plan.h"
#include "cli_update.h"
#include "exit_code.h"

#include <QCoreApplication>

#include <atomic>
#include <cstdio>

namespace {

std::atomic<bool> gShowDiagnostics{false};

// The module link's diagnostics (Qt debug messages) only with --verbose; warnings always.
void MessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if ((type == QtDebugMsg || type == QtInfoMsg) && !gShowDiagnostics.load())
        return;
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

int Dispatch(const CCliOptions& options, CCliOutput& output)
{
    if (options.command == QLatin1String("list"))
        return CCliList(options, output).Run();
    if (options.command == QLatin1String("update"))
        return CCliUpdate(options, output).Run();
    if (options.command == QLatin1String("export") || options.command == QLatin1String("apply"))
        return CCliPlan(options, output).Run();
    if (options.command == QLatin1String("history"))
        return CCliHistory(options, output).Run();
    return CCliCommands(options, output).Run();
}

} // namespace

int main(int argc, char* argv[])
{
    qInstallMessageHandler(MessageHandler);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qlixctl"));

    CCliOptions options;
    const bool parsed = options.Parse(QCoreApplication::arguments().mid(1));
    CCliOutput output(options.json);
    gShowDiagnostics.store(options.verbose);
    if (!parsed)
        return output.Fail(eExitUsage, options.ErrorText() + QStringLiteral(" (see qlixctl --help)"));
    if (options.command.isEmpty()) {
        if (!options.help)
            return output.Fail(eExitUsage, QStringLiteral("no command given (see qlixctl --help)"));
        std::fputs(CCliHelp::ToolHelp().toLocal8Bit().constData(), stdout);
        return eExitOk;
    }
    if (!CCliHelp::IsKnownCommand(options.command))
        return output.Fail(eExitUsage, QStringLiteral("unknown command %1 (see qlixctl --help)").arg(options.command));
    if (options.help) {
        std::fputs(CCliHelp::CommandHelp(options.command).toLocal8Bit().constData(), stdout);
        return eExitOk;
    }
    const QString misplaced = options.CheckFlagsAllowed(CCliHelp::CommandFlags(options.command));
    if (!misplaced.isEmpty())
        return output.Fail(eExitUsage, misplaced);
    return Dispatch(options, output);
}
