// Firmware update of the connected module from the window: the Update buttons, the two boxes,
// the progress display and the chain of update workers. The sequence itself is CUpdateSequence;
// the window supplies its dialogs and messages through mUpdateListener.
#include "main_window.h"

#include "confirm_box.h"
#include "link_port.h"
#include "log_categories.h"
#include "module_type.h"
#include "update_sequence.h"

#include <QComboBox>
#include <QDebug>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <utility>

void MainWindow::PostUpdateProgressMessage(QString message, int /*value*/)
{
    std::lock_guard<std::mutex> lock(mUpdateMessageMutex);
    PageOf(mModuleType).updateProgressMessageLabel->setText(message);
}

void MainWindow::PostProgressValue(int percentValue)
{
    PageOf(mModuleType).updateProgressBar->setValue(percentValue);
}

int MainWindow::GetProgressValue()
{
    return PageOf(mModuleType).updateProgressBar->value();
}

int MainWindow::GetProgressMaxValue()
{
    return PageOf(mModuleType).updateProgressBar->maximum();
}

void MainWindow::ResetUpdateProgress(int progressMode)
{
    // The bar shows the whole update, one phase after another: it starts from 0 only when an
    // update starts, and keeps the point an update ended at.
    mProgressMode = progressMode;
    mProgressTarget = 0;
}

void MainWindow::LookForReturningModule()
{
    // One scan after another for the whole wait: a port held by another program at one scan may
    // be free at the next.
    if (!IsReconnecting() || mDiscoverRun.IsRunning() || mStartingUpdate)
        return;
    // A module the user picked with Refresh meanwhile stays connected; the scans of device changes
    // still look for the updated module.
    if (mUserPickDuringWait && mCmdEngine->IsConnected())
        return;
    const bool back = mCmdEngine->IsConnected() &&
                      mLastConnectedSerialNumber == mUpdateSequence->GetModuleSerialNumber() &&
                      ReturnConflictPorts().isEmpty();
    if (back)
        return;
    mLookingForReturn = true;
    DiscoverModule(false);
}

void MainWindow::UpdateTimer()
{
    if (!mCmdEngine || !mUpdateSequence)
        return;
    LookForReturningModule();
    if (mProgressMode == 0)
        return;
    mProgressTarget = int(GetProgressMaxValue() * mUpdateSequence->Progress());
    if (mProgressTarget > GetProgressValue())
        PostProgressValue(mProgressTarget);
}

void MainWindow::ShowUpdateOutcome(bool succeeded)
{
    QLabel* label = PageOf(mModuleType).updateProgressMessageLabel;
    label->setStyleSheet(succeeded ? QStringLiteral("font-weight: bold; color: #1b6e20;")
                                   : QStringLiteral("font-weight: bold; color: #b3261e;"));
}

void MainWindow::ClearUpdateOutcome()
{
    const DevicePage& page = PageOf(mModuleType);
    page.updateProgressMessageLabel->setStyleSheet(QString());
    page.updateProgressMessageLabel->clear();
    page.updateProgressBar->setValue(0);
}

void MainWindow::DisplayUpdateConfirmDialog(QString title, QString message)
{
    // The caller (the sequence, on the worker or here) releases the module when this is refused.
    mUpdateListener.SetConfirmed(ConfirmBox(this, QMessageBox::Warning, title, NamingModule(message)));
}

void MainWindow::DisplayRebootDialog()
{
    const QString name = mCmdEngine ? ModuleDisplayName(ModuleTypeName(mCmdEngine->GetModuleId())) : QString();
    QMessageBox box(QMessageBox::Warning, name, NamingModule(tr("The ") + name + tr(" must now reboot.")),
                    QMessageBox::NoButton, this);
    box.setTextFormat(Qt::PlainText); // the text quotes the module's name
    QPushButton* reboot = box.addButton(tr("&Reboot"), QMessageBox::AcceptRole);
    box.setEscapeButton(reboot);
    box.exec(); // whatever the outcome, the module reboots
}

void MainWindow::PostThreadDone()
{
    ++mUpdateThreadIndex;
    if (mUpdateThreadIndex < mUpdateThreads.size()) {
        mUpdateThreads[mUpdateThreadIndex]->start(QThread::InheritPriority);
        return;
    }
    mUpdateThreads.clear();
    ShowUpdateOutcome(mUpdateSequence && mUpdateSequence->Succeeded());
    mUpdateHistory.Finish(mCmdEngine, mUpdateSequence ? mUpdateSequence->GetFirmwareFilePath() : QString(),
                          mUpdateSequence ? mUpdateSequence->GetResult() : -1);
    GlobalDeviceComboBox()->setEnabled(true);
    UpdateControls();
}

