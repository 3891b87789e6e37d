#pragma once

#include "module_link.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class CCliOptions;
class CCliOutput;
class CProgressDisplay;

// `update FILE [--yes] [--all]`: the firmware update sequence of the core for the chosen module,
// or for every module found at the same time, each on its own link (engine and port) and thread.
class CCliUpdate
{
public:
    CCliUpdate(const CCliOptions& options, CCliOutput& output) : mOptions(options), mOutput(output) {}
    int Run();

private:
    // The outcome of one module's update.
    struct Outcome {
        QString serial;
        QString path;
        int result = 0;
        bool succeeded = false;
        QString resultText;
        QString lastMessage;
        QString firmware;                    // the version the module reports afterwards; empty when not read
        QString firmwareBefore;              // the version before the update; empty when not read
        std::optional<bool> firmwareChanged; // after a success, when both versions were read
        QString cause;                       // why it failed when the module went away during it
        bool stillLocked = false;            // its update state could not be put back yet
        QString lockText;                    // how it is left then
    };

    int CheckInput();
    int UpdateOne(const QList<CModuleLink::Found>& found, const QList<CModuleLink::Found>& busy);
    int UpdateAll(const QList<CModuleLink::Found>& found, const QList<CModuleLink::Found>& busy);
    // The ports that carry the chosen module's serial number, its own included.
    QList<CModuleLink::Found> SameSerial(const CModuleLink::Found& module,
                                         const QList<CModuleLink::Found>& found) const;
    // The outcome of a module that is not updated because its serial number is on several ports.
    static Outcome Refused(const CModuleLink::Found& module, const QList<CModuleLink::Found>& ports);
    Outcome UpdateModule(CModuleLink& link, const CModuleLink::Found& module, CProgressDisplay& display);
    // The ports of the scan other than this module's, busy ones included.
    QStringList OtherPorts(const CModuleLink::Found& module) const;
    void Report(const Outcome& outcome);
    void Summary(const QList<Outcome>& outcomes, const QList<CModuleLink::Found>& busy);
    int Fail(int exitCode, const QString& message);

    const CCliOptions& mOptions;
    CCliOutput& mOutput;
    QString mFirmwareFile;
    QStringList mScannedPorts; // every port of the scan, busy ones included
};
