#include "cli_plan.h"

#include "cli_link.h"
#include "cli_options.h"
#include "cli_output.h"
#include "exit_code.h"
#include "module_chooser.h"
#include "plan_check.h"

#include <QFileInfo>
#include <QJsonArray>

#include <algorithm>
#include <thread>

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
    const QString shown = CCliOutput::EscapeModuleText(value);
    return setting == QLatin1String("name") ? QStringLiteral("\"%1\"").arg(shown)
                                            : (value.isEmpty() ? QStringLiteral("(empty)") : shown);
}

QString Shown(const QString& text)
{
    return CCliOutput::EscapeModuleText(text);
}

} // namespace

template <typename Work> void CCliPlan::ForEachAtOnce(const Modules& modules, Work work)
{
    std::vector<std::thread> workers;
    for (const auto& module : modules)
        workers.emplace_back([&work, &module] { work(*module); });
    for (std::thread& worker : workers)
        worker.join();
}

int CCliPlan::Run()
{
    return mOptions.command == QLatin1String("export") ? Export() : Apply();
}

int CCliPlan::CheckFileArgument()
{
    if (mOptions.args.size() != 1 || mOptions.args.first().isEmpty())
        return mOutput.Fail(eExitUsage, QStringLiteral("%1 needs exactly one FILE").arg(mOptions.command));
    mPath = mOptions.args.first();
    return eExitOk;
}

const CPlanFile::Module* CCliPlan::FindPlanned(const QString& serial) const
{
    for (const CPlanFile::Module& module : mPlan.Modules()) {
        if (module.serial == serial)
            return &module;
    }
    return nullptr;
}

const CModuleLink::Found* CCliPlan::FindBusy(const QString& serial) const
{
    for (const CModuleLink::Found& port : mBusy) {
        if (!port.serial.isEmpty() && port.serial == serial)
            return &port;
    }
    return nullptr;
}

QJsonObject CCliPlan::BusyRecord(const CModuleLink::Found& port)
{
    return QJsonObject{{"serial", port.serial.isEmpty() ? QJsonValue() : QJsonValue(port.serial)},
                       {"port", port.path},
                       {"status", "in use by another program"}};
}

CPlanModule* CCliPlan::FindAttached(const Modules& attached, const QString& serial)
{
    for (const auto& module : attached) {
        if (module->IsRead() && module->State().serial == serial)
            return module.get();
    }
    return nullptr;
}

CCliPlan::Modules CCliPlan::ReadAttached()
{
    CModuleLink scanLink = NewCliLink();
    Modules modules;
    for (const CModuleLink::Found& found : scanLink.Scan(mOptions.settle))
        modules.push_back(std::make_unique<CPlanModule>(found));
    mBusy = scanLink.BusyPorts();
    for (const CModuleLink::Found& port : mBusy)
        mOutput.Diagnostic(
            QStringLiteral("qlixctl: %1: in use by another program; left out").arg(CModuleChooser::BusyName(port)));
    ForEachAtOnce(modules, [](CPlanModule& module) { module.ConnectAndRead(); });
    for (const auto& module : modules) {
        if (!module->IsRead())
            mOutput.Diagnostic(
                QStringLiteral("qlixctl: %1 (%2): %3")
                    .arg(Shown(module->Found().serial), Shown(module->Found().path), Shown(module->Error())));
    }
    return modules;
}

// ---------------------------------------------------------------------------------------------
// export

int CCliPlan::Export()
{
    if (int code = CheckFileArgument())
        return code;
    const QFileInfo file(mPath);
    if (file.isDir() || (file.exists() ? !file.isWritable() : !QFileInfo(file.absolutePath()).isWritable()))
        return mOutput.Fail(eExitUsage, QStringLiteral("Cannot open file %1: not writable.").arg(mPath));
    const Modules attached = ReadAttached();
    if (attached.empty() && mBusy.isEmpty())
        return mOutput.Fail(eExitNoModule, QStringLiteral("No YLO Qlix devices found."));
    QList<CPlanFile::Module> rows;
    QJsonArray serials, failed, busy;
    for (const CModuleLink::Found& port : mBusy)
        busy.append(BusyRecord(port));
    for (const auto& module : attached) {
        module->Disconnect();
        if (!module->IsRead()) {
            failed.append(QJsonObject{
                {"serial", module->Found().serial}, {"port", module->Found().path}, {"error", module->Error()}});
            continue;
        }
        rows.append(module->AsPlan());
        serials.append(module->State().serial);
    }
    QString error;
    if (!CPlanFile::Save(mPath, rows, error))
        return mOutput.Fail(eExitUsage, error);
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
    if (!mPlan.Load(mPath)) {
        for (const QString& error : mPlan.Errors())
            mOutput.Diagnostic(QStringLiteral("qlixctl: %1: %2").arg(mPath, Shown(error)));
        return mOutput.Fail(eExitUsage, QStringLiteral("%1 is not a valid plan; nothing was sent").arg(mPath),
                            {{"errors", ToArray(mPlan.Errors())}});
    }
    const Modules attached = ReadAttached();
    if (int code = CheckAgainstAttached(attached))
        return code;
    ShowDifferences(attached);
    if (!mOptions.dryRun) {
        ForEachAtOnce(attached, [this](CPlanModule& module) {
            if (const CPlanFile::Module* planned = module.IsRead() ? FindPlanned(module.State().serial) : nullptr)
                module.Apply(*planned);
        });
    }
    for (const auto& module : attached)
        module->Disconnect();
    return Report(attached, !mOptions.dryRun);
}

