/*
 * Checks the firmware file, scans the ports and updates either one chosen module or all that were
 * found. Both ways run UpdateModule, which drives a single update sequence over its own link and
 * returns an Outcome; Report then turns that into a JSON line and, for a failure, diagnostics.
 * With several modules, each update runs on its own thread and fills its own Outcome, and
 * reporting waits until all threads are joined. The firmware path and the list of scanned ports
 * are set before any thread starts and are only read from then on.
 */
#include "cli_update.h"

#include <algorithm>

#include "cli_link.h"
#include "cli_options.h"
#include "cli_output.h"
#include "cli_signals.h"
#include "cli_update_listener.h"
#include "cmd_engine.h"
#include "exit_code.h"
#include "module_chooser.h"
#include "progress_display.h"
#include "update_history_recorder.h"
#include "update_sequence.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

// For errors that end the whole command; the outcome of a single module goes through Report
// instead. Returns the given exit code so that callers can report and return in one statement.
int CCliUpdate::Fail(int exitCode, const QString& message)
{
    mOutput.Diagnostic(QStringLiteral("qlixctl: ") + message);
    mOutput.JsonLine(QJsonObject{{"event", "error"}, {"exitCode", exitCode}, {"error", message}});
    return exitCode;
}

// Opens the file only to prove that it can be read; it is closed again on return, and the updates
// get its absolute path. Run takes any nonzero value as a failure, so this relies on eExitOk being
// zero.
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
    const QList<CModuleLink::Found> found =
        mOptions.all ? scanLink.Scan(mOptions.settle) : CModuleChooser(mOptions).Scan(scanLink);
    // Busy ports belong in this list too: OtherPorts uses it to tell a returning module's port
    // from ports that were already taken by others.
    mScannedPorts = CModuleLink::Paths(found) + CModuleLink::Paths(scanLink.BusyPorts());
    return mOptions.all ? UpdateAll(found, scanLink.BusyPorts()) : UpdateOne(found, scanLink.BusyPorts());
}

// Removes the path from a copy, because the workers of UpdateAll read mScannedPorts at the same
// time.
QStringList CCliUpdate::OtherPorts(const CModuleLink::Found& module) const
{
    QStringList ports = mScannedPorts;
    ports.removeAll(module.path);
    return ports;
}

// Runs on the main thread for one module and on a worker thread for several, so it keeps its state
// in locals and in the returned Outcome. From Register to Unregister there must be no early
// return: the signal thread holds a pointer to the local sequence, which would be left dangling.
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
    // A module answering with this serial number on another module's port is not its return.
    link.SetOtherModulePorts(OtherPorts(module));
    CUpdateHistoryRecorder history;
    history.Start(link.Engine(), module.serial);
    // Declared before the sequence, which keeps a pointer to it, so that the listener is destroyed
    // after the sequence.
    CCliUpdateListener listener(module.serial, mFirmwareFile, mOptions.yes, link, mOutput, display);
    CUpdateSequence sequence(link.Engine(), &listener, CUpdateTiming::FromEnvironment());
    // Ended by a signal meanwhile, the program puts the module back first.
    CCliSignals::Register(&sequence);
    outcome.result = sequence.Run(module.serial);
    // A module that went away is given a bounded time to come back before this program ends, so
    // that it is not left locked; otherwise the next program that connects it puts it back.
    outcome.stillLocked = !sequence.AwaitReturnAndPutBack();
    outcome.lockText = sequence.PutBackText();
    outcome.cause = sequence.FailureCause();
    outcome.succeeded = outcome.result == eUpdateSucceeded;
    outcome.resultText = CUpdateSequence::UpdateResultText(outcome.result);
    outcome.lastMessage = listener.LastMessage();
    outcome.firmwareBefore = sequence.FirmwareBefore();
    // After a success the versions come from the sequence. After a failure the engine is asked,
    // and only if it is still connected and the serial number matches, since another module may
    // answer on it by now. Otherwise the version stays empty and is reported as null.
    if (outcome.succeeded) {
        outcome.firmware = sequence.FirmwareAfter();
        outcome.firmwareChanged = sequence.FirmwareChanged();
    } else if (link.Engine()->IsConnected()) {
        QString serial;
        // Only the updated module's version is reported.
        if (link.Engine()->GetSerialNumber(serial) == 0 && serial == sequence.GetModuleSerialNumber())
            link.Engine()->GetFirmwareVersion(outcome.firmware);
    }
    history.Finish(link.Engine(), mFirmwareFile, outcome.result);
    // If a signal has arrived, the signal thread holds the mutex until the program ends. This call
    // then blocks, which keeps the sequence and its link alive while the put-back uses them.
    CCliSignals::Unregister(&sequence);
    link.Disconnect();
    return outcome;
}

