#pragma once

#include "update_listener_if.h"

#include <QString>
#include <atomic>

class MainWindow;
class UpdateWorkerThread;

// The window's side of a firmware update. Called on the GUI thread (the checks and choices before
// the upload) it talks to the window directly; called on one of the three update workers it
// reports through that worker's own signals, queued to the window, and waits for the two boxes the
// worker needs answered (blocking connections). Workers never touch widgets.
class UpdateListener : public CUpdateListenerIF
{
public:
    explicit UpdateListener(MainWindow* window) : mWindow(window) {}

    void UpdateStatusMessage(const QString& message) override;
    void UpdateProgressMessage(const QString& message) override;
    void ResetUpdateProgress(int progressMode) override;
    QString ChooseFirmwareFile() override;
    bool ConfirmUpdate(const QString& title, const QString& message) override;
    bool ConfirmCommit(const QString& title, const QString& message) override;
    void AnnounceReboot(const QString& title, const QString& message) override;
    void ProcessPendingEvents() override;
    QStringList ReturnConflictPorts() const override;
    void UpdateEnded(bool succeeded, int result, const QString& resultText) override;

    // The answer of the confirmation box being shown, written by the window before the caller resumes.
    void SetConfirmed(bool confirmed) { mConfirmed.store(confirmed); }

private:
    // Runs emitter(worker) when the calling thread is an update worker of type Worker; false otherwise.
    template <class Worker = UpdateWorkerThread, class Emitter> static bool OnWorker(Emitter&& emitter);

    MainWindow* mWindow;
    std::atomic<bool> mConfirmed{false};
};
