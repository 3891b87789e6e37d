#pragma once

#include "update_listener_if.h"

#include <QString>

#include <atomic>

class CCliOutput;
class CModuleLink;
class CProgressDisplay;

// The front end of one module's firmware update in qlixctl: messages and status texts go to
// standard output (JSON events tagged with the module's serial number, or text lines), progress
// to the shared display, the confirmations to the terminal unless --yes was given, and the
// rebooted module is found again through the module's own link.
class CCliUpdateListener : public CUpdateListenerIF
{
public:
    CCliUpdateListener(const QString& serial, const QString& firmwareFile, bool assumeYes, CModuleLink& link,
                       CCliOutput& output, CProgressDisplay& display);

    void UpdateStatusMessage(const QString& message) override;
    void UpdateProgressMessage(const QString& message) override;
    void ResetUpdateProgress(int progressMode) override;
    QString ChooseFirmwareFile() override { return mFirmwareFile; }
    bool ConfirmUpdate(const QString& title, const QString& message) override;
    bool ConfirmCommit(const QString& title, const QString& message) override;
    void AnnounceReboot(const QString& title, const QString& message) override;
    bool PollModuleReturn(const QString& serialNumber) override;
    QStringList ReturnConflictPorts() const override;

    // The last update message (for the summary of a failed update).
    QString LastMessage() const;

private:
    void Event(const char* kind, const QString& text);
    bool Confirm(const QString& title, const QString& message);

    const QString mSerial;
    const QString mFirmwareFile;
    const bool mAssumeYes;
    CModuleLink& mLink;
    CCliOutput& mOutput;
    CProgressDisplay& mDisplay;
    QString mLastMessage; // written and read on the update's own thread
};
