/*
 * Writes the settings of the attached modules to a plan file, or brings modules to the settings in
 * such a file and reports the outcome of each. Both commands fill mRun through ReadAttached()
 * before they use what it holds. Applying loads the plan before a module is contacted, checks it
 * against what was read, shows the differences and only then writes, unless it is a dry run.
 * CheckFileArgument() sets mPath for the later steps, and CheckAgainstAttached() keeps the
 * warnings for Report().
 */
#include "cli_plan.h"

#include "cli_link.h"
#include "cli_options.h"
#include "cli_output.h"
#include "exit_code.h"
#include "module_chooser.h"
#include "plan_check.h"

#include <QFileInfo>
#include <QJsonArray>

namespace {

QJsonArray ToArray(const QStringList& texts)
{
    QJsonArray array;
    for (const QString& text : texts)
        array.append(text);
    return array;
}

// A value of a module or of the plan file, escaped for the terminal.
QString Quoted(const QString& setting, const QString& value)
{
    // The quotes make leading or trailing blanks of a name visible. An empty name shows as "",
    // another empty setting as (empty).
    const QString shown = CCliOutput::EscapeModuleText(value);
    return setting == QLatin1String("name") ? QStringLiteral("\"%1\"").arg(shown)
                                            : (value.isEmpty() ? QStringLiteral("(empty)") : shown);
}

QString Shown(const QString& text)
{
    return CCliOutput::EscapeModuleText(text);
}

} // namespace

CCliPlan::CCliPlan(const CCliOptions& options, CCliOutput& output)
    : mOptions(options), mOutput(output), mRun(NewCliSerial, CliErrorReport())
{
}

int CCliPlan::Run()
{
    // Any command other than export is applied, so the caller must send only export and apply
    // here.
    return mOptions.command == QLatin1String("export") ? Export() : Apply();
}

// Has to run first, since the later steps use mPath. The callers go on when the result converts to
// false, which relies on eExitOk being 0.
int CCliPlan::CheckFileArgument()
{
    if (mOptions.args.size() != 1 || mOptions.args.first().isEmpty())
        return mOutput.Fail(eExitUsage, QStringLiteral("%1 needs exactly one FILE").arg(mOptions.command));
    mPath = mOptions.args.first();
    return eExitOk;
}

// Shared by both commands, so a busy port has the same form in either document. An unknown serial
// number becomes JSON null, which a reader can tell from a text.
QJsonObject CCliPlan::BusyRecord(const QString& serial, const QString& port)
{
    return QJsonObject{{"serial", serial.isEmpty() ? QJsonValue() : QJsonValue(serial)},
                       {"port", port},
                       {"status", CPlanRun::StatusName(CPlanRun::Row::eStatus::eBusy)}};
}

// Busy ports and modules that could not be read are only named here. They do not stop the run; the
// caller decides what they mean for the exit status.
void CCliPlan::ReadAttached()
{
    mRun.Scan(mOptions.settle);
    for (const CModuleLink::Found& port : mRun.Busy())
        mOutput.Diagnostic(
            QStringLiteral("qlixctl: %1: in use by another program; left out").arg(CModuleChooser::BusyName(port)));
    mRun.ReadAll();
    for (const auto& module : mRun.Attached()) {
        if (!module->IsRead())
            mOutput.Diagnostic(
                QStringLiteral("qlixctl: %1 (%2): %3")
                    .arg(Shown(module->Found().serial), Shown(module->Found().path), Shown(module->Error())));
    }
}

// ---------------------------------------------------------------------------------------------
// export

int CCliPlan::Export()
{
    if (int code = CheckFileArgument())
        return code;
    const QFileInfo file(mPath);
    // Tested before the scan, so an unusable path ends the command without contacting a module. An
    // existing file must be writable itself; for a new one, such as plans/a.csv, the directory
    // plans must exist and be writable.
    if (file.isDir() || (file.exists() ? !file.isWritable() : !QFileInfo(file.absolutePath()).isWritable()))
        return mOutput.Fail(eExitUsage, QStringLiteral("Cannot open file %1: not writable.").arg(mPath));
    ReadAttached();
    // Busy ports alone do not end the command here; they are reported through eExitBusy after the
    // file is written.
    if (mRun.Attached().empty() && mRun.Busy().isEmpty())
        return mOutput.Fail(eExitNoModule, QStringLiteral("No YLO Qlix devices found."));
    const CPlanRun::Collected collected = mRun.Collect();
    // A reference into collected, which therefore has to live as long as rows is used.
    const QList<CPlanFile::Module>& rows = collected.rows;
    QJsonArray serials, failed, busy;
    for (const CModuleLink::Found& port : mRun.Busy())
        busy.append(BusyRecord(port.serial, port.path));
    for (const CPlanModule* module : collected.unreadable)
        failed.append(QJsonObject{
            {"serial", module->Found().serial}, {"port", module->Found().path}, {"error", module->Error()}});
    for (const CPlanFile::Module& row : rows)
        serials.append(row.serial);
    QString error;
    if (!CPlanFile::Save(mPath, rows, error))
        return mOutput.Fail(eExitUsage, error);
    // The file has been written by now, but a plan with modules left out does not count as
    // success. With one unreadable module and two busy ports the unreadable one decides, giving
    // eExitModuleFailed.
    const int code = !failed.isEmpty() ? eExitModuleFailed : (!busy.isEmpty() ? eExitBusy : eExitOk);
    mOutput.Document(QJsonObject{{"ok", code == eExitOk},
                                 {"exitCode", code},
                                 {"file", mPath},
                                 {"modules", serials},
                                 {"failed", failed},
                                 {"busy", busy}});
    QString text = QStringLiteral("Plan of %1 module(s) written to %2").arg(rows.size()).arg(mPath);
    if (!failed.isEmpty() || !busy.isEmpty())
        text += QStringLiteral("; left out: %1 not readable, %2 in use by another program")
                    .arg(failed.size())
                    .arg(busy.size());
    mOutput.Text(text);
    return code;
}

