/*
 * Runs an export or a plan's application over all attached modules, giving each its own
 * CPlanModule, link and thread. Scan fills mModules and mBusy, Check fills mPlan, and the later
 * steps match these three by serial number. The threads share mPlan for reading only and each
 * changes just its own module, so no lock is needed as long as the steps are called one after
 * another. The pointers handed out by Collect and Differences lead into mModules and mPlan, and
 * end with the next Scan or Check.
 */
#include "plan_run.h"

#include "plan_check.h"
#include "serial_if.h"

#include <algorithm>
#include <thread>

CPlanRun::CPlanRun(SerialFactory serial, CErrorReportIF* report) : mSerial(std::move(serial)), mReport(report) {}

// Runs work on each module in a thread of its own and waits for all of them. Where work returns
// false, mDone is not called for that module.
template <typename Work> void CPlanRun::ForEachAtOnce(Work work)
{
    std::vector<std::thread> workers;
    workers.reserve(mModules.size());
    // The threads hold references to work and to the elements of mModules, so the list must not
    // change before the joins below have finished.
    for (const auto& module : mModules)
        workers.emplace_back([this, &work, &module] {
            if (work(*module) && mDone)
                mDone(*module);
        });
    for (std::thread& worker : workers)
        worker.join();
}

void CPlanRun::Scan(bool settle)
{
    // Emptied before the cancel check, so a cancelled scan leaves no modules rather than those of
    // the previous one. This also destroys the old modules and their links.
    mModules.clear();
    mBusy.clear();
    if (Cancelled())
        return;
    CModuleLink scanLink(mSerial(), mReport);
    for (const CModuleLink::Found& found : scanLink.Scan(settle)) {
        // Each module gets a fresh port from the factory, separate from the one used for scanning,
        // so that all can be connected at the same time.
        mModules.push_back(std::make_unique<CPlanModule>(found, mSerial(), mReport));
        mModules.back()->SetCancel(mCancel);
    }
    mBusy = scanLink.BusyPorts();
}

void CPlanRun::ReadAll()
{
    ForEachAtOnce([](CPlanModule& module) {
        module.ConnectAndRead();
        // True even after a failed read, so mDone hears of every module and can tell the two apart
        // with IsRead().
        return true;
    });
}

void CPlanRun::Disconnect()
{
    for (const auto& module : mModules)
        module->Disconnect();
}

CPlanRun::Collected CPlanRun::Collect()
{
    Collected collected;
    for (const auto& module : mModules) {
        // The link is no longer needed here: AsPlan works from the stored state.
        module->Disconnect();
        if (module->IsRead())
            collected.rows.append(module->AsPlan());
        else
            collected.unreadable.append(module.get());
    }
    return collected;
}

// ---------------------------------------------------------------------------------------------
// apply

const CPlanFile::Module* CPlanRun::FindPlanned(const QString& serial) const
{
    for (const CPlanFile::Module& module : mPlan) {
        if (module.serial == serial)
            return &module;
    }
    return nullptr;
}

// Matches the serial number the module itself answered, so only modules that were read can be
// found.
const CPlanModule* CPlanRun::FindAttached(const QString& serial) const
{
    for (const auto& module : mModules) {
        if (module->IsRead() && module->State().serial == serial)
            return module.get();
    }
    return nullptr;
}

const CModuleLink::Found* CPlanRun::FindBusy(const QString& serial) const
{
    for (const CModuleLink::Found& port : mBusy) {
        // An empty serial number means the port's module is unknown, and must not match anything.
        if (!port.serial.isEmpty() && port.serial == serial)
            return &port;
    }
    return nullptr;
}

// A module that was not read has no reliable state, so the serial number found by the scan stands
// in for it.
bool CPlanRun::Unreadable(const QString& serial) const
{
    return std::any_of(mModules.begin(), mModules.end(),
                       [&](const auto& module) { return !module->IsRead() && module->Found().serial == serial; });
}

// Uses the serial numbers from the scan, so a module that could not be read still counts. A serial
// number found on two ports gives one entry listing both.
QList<CPlanRun::Duplicate> CPlanRun::FindDuplicates() const
{
    QList<Duplicate> duplicates;
    for (const CPlanFile::Module& planned : mPlan) {
        QStringList ports;
        for (const auto& module : mModules) {
            if (module->Found().serial == planned.serial)
                ports.append(module->Found().path);
        }
        if (ports.size() > 1)
            duplicates.append({planned.serial, ports});
    }
    return duplicates;
}

CPlanRun::CheckResult CPlanRun::Check(const CPlanFile& plan)
{
    // Taken over before any check, as FindDuplicates reads it, and kept even when the plan does
    // not pass. The caller must therefore stop on a failed result itself.
    mPlan = plan.Modules();
    CheckResult result;
    result.duplicates = FindDuplicates();
    if (!result.duplicates.isEmpty()) {
        result.outcome = CheckResult::eOutcome::eDuplicates;
        for (const Duplicate& duplicate : result.duplicates)
            result.errors.append(QStringLiteral("the serial number %1 is reported by the modules on %2: its plan row "
                                                "cannot tell them apart")
                                     .arg(duplicate.serial, duplicate.ports.join(QStringLiteral(", "))));
        // Returns before the check of the settings, because with duplicates it would be unclear
        // which module a row is compared with.
        return result;
    }
    QList<CPlanCheck::Attached> states;
    for (const auto& module : mModules) {
        // Modules that were not read are left out, as there are no settings to check the plan
        // against.
        if (module->IsRead())
            states.append({module->State(), module->HasMediaLan()});
    }
    CPlanCheck check(mPlan, states);
    if (!check.Run())
        result.outcome = CheckResult::eOutcome::eMisfit;
    result.errors = check.Errors();
    result.warnings = check.Warnings();
    return result;
}

