#pragma once

#include "module_link.h"

#include <QString>

class CCliOptions;

// Picks the module a command works on from a scan: --serial, --port (path or index), or the only
// module found.
class CModuleChooser
{
public:
    explicit CModuleChooser(const CCliOptions& options) : mOptions(options) {}

    // The chosen entry of found; false with ErrorText() and ExitCode() set when there is none
    // (several found and none chosen is a usage error naming them).
    bool Choose(const QList<CModuleLink::Found>& found, CModuleLink::Found& chosen);

    QString ErrorText() const { return mError; }
    int ExitCode() const { return mExitCode; }

    static QString Describe(const CModuleLink::Found& module);

private:
    bool Fail(int exitCode, const QString& text);
    bool MatchesPort(const CModuleLink::Found& module) const;

    const CCliOptions& mOptions;
    QString mError;
    int mExitCode = 0;
};
