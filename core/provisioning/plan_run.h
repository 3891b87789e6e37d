#pragma once

#include "module_link.h"
#include "plan_file.h"
#include "plan_module.h"
#include "serial_if.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class CErrorReportIF;

// A plan's export or application over every attached module, without presentation: scans,
// reads every module on its own link and thread (all at the same time), checks a plan against
// them, tells per module what differs, writes only that and reads it back, and gives the outcome
// per plan row and module as plain values. The steps run in this order:
//   export: Scan, ReadAll, Collect
//   apply:  Scan, ReadAll, Check (stop unless it passed), Differences, Apply (unless a dry run),
//           Disconnect, Rows
// Each step returns once every module's work has ended; every wait in it has its bound.
class CPlanRun
{
public:
    using SerialFactory = std::function<std::unique_ptr<CSerialIF>()>;
    using Modules = std::vector<std::unique_ptr<CPlanModule>>;
    // Told on the module's own thread when its reading has ended, read or not (ReadAll), and when
    // it has applied its plan entry (Apply).
    using ModuleDone = std::function<void(const CPlanModule&)>;

    // What an export writes: the settings of every module read, and the modules that could not
    // be read (their Found() and Error()).
    struct Collected {
        QList<CPlanFile::Module> rows;
        QList<const CPlanModule*> unreadable;
    };

    // A planned serial number reported by more than one attached module.
    struct Duplicate {
        QString serial;
        QStringList ports;
    };

    // The checks of a plan against the attached modules, made before anything is sent.
    struct CheckResult {
        enum class eOutcome { ePassed, eDuplicates, eMisfit };
        eOutcome outcome = eOutcome::ePassed;
        QStringList errors;
        QStringList warnings; // only when the duplicates check passed
        QList<Duplicate> duplicates;
        bool Passed() const { return outcome == eOutcome::ePassed; }
    };

    // A planned module that is attached and read, with what differs from its plan entry.
    struct ModuleDifferences {
        const CPlanModule* module = nullptr;
        const CPlanFile::Module* planned = nullptr;
        QList<CPlanModule::Difference> differences;
    };

    // One line of the outcome: a plan row or an attached module outside the plan.
    struct Row {
        enum class eStatus {
            eNotAttached, // planned, no module reports its serial number
            eNotInPlan,   // attached and read, not planned: left alone
            eUnchanged,
            eDiffers, // dry run: something differs
            eChanged,
            eFailed, // a setting failed, or the module could not be read
            eBusy    // the port is in use by another program: nothing was sent
        };
        eStatus status = eStatus::eUnchanged;
        QString serial; // empty for a busy port whose name tells no serial number
        QString port;   // empty when not attached
        QString type;   // empty unless the module was read
        bool planned = false;
        // The module did not answer its reads; failures holds the reason as setting "module".
        bool unreadable = false;
        // What differs now (dry run), or what differed when the application started.
        QList<CPlanModule::Difference> differences;
        QStringList changed;
        QList<CPlanModule::Failure> failures;
    };

    // serial: a fresh port of the platform for each link; report: told of the ports a scan may
    // not open (may be null, must outlive the run).
    explicit CPlanRun(SerialFactory serial, CErrorReportIF* report = nullptr);

    // Called from each module's thread; must be set before ReadAll and be safe to call from
    // several threads at once.
    void SetModuleDone(ModuleDone done) { mDone = std::move(done); }
    // A set flag stops the work between modules and steps (see CPlanModule::SetCancel). Null:
    // never stopped. Must outlive the run.
    void SetCancel(const std::atomic<bool>* cancel) { mCancel = cancel; }
    bool Cancelled() const { return mCancel != nullptr && mCancel->load(); }

    // Finds the attached modules (settle: the discovery's settle pause) and the ports in use by
    // another program; finds none once cancelled.
    void Scan(bool settle);
    // Connects to and reads every module found, each on its own thread.
    void ReadAll();
    const Modules& Attached() const { return mModules; }
    const QList<CModuleLink::Found>& Busy() const { return mBusy; }

    // The export: each module's settings as a plan row. Disconnects every module.
    Collected Collect();

    // Checks plan against the modules read; a passed plan is the one the later steps work on.
    CheckResult Check(const CPlanFile& plan);
    // Per planned module attached and read, in the order of the scan.
    QList<ModuleDifferences> Differences() const;
    // Writes each planned module's differences and reads them back, all modules at the same time.
    void Apply();
    void Disconnect();
    // The outcome: every plan row in plan order (a module whose reads failed counts under its
    // port instead), then each attached module not planned or not read, then each busy port
    // whose module is unknown. applied: after Apply, otherwise a dry run.
    QList<Row> Rows(bool applied) const;

    // The status as the outcome records name it ("not attached", "changed", ...).
    static QString StatusName(Row::eStatus status);

private:
    template <typename Work> void ForEachAtOnce(Work work);
    const CPlanFile::Module* FindPlanned(const QString& serial) const;
    const CPlanModule* FindAttached(const QString& serial) const;
    const CModuleLink::Found* FindBusy(const QString& serial) const;
    bool Unreadable(const QString& serial) const;
    QList<Duplicate> FindDuplicates() const;
    Row PlannedRow(const CPlanFile::Module& planned, bool applied) const;
    static Row BusyRow(const CModuleLink::Found& port);

    SerialFactory mSerial;
    CErrorReportIF* mReport;
    ModuleDone mDone;
    const std::atomic<bool>* mCancel = nullptr;
    Modules mModules;
    QList<CModuleLink::Found> mBusy;
    QList<CPlanFile::Module> mPlan;
};
