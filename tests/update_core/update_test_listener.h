#pragma once

#include "update_listener_if.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

class CCmdEngine;

// Plays the user and the front end of an update: answers the file choice and the confirmations as
// configured, records every message, and samples the engine's progress at the two points where a
// phase has reached its end.
class UpdateTestListener : public CUpdateListenerIF
{
public:
    explicit UpdateTestListener(CCmdEngine* engine) : mEngine(engine) {}

    // Answers.
    QString firmwareFile;
    bool confirmUpdate = true;
    bool confirmCommit = true;
    // Run before the file choice and the commit confirmation are answered (the module may change
    // meanwhile).
    std::function<void()> beforeFileAnswer;
    std::function<void()> beforeCommitAnswer;
    // Finds the rebooted module again; null: it never does.
    std::function<bool(const QString& serialNumber)> reconnect;
    // The ports on which the last reconnect found the serial number more than once; null: none.
    std::function<QStringList()> conflictPorts;

    void UpdateStatusMessage(const QString& message) override;
    void UpdateProgressMessage(const QString& message) override;
    void ResetUpdateProgress(int progressMode) override;
    QString ChooseFirmwareFile() override;
    bool ConfirmUpdate(const QString& title, const QString& message) override;
    bool ConfirmCommit(const QString& title, const QString& message) override;
    void AnnounceReboot(const QString& title, const QString& message) override;
    bool PollModuleReturn(const QString& serialNumber) override;
    QStringList ReturnConflictPorts() const override { return conflictPorts ? conflictPorts() : QStringList(); }
    void UpdateEnded(bool succeeded, int result, const QString& resultText) override;

    QStringList Messages() const;
    QStringList StatusMessages() const;
    // The messages with the full stops of the reconnect wait folded into one entry.
    QStringList FoldedMessages() const;
    QString LastMessage() const;

    // Recorded by the calls above (read after the sequence has ended).
    QStringList dialogs; // "title|message" of each confirmation and reboot notice
    QList<int> progressResets;
    float progressAfterTransfer = -1; // when "File transfer succeeded" arrives
    float progressAtCommitted = -1;   // when "Firmware image committed" arrives
    int reconnectPolls = 0;
    bool ended = false;
    bool endedSucceeded = false;
    int endedResult = -1;
    QString endedText;

private:
    CCmdEngine* mEngine;
    mutable std::mutex mMutex;
    QStringList mMessages;
    QStringList mStatusMessages;
};