// ---------------------------------------------------------------------------------------------
// apply

int CCliPlan::Apply()
{
    if (int code = CheckFileArgument())
        return code;
    // Comes before ReadAttached(), so a malformed plan is refused before any port is opened. All
    // errors are printed, not just the first, so the file can be corrected in one go.
    if (!mPlan.Load(mPath)) {
        for (const QString& error : mPlan.Errors())
            mOutput.Diagnostic(QStringLiteral("qlixctl: %1: %2").arg(mPath, Shown(error)));
        return mOutput.Fail(eExitUsage, QStringLiteral("%1 is not a valid plan; nothing was sent").arg(mPath),
                            {{"errors", ToArray(mPlan.Errors())}});
    }
    ReadAttached();
    if (int code = CheckAgainstAttached())
        return code;
    // Runs before the write, and in a dry run too, so the values on the left of the arrows are
    // those read before anything was sent.
    ShowDifferences();
    if (!mOptions.dryRun)
        mRun.Apply();
    // Report() takes its rows from mRun after this call, so Disconnect() must leave the collected
    // results in place.
    mRun.Disconnect();
    return Report(!mOptions.dryRun);
}

// Returns eExitOk when the plan may be applied. In both refusals it disconnects the modules
// itself, because Apply() then returns at once.
int CCliPlan::CheckAgainstAttached()
{
    const CPlanRun::CheckResult check = mRun.Check(mPlan);
    // Handled apart from the other errors so that the document can list the ports on which each
    // repeated serial number was found. This path ends before the warnings are taken over.
    if (check.outcome == CPlanRun::CheckResult::eOutcome::eDuplicates) {
        mRun.Disconnect();
        QJsonArray duplicates;
        for (const CPlanRun::Duplicate& duplicate : check.duplicates)
            duplicates.append(QJsonObject{{"serial", duplicate.serial}, {"ports", ToArray(duplicate.ports)}});
        for (const QString& error : check.errors)
            mOutput.Diagnostic(QStringLiteral("qlixctl: %1: %2").arg(mPath, error));
        return mOutput.Fail(
            eExitUsage, QStringLiteral("%1 names a serial number attached more than once; nothing was sent").arg(mPath),
            {{"errors", ToArray(check.errors)}, {"duplicates", duplicates}});
    }
    // Kept for the final document of Report() and printed now, whether or not the check passed.
    mWarnings = check.warnings;
    for (const QString& warning : mWarnings)
        mOutput.Diagnostic(QStringLiteral("qlixctl: warning: %1").arg(Shown(warning)));
    if (check.Passed())
        return eExitOk;
    mRun.Disconnect();
    for (const QString& error : check.errors)
        mOutput.Diagnostic(QStringLiteral("qlixctl: %1: %2").arg(mPath, Shown(error)));
    return mOutput.Fail(eExitUsage, QStringLiteral("%1 does not fit the attached modules; nothing was sent").arg(mPath),
                        {{"errors", ToArray(check.errors)}, {"warnings", ToArray(mWarnings)}});
}

void CCliPlan::ShowDifferences()
{
    for (const CPlanRun::ModuleDifferences& entry : mRun.Differences()) {
        const QString title =
            QStringLiteral("%1 (%2, %3)")
                .arg(Shown(entry.planned->serial), entry.module->TypeName(), Shown(entry.module->Found().path));
        // A module that needs no change still gets a line, so the user sees that it was compared.
        if (entry.differences.isEmpty()) {
            mOutput.Text(title + QStringLiteral(": as planned"));
            continue;
        }
        mOutput.Text(title + u':');
        for (const CPlanModule::Difference& difference : entry.differences)
            mOutput.Text(QStringLiteral("  %1: %2 -> %3")
                             .arg(Shown(difference.setting), Quoted(difference.setting, difference.current),
                                  Quoted(difference.setting, difference.planned)));
    }
}