// A negative result means that no update was tried, as Refused sets it: the JSON result is null
// and the diagnostic says "refused". Any other unsuccessful result, say 3, is given as a number
// and as "failed: result 3".
void CCliUpdate::Report(const Outcome& outcome)
{
    // A version that was not read is null, never an empty text.
    auto version = [](const QString& text) { return text.isEmpty() ? QJsonValue() : QJsonValue(text); };
    QJsonObject result{{"event", "result"},
                       {"serial", outcome.serial},
                       {"port", outcome.path},
                       {"succeeded", outcome.succeeded},
                       {"result", outcome.result < 0 ? QJsonValue() : QJsonValue(outcome.result)},
                       {"text", outcome.resultText},
                       {"firmware", version(outcome.firmware)},
                       {"firmwareBefore", version(outcome.firmwareBefore)}};
    // Present only after a success, and null when the versions could not be compared, so a reader
    // must expect true, false and null.
    if (outcome.succeeded)
        result.insert("firmwareChanged", outcome.firmwareChanged ? QJsonValue(*outcome.firmwareChanged) : QJsonValue());
    if (!outcome.cause.isEmpty())
        result.insert("reason", outcome.cause);
    if (outcome.stillLocked)
        result.insert("moduleState", outcome.lockText);
    mOutput.JsonLine(result);
    if (outcome.succeeded)
        return;
    const QString serial = CCliOutput::EscapeModuleText(outcome.serial);
    QString line = outcome.result < 0 ? QStringLiteral("qlixctl: update of %1 refused: %2")
                                            .arg(serial, CCliOutput::EscapeModuleText(outcome.resultText))
                                      : QStringLiteral("qlixctl: update of %1 failed: result %2 (%3)")
                                            .arg(serial)
                                            .arg(outcome.result)
                                            .arg(CCliOutput::EscapeModuleText(outcome.resultText));
    if (!outcome.cause.isEmpty())
        line += QStringLiteral("; ") + CCliOutput::EscapeModuleText(outcome.cause);
    mOutput.Diagnostic(line);
    if (outcome.stillLocked)
        mOutput.Diagnostic(QStringLiteral("qlixctl: ") + outcome.lockText);
}

// Returns the ports that make the serial number ambiguous; the caller refuses the update when
// there is more than one.
QList<CModuleLink::Found> CCliUpdate::SameSerial(const CModuleLink::Found& module,
                                                 const QList<CModuleLink::Found>& found) const
{
    // The module was chosen by its serial number: every port that may carry it was asked already.
    if (!mOptions.serial.isEmpty())
        return CModuleLink::PortsCarrying(found, module.serial);
    // Chosen by its port: the other ports that may carry the same serial number are asked now, and
    // only those, so that updates of other modules are not disturbed.
    CModuleLink link = NewCliLink();
    const QList<int> indexes = CModuleLink::PortsFor(link.ListPorts(), module.serial);
    QList<CModuleLink::Found> carrying = CModuleLink::PortsCarrying(link.ScanPorts(indexes, false), module.serial);
    const bool listed = std::any_of(carrying.cbegin(), carrying.cend(),
                                    [&module](const CModuleLink::Found& port) { return port.path == module.path; });
    // The new scan may miss the chosen module itself. If it sits on port A and only port B answers
    // with its serial number, the list would hold one entry and the duplicate would go unnoticed;
    // with A put in front there are two.
    if (!listed)
        carrying.prepend(module);
    return carrying;
}

// The duplicate check comes before the link for the update is built, so a refusal leaves the
// module untouched by this update.
int CCliUpdate::UpdateOne(const QList<CModuleLink::Found>& found, const QList<CModuleLink::Found>& busy)
{
    CModuleChooser chooser(mOptions);
    CModuleLink::Found module;
    if (!chooser.Choose(found, module, busy))
        return Fail(chooser.ExitCode(), chooser.ErrorText());
    // A serial number on several ports cannot tell the updated module from the other on its return.
    const QList<CModuleLink::Found> ports = SameSerial(module, found);
    if (ports.size() > 1)
        return Fail(eExitUsage, QStringLiteral("update refused: the serial number %1 is reported on more than one "
                                               "port (%2)")
                                    .arg(module.serial, CModuleLink::Paths(ports).join(QStringLiteral(", "))));

    CModuleLink link = NewCliLink();
    CProgressDisplay display(mOutput, isatty(STDERR_FILENO) == 1, false);
    display.Add(module.serial, link.Engine());
    display.Start();
    const Outcome outcome = UpdateModule(link, module, display);
    display.Stop();
    Report(outcome);
    // The comparison is true only when the optional holds false. When a version was not read it is
    // empty, which does not equal false, so the text never claims an unchanged version without
    // having compared both.
    if (outcome.succeeded && outcome.firmwareChanged == false)
        mOutput.Text(QStringLiteral("Firmware now %1, the same version as before the update (%2)")
                         .arg(CCliOutput::EscapeModuleText(outcome.firmware),
                              CCliOutput::EscapeModuleText(outcome.firmwareBefore)));
    else if (outcome.succeeded && !outcome.firmware.isEmpty())
        mOutput.Text(QStringLiteral("Firmware now %1").arg(CCliOutput::EscapeModuleText(outcome.firmware)));
    return outcome.succeeded ? eExitOk : eExitModuleFailed;
}

