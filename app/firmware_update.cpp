// Firmware update of the connected module: the Update buttons, the dialogs, the progress display
// and the chain of update workers.
// Placeholder bodies: filled in with the firmware update work.
#include "main_window.h"

#include <QLabel>
#include <QMutexLocker>

void MainWindow::PostUpdateProgressMessage(QString message, int /*value*/)
{
    QMutexLocker lock(&mUpdateMessageMutex);
    PageOf(mModuleType).updateProgressMessageLabel->setText(message);
}

void MainWindow::PostProgressValue(int /*percentValue*/) {}

void MainWindow::DisplayUpdateConfirmDialog(QString /*title*/, QString /*message*/) {}

void MainWindow::DisplayRebootDialog() {}

int MainWindow::GetProgressValue()
{
    return 0;
}

int MainWindow::GetProgressMaxValue()
{
    return 0;
}

void MainWindow::PostThreadDone() {}

void MainWindow::ResetUpdateProgress(int /*progressMode*/) {}

void MainWindow::UpdateTimer() {}

void MainWindow::UpdatePushButtonChanged() {}
