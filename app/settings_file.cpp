// Saving the connected module's network settings to a file and applying a saved file to it.
#include "main_window.h"

#include "device_if.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QSettings>

namespace {

void ShowCannotOpen(QWidget* parent, const QFile& file)
{
    QMessageBox::warning(parent, MainWindow::tr("YLO Qlix-Setup"),
                         MainWindow::tr("Cannot open file %1:\n%2.").arg(file.fileName(), file.errorString()),
                         QMessageBox::Ok);
}

} // namespace

bool MainWindow::Save()
{
    const QString name = ModuleTypeName(mModuleType);
    const QString path = QFileDialog::getSaveFileName(this, tr("Save Device Settings to File"),
                                                      QString("%1/%2 Setup").arg(QDir::homePath(), name));
    if (path.isEmpty())
        return false;

    QFile file(path);
    if (!file.open(QFile::WriteOnly | QFile::Text | QFile::Truncate)) {
        ShowCannotOpen(this, file);
        return false;
    }
    {
        QSettings settings(path, QSettings::IniFormat);
        if (mCmdEngine && mCmdEngine->IsConnected() && mDevice) {
            settings.beginGroup(name);
            mDevice->SaveSettings(&settings);
            settings.endGroup();
        }
    } // the settings are written here
    file.close();
    return true;
}

void MainWindow::Open()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Select Setup File"));
    if (path.isEmpty())
        return;
    // Applying a file writes the module's network settings: not while an update owns the module.
    if (UpdateBusy()) {
        PostAppStatusMessage(tr("Changing Module data disabled during firmware update."));
        return;
    }

    const QString name = ModuleTypeName(mModuleType);
    QFile file(path);
    if (!file.open(QFile::ReadOnly | QFile::Text)) {
        ShowCannotOpen(this, file);
        return;
    }
    QSettings settings(path, QSettings::IniFormat);
    if (!mCmdEngine || !mCmdEngine->IsConnected() || !mDevice)
        return;
    settings.beginGroup(name);
    mDevice->RestoreSettings(&settings);
    settings.endGroup();
    UpdateControls();
}
