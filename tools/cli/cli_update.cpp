#include "cli_update.h"

#include "cli_link.h"
#include "cli_options.h"
#include "cli_output.h"
#include "cli_update_listener.h"
#include "cmd_engine.h"
#include "exit_code.h"
#include "module_chooser.h"
#include "progress_display.h"
#include "update_history_recorder.h"
#include "update_sequence.h"

#include <QFile>
#include <QFileInfo>

#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

int CCliUpdate::Fail(int exitCode, const QString& message)
{
    mOutput.Diagnostic(QStringLiteral("qlixctl: ") + message);
    mOutput.JsonLine(QJsonObject{{"event", "error"}, {"exitCode", exitCode}, {"error", message}});
    return exitCode;
}

int CCliUpdate::CheckInput()
{
    if (mOptions.args.size() != 1 || mOptions.args.first().isEmpty())
        return Fail(eExitUsage, QStringLiteral("update needs exactly one FILE"));
    if (mOptions.all && (!mOptions.port.isEmpty() || !mOptions.serial.isEmpty()))
        return Fail(eExitUsage, QStringLiteral("update --all does not take --port or --serial"));
    const QFileInfo info(mOptions.args.first());
    QFile file(info.absoluteFilePath());
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return Fail(eExitUsage, QStringLiteral("Could not open firmware file. (%1)").arg(info.filePath()));
    mFirmwareFile = info.absoluteFilePath();
    return eExitOk;
}

int CCliUpdate::Run()
{
    if (int code = CheckInput())
        return code;
    CModuleLink scanLink = NewCliLink();
    if (mOptions.all) {
        const QList<CModuleLink::Found> found = scanLink.Scan(mOptions.settle);
        return UpdateAll(found, scanLink.BusyPorts());
    }
    const QList<CModuleLink::Found> found = CModuleChooser(mOptions).Scan(scanLink);
    return UpdateOne(found, scanLink.BusyPorts());
}

CCliUpdate::Outcome CCliUpdate::UpdateModule(CModuleLink& link, const CModuleLink::Found& module,
                                             CProgressDisplay& display)
{
    Outcome outcome;
    outcome.serial = module.serial;
    outcome.path = module.path;
    if (!link.ConnectPath(module.path)) {
        outcome.result = eUpdateNotConnected;
        outcome.resultText = CUpdateSequence::UpdateResultText(outcome.result);
        return outcome;
    }
    CUpdateHistoryRecorder history;
    history.Start(link.Engine(), module.serial);
    CCliUpdateListener listener(module.serial, mFirmwareFile, mOptions.yes, link, mOutput, display);
    CUpdateSequence sequence(link.Engine(), &listener, CUpdateTiming::FromEnvironment());
    outcome.result = sequence.Run(module.serial);
    // A module that went away is given a bounded time to come back before this program ends, so
    // that it is not left locked; otherwise the next program that connects it puts it back.
    outcome.stillLocked = !sequence.AwaitReturnAndPutBack();
    outcome.cause = sequence.FailureCause();
    outcome.succeeded = outcome.result == eUpdateSucceeded;
    outcome.resultText = CUpdateSequence::UpdateResultText(outcome.result);
    outcome.lastMessage = listener.LastMessage();
    if (link.Engine()->IsConnected())
        link.Engine()->GetFirmwareVersion(outcome.firmware);
    history.Finish(link.Engine(), mFirmwareFile, outcome.result);
    link.Disconnect();
    return outcome;
}

void CCliUpdate::Report(const Outcome& outcome)
{
    QJsonObject result{{"event", "result"},           {"serial", outcome.serial},
                       {"port", outcome.path},        {"succeeded", outcome.succeeded},
                       {"result", outcome.result},    {"text", outcome.resultText},
                       {"firmware", outcome.firmware}};
    if (!outcome.cause.isEmpty())
        result.insert("reason", outcome.cause);
    if (outcome.stillLocked)
        result.insert("moduleState", CUpdateSequence::StillLockedText());
    mOutput.JsonLine(result);
    if (outcome.succeeded)
        return;
    QString line = QStringLiteral("qlixctl: update of %1 failed: result %2 (%3)")
                       .arg(CCliOutput::EscapeModuleText(outcome.serial))
                       .arg(outcome.result)
                       .arg(CCliOutput::EscapeModuleText(outcome.resultText));
    if (!outcome.cause.isEmpty())
        line += QStringLiteral("; ") + CCliOutput::EscapeModuleText(outcome.cause);
    mOutput.Diagnostic(line);
    if (outcome.stillLocked)
        mOutput.Diagnostic(QStringLiteral("qlixctl: ") + CUpdateSequence::StillLockedText());
}

