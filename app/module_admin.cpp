// Module administration: the system name, web access authentication and the factory revert.
#include "main_window.h"

#include "confirm_box.h"
#include "plan_file.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

enum class NameStep { Show, Refresh };

} // namespace

bool MainWindow::RefusedDuringUpdate()
{
    if (!UpdateBusy())
        return false;
    PostAppStatusMessage(tr("Changing Module data disabled during firmware update."));
    return true;
}

void MainWindow::QlixInfoSetPushButtonChanged(QPushButton* button, QLineEdit* nameLineEdit)
{
    if (RefusedDuringUpdate())
        return;

    // The name goes to the module exactly as typed; a blank field only brings the module's name back.
    QString moduleName;
    NameStep step = NameStep::Refresh;
    const bool asked = sender() == button || sender() == nameLineEdit;
    if (asked && mCmdEngine) {
        if (nameLineEdit->text().trimmed().isEmpty()) {
            if (mCmdEngine->GetSystemName(moduleName) == 0) {
                nameLineEdit->setText(moduleName);
                step = NameStep::Show;
            }
        } else if (nameLineEdit->text().size() > CPlanFile::kMaxNameLength) {
            // Only a module's own longer name reaches the field unedited: it is left as it is.
            if (mCmdEngine->GetSystemName(moduleName) == 0 && moduleName == nameLineEdit->text())
                step = NameStep::Show;
            else
                PostAppStatusMessage(tr("The system name has %1 characters, at most %2 are allowed.")
                                         .arg(nameLineEdit->text().size())
                                         .arg(CPlanFile::kMaxNameLength));
        } else {
            mDeviceNamePref = nameLineEdit->text();
            if (mCmdEngine->IsConnected()) {
                QString reply;
                const int result = mCmdEngine->SetSystemName(mDeviceNamePref, reply);
                if (result != 0)
                    PostAppStatusMessage(tr("Set Module Name failed with error %1").arg(result));
                const int readBack = mCmdEngine->GetSystemName(moduleName);
                if (result == 0 && readBack == 0) {
                    step = NameStep::Show;
                    mConnectedName = moduleName;
                    PostAppStatusMessage(tr("System name of the module with serial number %1 set to \"%2\".")
                                             .arg(mLastConnectedSerialNumber, moduleName));
                }
            } else {
                PostAppStatusMessage(tr("The name was not sent: no module is connected."));
            }
        }
    }

    if (step == NameStep::Show) {
        mDeviceNamePref = moduleName;
        nameLineEdit->setModified(false); // the field shows what the module holds
        QString serialNumber;
        if (mCmdEngine->GetSerialNumber(serialNumber) != 0)
            serialNumber = UpdateSerialNumber();
        QComboBox* combo = GlobalDeviceComboBox();
        if (combo->currentIndex() >= 0)
            combo->setItemText(combo->currentIndex(),
                               serialNumber.isEmpty() ? moduleName : moduleName + " - " + serialNumber);
    }
    UpdateControls();
}

void MainWindow::QlixDisableAuthenticationPushButtonChanged()
{
    // The transfer holds the module: asking it anything would wait for the whole transfer.
    if (RefusedDuringUpdate())
        return;
    if (!mCmdEngine || !mCmdEngine->IsConnected())
        return;
    bool enabled = false;
    // Without a known state there is nothing sound to offer: the next refresh shows the state.
    if (mCmdEngine->GetWebAuthEnabled(enabled) != 0)
        return;

    if (!enabled) {
        QMessageBox::information(this, tr("Web Access Authentication"), tr("Authentication is already disabled."),
                                 QMessageBox::Ok);
        return;
    }
    if (!ConfirmBox(this, QMessageBox::Warning, tr("Authentication Settings"),
                    NamingModule(tr("Are you sure you want to disable authentication and reset the password to the "
                                    "factory default value?")),
                    false))
        return;
    QString failure;
    if (const int result = mCmdEngine->SetWebAuthEnabled(false))
        failure = tr("Disabling authentication failed with error %1.").arg(result);
    else if (const int reset = mCmdEngine->ResetWebPassword())
        failure = tr("Authentication disabled, but resetting the password failed with error %1.").arg(reset);
    if (!failure.isEmpty()) {
        QMessageBox::warning(this, tr("Web Access Authentication"), failure, QMessageBox::Ok);
        return;
    }
    QMessageBox::information(this, tr("Web Access Authentication"),
                             tr("Authentication disabled and password reset to factory default."), QMessageBox::Ok);
}

bool MainWindow::Revert()
{
    if (RefusedDuringUpdate())
        return true;
    if (!mCmdEngine || !mCmdEngine->IsConnected())
        return true;
    // Cancel is the default: Enter alone never resets a module.
    if (!ConfirmBox(this, QMessageBox::Warning, tr("Confirm Factory Reset"),
                    NamingModule(tr("All settings, including network settings, will be reverted to factory defaults.")),
                    false))
        return true;
    const QString module = ModuleLabel();
    const int result = mCmdEngine->RevertToFactory();
    UpdateControls();
    PostAppStatusMessage(
        result == 0 ? tr("Module %1 reverted to factory settings.").arg(module)
                    : tr("Reverting module %1 to factory settings failed with error %2.").arg(module).arg(result));
    return true;
}