// The index i ties found, links and outcomes together, so a link is built even for a module that
// is refused later. Skipping one would shift the links of those after it.
int CCliUpdate::UpdateAll(const QList<CModuleLink::Found>& found, const QList<CModuleLink::Found>& busy)
{
    // Busy ports alone do not end the command here: no worker starts, each port is reported as in
    // use, and the exit code is eExitBusy.
    if (found.isEmpty() && busy.isEmpty())
        return Fail(eExitNoModule, QStringLiteral("No YLO Qlix devices found."));

    // Every link (and so every engine) is built here before any update starts.
    std::vector<std::unique_ptr<CModuleLink>> links;
    CProgressDisplay display(mOutput, isatty(STDERR_FILENO) == 1, true);
    for (const auto& module : found) {
        // Held by pointer so that the links, whose engines are handed to the display, keep their
        // addresses when the vector grows.
        links.push_back(std::unique_ptr<CModuleLink>(new CModuleLink(NewCliLink())));
        display.Add(module.serial, links.back()->Engine());
    }
    display.Start();

    // Given its full size before the threads start, so that each worker writes to its own element
    // and the list is not reallocated under them.
    QList<Outcome> outcomes(found.size());
    std::vector<std::thread> workers;
    for (qsizetype i = 0; i < found.size(); ++i) {
        const QList<CModuleLink::Found> ports = CModuleLink::PortsCarrying(found, found[i].serial);
        // Each port with the shared serial number is refused, not just the second: if A and B both
        // report it, neither is updated, while the other modules go on.
        if (ports.size() > 1) {
            outcomes[i] = Refused(found[i], ports);
            continue;
        }
        // The index is captured by value because the loop goes on changing it. The rest is
        // captured by reference, which holds because the threads are joined before these locals go
        // away.
        workers.emplace_back([&, i] { outcomes[i] = UpdateModule(*links[size_t(i)], found[i], display); });
    }
    for (std::thread& worker : workers)
        worker.join();
    display.Stop();

    bool allSucceeded = true;
    // Reports follow the order of the scan, not the order in which the updates ended. A refused
    // module has succeeded set to false, so it makes the whole run fail as well.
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
    // A failure outranks a busy port: with one failed update and one busy port the exit code is
    // eExitModuleFailed. eExitBusy means that every module that was found succeeded.
    if (!allSucceeded)
        return eExitModuleFailed;
    return busy.isEmpty() ? eExitOk : eExitBusy;
}

CCliUpdate::Outcome CCliUpdate::Refused(const CModuleLink::Found& module, const QList<CModuleLink::Found>& ports)
{
    Outcome outcome;
    outcome.serial = module.serial;
    outcome.path = module.path;
    outcome.result = -1;
    outcome.resultText = QStringLiteral("not updated: the serial number is reported on more than one port (%1)")
                             .arg(CModuleLink::Paths(ports).join(QStringLiteral(", ")));
    return outcome;
}

// Writes tab-separated rows under a header of five columns. Missing values become "-" so that each
// row keeps its five fields; a busy port without a known serial number starts with "-".
void CCliUpdate::Summary(const QList<Outcome>& outcomes, const QList<CModuleLink::Found>& busy)
{
    mOutput.Text(QStringLiteral("SERIAL\tPORT\tRESULT\tTEXT\tFIRMWARE"));
    for (const Outcome& outcome : outcomes)
        mOutput.Text(QStringLiteral("%1\t%2\t%3\t%4\t%5")
                         .arg(CCliOutput::EscapeModuleText(outcome.serial), CCliOutput::EscapeModuleText(outcome.path))
                         .arg(outcome.result < 0 ? QStringLiteral("-") : QString::number(outcome.result))
                         .arg(CCliOutput::EscapeModuleText(outcome.resultText),
                              outcome.firmware.isEmpty() ? "-" : CCliOutput::EscapeModuleText(outcome.firmware)));
    for (const CModuleLink::Found& port : busy)
        mOutput.Text(QStringLiteral("%1\t%2\t-\tin use by another program\t-")
                         .arg(port.serial.isEmpty() ? QStringLiteral("-") : CCliOutput::EscapeModuleText(port.serial),
                              CCliOutput::EscapeModuleText(port.path)));
}