int CCliUpdate::UpdateOne(const QList<CModuleLink::Found>& found, const QList<CModuleLink::Found>& busy)
{
    CModuleChooser chooser(mOptions);
    CModuleLink::Found module;
    if (!chooser.Choose(found, module, busy))
        return Fail(chooser.ExitCode(), chooser.ErrorText());

    CModuleLink link = NewCliLink();
    CProgressDisplay display(mOutput, isatty(STDERR_FILENO) == 1, false);
    display.Add(module.serial, link.Engine());
    display.Start();
    const Outcome outcome = UpdateModule(link, module, display);
    display.Stop();
    Report(outcome);
    if (outcome.succeeded && !outcome.firmware.isEmpty())
        mOutput.Text(QStringLiteral("Firmware now %1").arg(CCliOutput::EscapeModuleText(outcome.firmware)));
    return outcome.succeeded ? eExitOk : eExitModuleFailed;
}

int CCliUpdate::UpdateAll(const QList<CModuleLink::Found>& found, const QList<CModuleLink::Found>& busy)
{
    if (found.isEmpty() && busy.isEmpty())
        return Fail(eExitNoModule, QStringLiteral("No YLO Qlix devices found."));

    // Every link (and so every engine) is built here before any update starts.
    std::vector<std::unique_ptr<CModuleLink>> links;
    CProgressDisplay display(mOutput, isatty(STDERR_FILENO) == 1, true);
    for (const auto& module : found) {
        links.push_back(std::unique_ptr<CModuleLink>(new CModuleLink(NewCliLink())));
        display.Add(module.serial, links.back()->Engine());
    }
    display.Start();

    QList<Outcome> outcomes(found.size());
    std::vector<std::thread> workers;
    for (qsizetype i = 0; i < found.size(); ++i)
        workers.emplace_back([&, i] { outcomes[i] = UpdateModule(*links[size_t(i)], found[i], display); });
    for (std::thread& worker : workers)
        worker.join();
    display.Stop();

    bool allSucceeded = true;
    for (const Outcome& outcome : outcomes) {
        Report(outcome);
        allSucceeded = allSucceeded && outcome.succeeded;
    }
    // A module another program holds was not updated: it is named, and the exit says so.
    for (const CModuleLink::Found& port : busy) {
        QJsonObject result{{"event", "result"},
                           {"port", port.path},
                           {"succeeded", false},
                           {"busy", true},
                           {"text", "in use by another program"}};
        if (!port.serial.isEmpty())
            result.insert("serial", port.serial);
        mOutput.JsonLine(result);
        mOutput.Diagnostic(QStringLiteral("qlixctl: %1 is in use by another program; not updated")
                               .arg(CModuleChooser::BusyName(port)));
    }
    Summary(outcomes, busy);
    if (!allSucceeded)
        return eExitModuleFailed;
    return busy.isEmpty() ? eExitOk : eExitBusy;
}

void CCliUpdate::Summary(const QList<Outcome>& outcomes, const QList<CModuleLink::Found>& busy)
{
    mOutput.Text(QStringLiteral("SERIAL\tPORT\tRESULT\tTEXT\tFIRMWARE"));
    for (const Outcome& outcome : outcomes)
        mOutput.Text(QStringLiteral("%1\t%2\t%3\t%4\t%5")
                         .arg(CCliOutput::EscapeModuleText(outcome.serial), CCliOutput::EscapeModuleText(outcome.path))
                         .arg(outcome.result)
                         .arg(CCliOutput::EscapeModuleText(outcome.resultText),
                              outcome.firmware.isEmpty() ? "-" : CCliOutput::EscapeModuleText(outcome.firmware)));
    for (const CModuleLink::Found& port : busy)
        mOutput.Text(QStringLiteral("%1\t%2\t-\tin use by another program\t-")
                         .arg(port.serial.isEmpty() ? QStringLiteral("-") : CCliOutput::EscapeModuleText(port.serial),
                              CCliOutput::EscapeModuleText(port.path)));
}
