/*
 * Routes each report of an update by the thread it is made on. OnWorker() casts the current thread
 * object to a worker type and emits that worker's signal; when the cast fails, the window is
 * called directly. Answers come back through mConfirmed, which is cleared before a box is shown
 * and read after it, so a box that sets nothing counts as a no. That one flag serves both
 * confirmations, so they must not overlap.
 */
#include "update_listener.h"

#include "main_window.h"
#include "update_cleanup_thread.h"
#include "update_firmware_thread.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QThread>

template <class Worker, class Emitter> bool UpdateListener::OnWorker(Emitter&& emitter)
{
    auto* worker = qobject_cast<Worker*>(QThread::currentThread());
    if (!worker)
        return false;
    emitter(*worker);
    return true;
}

void UpdateListener::UpdateStatusMessage(const QString& message)
{
    if (!OnWorker([&](auto& worker) { emit worker.PostAppStatusMessage(message); }))
        mWindow->PostAppStatusMessage(message);
}

void UpdateListener::UpdateProgressMessage(const QString& message)
{
    if (!OnWorker([&](auto& worker) { emit worker.PostUpdateProgressMessage(message, 0); }))
        mWindow->PostUpdateProgressMessage(message, 0);
}

void UpdateListener::ResetUpdateProgress(int progressMode)
{
    if (!OnWorker([&](auto& worker) { emit worker.ResetUpdateProgress(progressMode); }))
        mWindow->ResetUpdateProgress(progressMode);
}

QString UpdateListener::ChooseFirmwareFile()
{
    // Gives an empty string when the user cancels.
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
    // On the firmware worker the box is shown by the window through a blocking connection.
    mConfirmed.store(false);
    // The connection has to block: with a queued one the flag would be read before the user
    // answered, and the result would be false.
    if (OnWorker<UpdateFirmwareThread>([&](auto& worker) { emit worker.DisplayUpdateConfirmDialog(title, message); }))
        return mConfirmed.load();
    return ConfirmUpdate(title, message);
}

void UpdateListener::AnnounceReboot(const QString& /*title*/, const QString& /*message*/)
{
    // The window's box builds the same texts from the connected module's type.
    if (!OnWorker<UpdateFirmwareThread>([](auto& worker) { emit worker.DisplayRebootDialog(); })) // blocking
        mWindow->DisplayRebootDialog();
}

void UpdateListener::ProcessPendingEvents()
{
    QCoreApplication::processEvents();
}

void UpdateListener::UpdateEnded(bool /*succeeded*/, int /*result*/, const QString& /*resultText*/)
{
    // The two timer signals are declared by the cleanup worker alone, so the cast asks for that
    // type instead of the common base. Both paths take the same three steps in the same order.
    const bool onWorker = OnWorker<UpdateCleanupThread>([](auto& worker) {
        emit worker.StopUpdateTimer();
        emit worker.ResetUpdateProgress(0);
        emit worker.StartStatusTimer();
    });
    if (onWorker)
        return;
    mWindow->StopUpdateTimer();
    mWindow->ResetUpdateProgress(0);
    mWindow->StartStatusTimer();
}

QStringList UpdateListener::ReturnConflictPorts() const
{
    return mWindow->ReturnConflictPorts();
}