void MainWindow::UpdatePushButtonChanged()
{
    if (UpdateBusy() || !mUpdateThreads.isEmpty()) {
        qCDebug(lcUpdate) << "UpdatePushButtonChanged ignored: update in progress";
        return;
    }
    if (!mCmdEngine) {
        PostAppStatusMessage(tr("Not Connected"));
        return;
    }
    UpdateSequence().SetTiming(mUpdateTiming);
    // A serial number listed on several ports cannot tell the updated module apart on its return.
    const QStringList ports = ListedPortsOf(mLastConnectedSerialNumber);
    if (ports.size() > 1) {
        PostAppStatusMessage(tr("Update refused: the serial number %1 is reported on more than one port (%2)")
                                 .arg(mLastConnectedSerialNumber, ports.join(QStringLiteral(", "))));
        return;
    }

    // The checks, the lock, the file and the first confirmation; refusals show their own message.
    // They process events (the upload-location wait, the boxes): until the update has started or
    // been refused, neither a selection nor a scan may change the module they talk to.
    mStartingUpdate = true;
    GlobalDeviceComboBox()->setEnabled(false);
    const int result = mUpdateSequence->Begin(mLastConnectedSerialNumber);
    if (result != eUpdateSucceeded) {
        GlobalDeviceComboBox()->setEnabled(true);
        EndUpdateStart();
        return;
    }

    // From here on the sequence reports the update as running (IsUpdating).
    mOtherModulePorts.clear();
    mUserPickDuringWait = false;
    for (qsizetype i = 0; i < mListedPorts.size(); ++i) {
        if (mListedSerials[i] != mLastConnectedSerialNumber)
            mOtherModulePorts.append(CLinkPort(mCmdEngine).PortPath(mListedPorts[i]));
    }
    mUpdateHistory.Start(mCmdEngine, mUpdateSequence->GetUpdateSerialNumber());
    ClearUpdateOutcome();
    mUpdateTimer->start(500);
    mStatusPoller->Stop();
    ShowUpdatingPage();

    mUpdateThreadIndex = 0;
    mUpdateThreads = {&mUpdateFirmwareThread, &mReconnectThread, &mUpdateCleanupThread};
    mUpdateThreads.first()->start(QThread::InheritPriority);
    EndUpdateStart();
}

void MainWindow::EndUpdateStart()
{
    mStartingUpdate = false;
    if (!std::exchange(mScanAfterStart, false))
        return;
    if (mCmdEngine && MayScan())
        DiscoverModule(false);
}

void MainWindow::SetUpdateTiming(const CUpdateTiming& timing)
{
    mUpdateTiming = timing;
}

bool MainWindow::IsUpdating() const
{
    return mHeldAsUpdating || (mUpdateSequence && mUpdateSequence->IsUpdating());
}

bool MainWindow::IsReconnecting() const
{
    return mUpdateSequence && mUpdateSequence->IsReconnecting();
}

bool MainWindow::IsUpdateFinished() const
{
    return mUpdateSequence && mUpdateSequence->IsFinished();
}

bool MainWindow::IsRebootPending() const
{
    return mUpdateSequence && mUpdateSequence->IsRebootPending();
}

bool MainWindow::GetResetUpdateOnReconnect() const
{
    return mUpdateSequence && mUpdateSequence->GetResetUpdateOnReconnect();
}

int MainWindow::GetUpdateResult() const
{
    return mUpdateSequence ? mUpdateSequence->GetResult() : int(eUpdateSucceeded);
}

bool MainWindow::IsResetPending(const QString& serialNumber) const
{
    return mUpdateSequence && mUpdateSequence->IsResetPending(serialNumber);
}

QString MainWindow::UpdateSerialNumber() const
{
    return mUpdateSequence ? mUpdateSequence->GetUpdateSerialNumber() : QString();
}

CUpdateSequence& MainWindow::UpdateSequence()
{
    if (!mUpdateSequence)
        mUpdateSequence = std::make_unique<CUpdateSequence>(mCmdEngine, &mUpdateListener, mUpdateTiming);
    return *mUpdateSequence;
}

void MainWindow::ShowUpdatingPage()
{
    // The module is busy with its update: its page shows the look of a module not connected.
    const int type = mCmdEngine->GetModuleId();
    if (!IsModuleType(type)) {
        qCDebug(lcUpdate).noquote()
            << QString("Unhandled moduleId of type %1 in MainWindow::UpdatePushButtonChanged").arg(type);
        return;
    }
    mConnected = false;
    RefreshEnabledStates(PageOf(type));
}