int CCliPlan::CheckDuplicates(const Modules& attached)
{
    QList<CModuleLink::Found> found;
    for (const auto& module : attached)
        found.append(module->Found());
    QStringList errors;
    QJsonArray duplicates;
    for (const CPlanFile::Module& planned : mPlan.Modules()) {
        const QList<CModuleLink::Found> carrying = CModuleChooser::Carrying(found, planned.serial);
        if (carrying.size() < 2)
            continue;
        errors.append(CModuleChooser::DuplicateText(carrying) +
                      QStringLiteral(": its plan row cannot tell them apart"));
        QJsonArray ports;
        for (const auto& module : carrying)
            ports.append(module.path);
        duplicates.append(QJsonObject{{"serial", planned.serial}, {"ports", ports}});
    }
    if (errors.isEmpty())
        return eExitOk;
    for (const auto& module : attached)
        module->Disconnect();
    for (const QString& error : errors)
        mOutput.Diagnostic(QStringLiteral("qlixctl: %1: %2").arg(mPath, error));
    return mOutput.Fail(eExitUsage,
                        QStringLiteral("%1 names a serial number attached more than once; nothing was sent").arg(mPath),
                        {{"errors", ToArray(errors)}, {"duplicates", duplicates}});
}

int CCliPlan::CheckAgainstAttached(const Modules& attached)
{
    if (int code = CheckDuplicates(attached))
        return code;
    QList<CPlanCheck::Attached> states;
    for (const auto& module : attached) {
        if (module->IsRead())
            states.append({module->State(), module->HasMediaLan()});
    }
    CPlanCheck check(mPlan.Modules(), states);
    const bool passed = check.Run();
    mWarnings = check.Warnings();
    for (const QString& warning : mWarnings)
        mOutput.Diagnostic(QStringLiteral("qlixctl: warning: %1").arg(Shown(warning)));
    if (passed)
        return eExitOk;
    for (const auto& module : attached)
        module->Disconnect();
    for (const QString& error : check.Errors())
        mOutput.Diagnostic(QStringLiteral("qlixctl: %1: %2").arg(mPath, Shown(error)));
    return mOutput.Fail(eExitUsage, QStringLiteral("%1 does not fit the attached modules; nothing was sent").arg(mPath),
                        {{"errors", ToArray(check.Errors())}, {"warnings", ToArray(mWarnings)}});
}

void CCliPlan::ShowDifferences(const Modules& attached)
{
    for (const auto& module : attached) {
        const CPlanFile::Module* planned = module->IsRead() ? FindPlanned(module->State().serial) : nullptr;
        if (planned == nullptr)
            continue;
        const QList<CPlanModule::Difference> differences = module->Differences(*planned);
        const QString title =
            QStringLiteral("%1 (%2, %3)").arg(Shown(planned->serial), module->TypeName(), Shown(module->Found().path));
        if (differences.isEmpty()) {
            mOutput.Text(title + QStringLiteral(": as planned"));
            continue;
        }
        mOutput.Text(title + u':');
        for (const CPlanModule::Difference& difference : differences)
            mOutput.Text(QStringLiteral("  %1: %2 -> %3")
                             .arg(Shown(difference.setting), Quoted(difference.setting, difference.current),
                                  Quoted(difference.setting, difference.planned)));
    }
}

