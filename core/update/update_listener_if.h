#pragma once

#include <QString>
#include <QStringList>

// What a firmware update needs from its front end (the window or the command-line tool): where its
// messages go, the user's choices and confirmations, and how the rebooted module is found again.
// Each call is made on the thread that runs the current step of the sequence: Begin() on the
// caller's thread, the transfer, reconnect and cleanup steps on their workers.
class CUpdateListenerIF
{
public:
    virtual ~CUpdateListenerIF() = default;

    // Status line: the refusals before the upload starts and the reconnect wait.
    virtual void UpdateStatusMessage(const QString& message) = 0;

    // The update message label: every message of the running update.
    virtual void UpdateProgressMessage(const QString& message) = 0;

    // The progress display starts again from 0; mode 2 follows the engine's progress fraction
    // (transfer, then commit), mode 0 leaves the display alone.
    virtual void ResetUpdateProgress(int progressMode) = 0;

    // Full path of the firmware image to send; empty when the user chose none.
    virtual QString ChooseFirmwareFile() = 0;

    // The confirmation before the upload and the one before the commit. True only when the user
    // confirmed; anything else aborts the update.
    virtual bool ConfirmUpdate(const QString& title, const QString& message) = 0;
    virtual bool ConfirmCommit(const QString& title, const QString& message) = 0;

    // Tells the user that the module reboots now. Returns when the user has seen it; the outcome
    // does not matter, the module reboots in any case.
    virtual void AnnounceReboot(const QString& title, const QString& message) = 0;

    // Called once per second while the rebooted module is awaited. Returns true once the module
    // with this serial number is connected again through the engine (or has been found, for a
    // front end that connects it itself). A front end that learns of the return by other means
    // calls CUpdateSequence::NotifyModuleReturned() instead and keeps the default.
    virtual bool PollModuleReturn(const QString& serialNumber)
    {
        (void)serialNumber;
        return false;
    }

    // After a PollModuleReturn that found nothing: the ports on which the awaited serial number
    // answered more than once (a serial number attached twice identifies no module); empty
    // otherwise.
    virtual QStringList ReturnConflictPorts() const { return {}; }

    // Lets the caller's thread handle its pending events between the upload-location reads.
    virtual void ProcessPendingEvents() {}

    // The end of the cleanup step: the update is over, with its outcome.
    virtual void UpdateEnded(bool succeeded, int result, const QString& resultText)
    {
        (void)succeeded;
        (void)result;
        (void)resultText;
    }
};