// Builds the JSON object of one row, with its text and exit code. The code is set only for a row
// that counts against the run, so the caller must preset it to eExitOk. The tests go from the rows
// with the least data to the full ones, each returning before fields that its status does not
// fill. The text is left unescaped, because Report() escapes it and a second pass would double the
// backslashes.
QJsonObject CCliPlan::Record(const CPlanRun::Row& row, QString& text, int& exitCode)
{
    using eStatus = CPlanRun::Row::eStatus;
    const QString status = CPlanRun::StatusName(row.status);
    if (row.status == eStatus::eBusy) {
        text = QStringLiteral("%1: nothing was sent").arg(row.port);
        exitCode = eExitBusy;
        return BusyRecord(row.serial, row.port);
    }
    QJsonObject record{{"serial", row.serial}, {"status", status}};
    if (row.status == eStatus::eNotAttached) {
        text = QStringLiteral("-");
        exitCode = eExitNoModule;
        return record;
    }
    record.insert("port", row.port);
    QJsonArray failed;
    QStringList failedTexts;
    for (const CPlanModule::Failure& failure : row.failures) {
        failed.append(QJsonObject{{"setting", failure.setting}, {"error", failure.reason}});
        failedTexts.append(QStringLiteral("%1: %2").arg(failure.setting, failure.reason));
    }
    // Only a module the plan names makes the run fail here. One that could not be read and is not
    // planned is recorded with its failure but leaves the exit code alone.
    if (row.unreadable) {
        record.insert("failed", failed);
        text = row.failures.isEmpty() ? QString() : row.failures.first().reason;
        if (row.planned)
            exitCode = eExitModuleFailed;
        return record;
    }
    record.insert("type", row.type);
    if (row.status == eStatus::eNotInPlan) {
        text = QStringLiteral("left alone");
        return record;
    }
    QJsonArray differences;
    for (const CPlanModule::Difference& difference : row.differences)
        differences.append(QJsonObject{
            {"setting", difference.setting}, {"current", difference.current}, {"planned", difference.planned}});
    record.insert("differences", differences);
    record.insert("changed", ToArray(row.changed));
    record.insert("failed", failed);
    QStringList details = failedTexts;
    // What was changed goes before the failures: settings a and b changed and c failed read "a, b;
    // c: reason".
    if (!row.changed.isEmpty())
        details.prepend(row.changed.join(QStringLiteral(", ")));
    if (row.status == eStatus::eDiffers)
        details.append(QStringLiteral("%1 setting(s) differ").arg(differences.size()));
    text = details.join(QStringLiteral("; "));
    // One failed setting is enough, even when others of the same module were changed.
    if (!failed.isEmpty())
        exitCode = eExitModuleFailed;
    return record;
}

int CCliPlan::Report(bool applied)
{
    int exitCode = eExitOk;
    QJsonArray records;
    QStringList lines{QStringLiteral("SERIAL\tSTATUS\tDETAILS")};
    // A failure outranks a module in use by another program, which outranks one not attached.
    const auto rank = [](int code) {
        // The codes cannot be compared directly: by the statuses in the tool help a failure is 1,
        // an absent module 3 and a busy port 4, so the largest code would put a busy port above a
        // failure.
        return code == eExitModuleFailed ? 3 : code == eExitBusy ? 2 : code == eExitNoModule ? 1 : 0;
    };
    for (const CPlanRun::Row& row : mRun.Rows(applied)) {
        QString text;
        int code = eExitOk;
        const QJsonObject record = Record(row, text, code);
        // Only a higher rank replaces the code, so the order of the rows does not matter: absent,
        // failed and busy in turn give eExitNoModule, then eExitModuleFailed, which stays.
        if (rank(code) > rank(exitCode))
            exitCode = code;
        records.append(record);
        // The three texts are filled in by one arg() call, so a marker such as %2 inside a
        // module's text is not replaced. A busy port with an unknown serial number gets "-" to
        // keep the column filled.
        lines.append(QStringLiteral("%1\t%2\t%3")
                         .arg(row.status == CPlanRun::Row::eStatus::eBusy && row.serial.isEmpty() ? QStringLiteral("-")
                                                                                                  : Shown(row.serial),
                              CPlanRun::StatusName(row.status), Shown(text)));
    }
    mOutput.Text(lines.join(u'\n'));
    mOutput.Document(QJsonObject{{"ok", exitCode == eExitOk},
                                 {"exitCode", exitCode},
                                 {"file", mPath},
                                 {"dryRun", !applied},
                                 {"warnings", ToArray(mWarnings)},
                                 {"modules", records}});
    return exitCode;
}