QJsonObject CCliPlan::Record(const CPlanFile::Module* planned, const CPlanModule* module, bool applied, QString& text,
                             int& exitCode) const
{
    QJsonObject record{{"serial", planned ? planned->serial : module->State().serial}};
    if (module) {
        record.insert("port", module->Found().path);
        record.insert("type", module->TypeName());
    }
    if (module == nullptr) {
        record.insert("status", "not attached");
        text = QStringLiteral("-");
        exitCode = eExitNoModule;
        return record;
    }
    if (planned == nullptr) {
        record.insert("status", "not in plan");
        text = QStringLiteral("left alone");
        return record;
    }
    QJsonArray differences;
    for (const CPlanModule::Difference& difference : applied ? module->Applied() : module->Differences(*planned))
        differences.append(QJsonObject{
            {"setting", difference.setting}, {"current", difference.current}, {"planned", difference.planned}});
    QJsonArray failed;
    QStringList failedTexts;
    for (const CPlanModule::Failure& failure : module->Failures()) {
        failed.append(QJsonObject{{"setting", failure.setting}, {"error", failure.reason}});
        failedTexts.append(QStringLiteral("%1: %2").arg(failure.setting, failure.reason));
    }
    QString status = QStringLiteral("unchanged");
    if (!failed.isEmpty())
        status = QStringLiteral("failed");
    else if (!applied && !differences.isEmpty())
        status = QStringLiteral("differs");
    else if (!module->Changed().isEmpty())
        status = QStringLiteral("changed");
    record.insert("status", status);
    record.insert("differences", differences);
    record.insert("changed", ToArray(module->Changed()));
    record.insert("failed", failed);
    QStringList details = failedTexts;
    if (!module->Changed().isEmpty())
        details.prepend(module->Changed().join(QStringLiteral(", ")));
    if (!applied && !differences.isEmpty())
        details.append(QStringLiteral("%1 setting(s) differ").arg(differences.size()));
    text = details.join(QStringLiteral("; "));
    if (!failed.isEmpty())
        exitCode = eExitModuleFailed;
    return record;
}

int CCliPlan::Report(const Modules& attached, bool applied)
{
    int exitCode = eExitOk;
    QJsonArray records;
    QStringList lines{QStringLiteral("SERIAL\tSTATUS\tDETAILS")};
    // A failure outranks a module in use by another program, which outranks one not attached.
    const auto rank = [](int code) {
        return code == eExitModuleFailed ? 3 : code == eExitBusy ? 2 : code == eExitNoModule ? 1 : 0;
    };
    const auto raise = [&](int code) {
        if (rank(code) > rank(exitCode))
            exitCode = code;
    };
    const auto add = [&](const CPlanFile::Module* planned, const CPlanModule* module) {
        QString text;
        int code = eExitOk;
        QJsonObject record = Record(planned, module, applied, text, code);
        if (module == nullptr && planned != nullptr) {
            if (const CModuleLink::Found* port = FindBusy(planned->serial)) {
                record = BusyRecord(*port);
                text = QStringLiteral("%1: nothing was sent").arg(port->path);
                code = eExitBusy;
            }
        }
        raise(code);
        records.append(record);
        lines.append(QStringLiteral("%1\t%2\t%3")
                         .arg(Shown(record["serial"].toString()), record["status"].toString(), Shown(text)));
    };
    const auto unreadable = [&](const QString& serial) {
        return std::any_of(attached.begin(), attached.end(),
                           [&](const auto& module) { return !module->IsRead() && module->Found().serial == serial; });
    };
    for (const CPlanFile::Module& planned : mPlan.Modules()) {
        if (!unreadable(planned.serial))
            add(&planned, FindAttached(attached, planned.serial));
    }
    for (const auto& module : attached) {
        if (!module->IsRead()) {
            // Not readable: a planned module cannot be told from an unplanned one by its answers.
            const CPlanFile::Module* planned = FindPlanned(module->Found().serial);
            QJsonObject record{{"serial", module->Found().serial},
                               {"port", module->Found().path},
                               {"status", "failed"},
                               {"failed", QJsonArray{QJsonObject{{"setting", "module"}, {"error", module->Error()}}}}};
            records.append(record);
            lines.append(QStringLiteral("%1\tfailed\t%2").arg(Shown(module->Found().serial), Shown(module->Error())));
            if (planned)
                exitCode = eExitModuleFailed;
        } else if (FindPlanned(module->State().serial) == nullptr) {
            add(nullptr, module.get());
        }
    }
    // A port in use whose module is unknown may hold a planned module: nothing is known of it.
    for (const CModuleLink::Found& port : mBusy) {
        if (!port.serial.isEmpty())
            continue;
        records.append(BusyRecord(port));
        lines.append(QStringLiteral("-\tin use by another program\t%1: nothing was sent").arg(port.path));
        raise(eExitBusy);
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
