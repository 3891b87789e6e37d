#pragma once

#include "plan_file.h"
#include "plan_run.h"

#include <QJsonObject>
#include <QString>

class CCliOptions;
class CCliOutput;

// `export FILE` and `apply FILE [--dry-run]`: a plan file for many modules, run by CPlanRun and
// shown here. apply checks the plan (its form, then against the attached modules) before anything
// is sent, shows per module what differs, and unless --dry-run writes only that and reports per
// module.
class CCliPlan
{
public:
    CCliPlan(const CCliOptions& options, CCliOutput& output);
    int Run();

private:
    int Export();
    int Apply();
    int CheckFileArgument();
    // Scans and reads every attached module, all at the same time.
    void ReadAttached();
    int CheckAgainstAttached();
    void ShowDifferences();
    int Report(bool applied);
    static QJsonObject Record(const CPlanRun::Row& row, QString& text, int& exitCode);
    static QJsonObject BusyRecord(const QString& serial, const QString& port);

    const CCliOptions& mOptions;
    CCliOutput& mOutput;
    CPlanRun mRun;
    QString mPath;
    CPlanFile mPlan;
    QStringList mWarnings;
};
