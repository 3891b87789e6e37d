#include "update_listener.h"

#include "main_window.h"
#include "update_sequence.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QThread>

// Runs emitter on the update worker whose thread this is; false on any other thread.
template <class Emitter> bool UpdateListener::OnWorker(Emitter&& emitter)
{
    auto* worker = qobject_cast<UpdateWorkerThread*>(QThread::currentThread());
    if (!worker)
        return false;
    emitter(*worker);
    return true;
}

void UpdateListener::SyncWindowFlags()
{
    const CUpdateSequence* sequence = mWindow->mUpdateSequence.get();
    if (!sequence)
        return;
    mWindow->mUpdating.store(sequence->IsUpdating());
    mWindow->mReconnecting.store(sequence->IsReconnecting());
    mWindow->mResetUpdateOnReconnect.store(sequence->GetResetUpdateOnReconnect());
    mWindow->mUpdateFinished.store(sequence->IsFinished());
    mWindow->mRebootPending.store(sequence->IsRebootPending());
    mWindow->mUpdateResult.store(sequence->GetResult());
}

void UpdateListener::UpdateStatusMessage(const QString& message)
{
    SyncWindowFlags();
    if (!OnWorker([&](auto& worker) { emit worker.PostAppStatusMessage(message); }))
        mWindow->PostAppStatusMessage(message);
}

void UpdateListener::UpdateProgressMessage(const QString& message)
{
    SyncWindowFlags();
    if (!OnWorker([&](auto& worker) { emit worker.PostUpdateProgressMessage(message, 0); }))
        mWindow->PostUpdateProgressMessage(message, 0);
}

void UpdateListener::ResetUpdateProgress(int progressMode)
{
    SyncWindowFlags();
    if (!OnWorker([&](auto& worker) { emit worker.ResetUpdateProgress(progressMode); }))
        mWindow->ResetUpdateProgress(progressMode);
}

QString UpdateListener::ChooseFirmwareFile()
{
    return QFileDialog::getOpenFileName(nullptr, MainWindow::tr("Upload a file"), QDir::homePath(),
                                        MainWindow::tr(".YLOS (*.ylos)"));
}

bool UpdateListener::ConfirmUpdate(const QString& title, const QString& message)
{
    mConfirmed.store(false);
    mWindow->DisplayUpdateConfirmDialog(title, message);
    return mConfirmed.load();
}

bool UpdateListener::ConfirmCommit(const QString& title, const QString& message)
{
    SyncWindowFlags();
    if (QThread::currentThread() != &mWindow->mUpdateFirmwareThread)
        return ConfirmUpdate(title, message);
    mConfirmed.store(false);
    emit mWindow->mUpdateFirmwareThread.DisplayUpdateConfirmDialog(title, message); // blocking
    return mConfirmed.load();
}

void UpdateListener::AnnounceReboot(const QString& /*title*/, const QString& /*message*/)
{
    // The window's box builds the same texts from the connected module's type.
    SyncWindowFlags();
    if (QThread::currentThread() == &mWindow->mUpdateFirmwareThread)
        emit mWindow->mUpdateFirmwareThread.DisplayRebootDialog(); // blocking
    else
        mWindow->DisplayRebootDialog();
}

void UpdateListener::ProcessPendingEvents()
{
    QCoreApplication::processEvents();
}

void UpdateListener::UpdateEnded(bool /*succeeded*/, int /*result*/, const QString& /*resultText*/)
{
    SyncWindowFlags();
    if (QThread::currentThread() != &mWindow->mUpdateCleanupThread) {
        mWindow->StopUpdateTimer();
        mWindow->ResetUpdateProgress(0);
        mWindow->StartStatusTimer();
        return;
    }
    emit mWindow->mUpdateCleanupThread.StopUpdateTimer();
    emit mWindow->mUpdateCleanupThread.ResetUpdateProgress(0);
    emit mWindow->mUpdateCleanupThread.StartStatusTimer();
}
