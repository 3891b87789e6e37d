#pragma once

#include "module_link.h"

#include <QJsonObject>
#include <QString>

class CCliOptions;

// Picks the module a command works on from a scan: --serial, --port (path or index), or the only
// module found.
class CModuleChooser
{
public:
    explicit CModuleChooser(const CCliOptions& options) : mOptions(options) {}

    // Scans with link the ports that may carry the chosen module: with --serial the ports named
    // after it (and those named after none), with --port that port, otherwise every port. Ports of
    // other modules are not opened, so that commands on them are not disturbed.
    QList<CModuleLink::Found> Scan(CModuleLink& link) const;

    // The chosen entry of found; false with ErrorText() and ExitCode() set when there is none
    // (several found and none chosen is a usage error naming them). busy are the ports in use by
    // another program: a module that may be on one of them is named as busy, not as absent.
    bool Choose(const QList<CModuleLink::Found>& found, CModuleLink::Found& chosen,
                const QList<CModuleLink::Found>& busy = {});

    QString ErrorText() const { return mError; }
    int ExitCode() const { return mExitCode; }
    // For a JSON failure document: "busy": true and the busy "ports" (with "serial" when known).
    QJsonObject ErrorFields() const { return mFields; }

    static QString Describe(const CModuleLink::Found& module);
    // "the module S on P" or, when its serial number is unknown, "the module on P".
    static QString BusyName(const CModuleLink::Found& port);
    // The ports of found whose module reports serialNumber.
    static QList<CModuleLink::Found> Carrying(const QList<CModuleLink::Found>& found, const QString& serialNumber);
    // "the serial number S is reported by the modules on P1, P2" for a serial number found on
    // more than one port.
    static QString DuplicateText(const QList<CModuleLink::Found>& ports);

private:
    bool Fail(int exitCode, const QString& text);
    bool MatchesPort(const CModuleLink::Found& module) const;
    bool MatchesPort(int index, const QString& path) const;
    bool FailBusy(const QList<CModuleLink::Found>& ports, const QString& text);
    bool NameBusy(const QList<CModuleLink::Found>& busy);
    static QString PortPaths(const QList<CModuleLink::Found>& ports);

    const CCliOptions& mOptions;
    QString mError;
    int mExitCode = 0;
    QJsonObject mFields;
};