QList<CPlanRun::ModuleDifferences> CPlanRun::Differences() const
{
    QList<ModuleDifferences> all;
    for (const auto& module : mModules) {
        const CPlanFile::Module* planned = module->IsRead() ? FindPlanned(module->State().serial) : nullptr;
        if (planned != nullptr)
            all.append({module.get(), planned, module->Differences(*planned)});
    }
    return all;
}

void CPlanRun::Apply()
{
    ForEachAtOnce([this](CPlanModule& module) {
        const CPlanFile::Module* planned = module.IsRead() ? FindPlanned(module.State().serial) : nullptr;
        // A module that was not read or is not planned gets nothing written, and is not reported
        // to mDone either.
        if (planned == nullptr)
            return false;
        module.Apply(*planned);
        return true;
    });
}

CPlanRun::Row CPlanRun::BusyRow(const CModuleLink::Found& port)
{
    Row row;
    row.status = Row::eStatus::eBusy;
    row.serial = port.serial;
    row.port = port.path;
    return row;
}

CPlanRun::Row CPlanRun::PlannedRow(const CPlanFile::Module& planned, bool applied) const
{
    Row row;
    row.serial = planned.serial;
    row.planned = true;
    const CPlanModule* module = FindAttached(planned.serial);
    if (module == nullptr) {
        // Not found; a busy port named after it may carry it.
        const CModuleLink::Found* port = FindBusy(planned.serial);
        if (port == nullptr) {
            row.status = Row::eStatus::eNotAttached;
            return row;
        }
        row = BusyRow(*port);
        // Set again because assigning BusyRow replaced the whole row, the flag included.
        row.planned = true;
        return row;
    }
    row.port = module->Found().path;
    row.type = module->TypeName();
    // After an application the module's state already holds the values read back, so comparing now
    // would hide what was changed; Applied() kept the list from before.
    row.differences = applied ? module->Applied() : module->Differences(planned);
    row.changed = module->Changed();
    row.failures = module->Failures();
    // A failure outranks a change: if the name was changed but the media LAN failed, the row is
    // failed while row.changed still lists "name". After an application a row without failures or
    // changes had no differences, so it is unchanged.
    if (!row.failures.isEmpty())
        row.status = Row::eStatus::eFailed;
    else if (!applied && !row.differences.isEmpty())
        row.status = Row::eStatus::eDiffers;
    else if (!row.changed.isEmpty())
        row.status = Row::eStatus::eChanged;
    else
        row.status = Row::eStatus::eUnchanged;
    return row;
}

QList<CPlanRun::Row> CPlanRun::Rows(bool applied) const
{
    QList<Row> rows;
    for (const CPlanFile::Module& planned : mPlan) {
        // Skipped here because the loop over the modules adds its row, with the port and the
        // reason; otherwise the module would appear twice.
        if (!Unreadable(planned.serial))
            rows.append(PlannedRow(planned, applied));
    }
    for (const auto& module : mModules) {
        Row row;
        if (!module->IsRead()) {
            // Not readable: a planned module cannot be told from an unplanned one by its answers.
            row.status = Row::eStatus::eFailed;
            row.serial = module->Found().serial;
            row.port = module->Found().path;
            row.planned = FindPlanned(module->Found().serial) != nullptr;
            row.unreadable = true;
            row.failures.append({QStringLiteral("module"), module->Error()});
        } else if (FindPlanned(module->State().serial) == nullptr) {
            row.status = Row::eStatus::eNotInPlan;
            row.serial = module->State().serial;
            row.port = module->Found().path;
            row.type = module->TypeName();
        } else {
            // Read and planned, so its plan row above already covers it.
            continue;
        }
        rows.append(row);
    }
    // A port in use whose module is unknown may hold a planned module: nothing is known of it.
    for (const CModuleLink::Found& port : mBusy) {
        // A busy port with a known serial number shows up only through its plan row, and gets no
        // row when that number is not planned.
        if (port.serial.isEmpty())
            rows.append(BusyRow(port));
    }
    return rows;
}

QString CPlanRun::StatusName(Row::eStatus status)
{
    switch (status) {
    case Row::eStatus::eNotAttached:
        return QStringLiteral("not attached");
    case Row::eStatus::eNotInPlan:
        return QStringLiteral("not in plan");
    case Row::eStatus::eUnchanged:
        return QStringLiteral("unchanged");
    case Row::eStatus::eDiffers:
        return QStringLiteral("differs");
    case Row::eStatus::eChanged:
        return QStringLiteral("changed");
    case Row::eStatus::eFailed:
        return QStringLiteral("failed");
    case Row::eStatus::eBusy:
        return QStringLiteral("in use by another program");
    }
    // Reached only by a value without a case above, so a new status needs its own case or its name
    // comes out empty.
    return QString();
}
