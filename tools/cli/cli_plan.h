#pragma once

#include "plan_file.h"
#include "plan_module.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

class CCliOptions;
class CCliOutput;

// `export FILE` and `apply FILE [--dry-run]`: a plan file for many modules. Every attached module
// is handled on its own link and thread. apply checks the plan (its form, then against the
// attached modules) before anything is sent, shows per module what differs, and unless --dry-run
// writes only that and reports per module.
class CCliPlan
{
public:
    CCliPlan(const CCliOptions& options, CCliOutput& output) : mOptions(options), mOutput(output) {}
    int Run();

private:
    using Modules = std::vector<std::unique_ptr<CPlanModule>>;

    int Export();
    int Apply();
    int CheckFileArgument();
    // Scans and reads every attached module, all at the same time.
    Modules ReadAttached();
    int CheckAgainstAttached(const Modules& attached);
    // A planned serial number reported by more than one attached module: exit 2, nothing sent.
    int CheckDuplicates(const Modules& attached);
    void ShowDifferences(const Modules& attached);
    int Report(const Modules& attached, bool applied);
    QJsonObject Record(const CPlanFile::Module* planned, const CPlanModule* module, bool applied, QString& text,
                       int& exitCode) const;
    const CPlanFile::Module* FindPlanned(const QString& serial) const;
    // The busy port named after serial, or null.
    const CModuleLink::Found* FindBusy(const QString& serial) const;
    static QJsonObject BusyRecord(const CModuleLink::Found& port);
    static CPlanModule* FindAttached(const Modules& attached, const QString& serial);
    template <typename Work> static void ForEachAtOnce(const Modules& modules, Work work);

    const CCliOptions& mOptions;
    CCliOutput& mOutput;
    QString mPath;
    CPlanFile mPlan;
    QStringList mWarnings;
    // The ports the scan found in use by another program: their modules were not read.
    QList<CModuleLink::Found> mBusy;
};
