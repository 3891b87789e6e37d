// Module administration: the system name, web access authentication and the factory revert.
#include "main_window.h"

#include "confirm_box.h"
#include "plan_file.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

// Guard for actions that must not reach the module while its firmware is being updated. On true
// the user has already been told why, so callers just return.
bool MainWindow::RefusedDuringUpdate()
{
    if (!UpdateBusy())
        return false;
    PostAppStatusMessage(tr("Changing Module data disabled during firmware update."));
    return true;
}

// Serves both the button and the name field, which is why it looks at sender() to see whether one
// of them asked.
void MainWindow::QlixInfoSetPushButtonChanged(QPushButton* button, QLineEdit* nameLineEdit)
{
    if (RefusedDuringUpdate())
        return;

    // The name goes to the module exactly as typed; a blank field only brings the module's name back.
    const bool asked = sender() == button || sender() == nameLineEdit;
    // When neither widget is the sender, or there is no engine, no name is sent and the page is
    // only refreshed.
    if (asked && mCmdEngine)
        ShowNameChange(CModuleRequests(mCmdEngine).SetSystemName(nameLineEdit->text(), CPlanFile::kMaxNameLength),
                       nameLineEdit);
    UpdateControls();
}

// Works in two stages: the switch reports the outcome, then, if the change yields a name to show,
// the field's state, the remembered name and the device list are brought in line with it.
void MainWindow::ShowNameChange(const CModuleRequests::NameChange& change, QLineEdit* nameLineEdit)
{
    using Outcome = CModuleRequests::NameChange::Outcome;
    switch (change.outcome) {
    case Outcome::Restored:
        nameLineEdit->setText(change.name);
        break;
    // The typed text stays in the field so that it can be shortened, and mDeviceNamePref keeps its
    // earlier value.
    case Outcome::TooLong:
        PostAppStatusMessage(tr("The system name has %1 characters, at most %2 are allowed.")
                                 .arg(nameLineEdit->text().size())
                                 .arg(CPlanFile::kMaxNameLength));
        break;
    case Outcome::NotConnected:
        // The typed name is remembered although the module did not get it.
        mDeviceNamePref = nameLineEdit->text();
        PostAppStatusMessage(tr("The name was not sent: no module is connected."));
        break;
    case Outcome::Failed:
        mDeviceNamePref = nameLineEdit->text();
        // A failure without an error number posts no message here.
        if (change.setResult != 0)
            PostAppStatusMessage(tr("Set Module Name failed with error %1").arg(change.setResult));
        break;
    case Outcome::Set:
        // ModuleLabel() names the module by this value, so later messages and confirmations use
        // the new name.
        mConnectedName = change.name;
        // Both values go into one arg() call, so a name such as "Rack %1" is shown as typed and
        // not filled in again.
        PostAppStatusMessage(tr("System name of the module with serial number %1 set to \"%2\".")
                                 .arg(mLastConnectedSerialNumber, change.name));
        break;
    case Outcome::KeptLong:
    case Outcome::Unchanged:
        break;
    }
    if (!change.ShowsName())
        return;
    // KeepEdits carries the name over a rescan only while the field counts as modified. Clearing
    // that mark below stops an already settled name from being restored as an edit.
    mDeviceNamePref = change.name;
    nameLineEdit->setModified(false); // the field shows what the module holds
    // The argument of value_or is evaluated either way, so UpdateSerialNumber() runs even when the
    // change brings its own serial number.
    const QString serialNumber = change.serialNumber.value_or(UpdateSerialNumber());
    QComboBox* combo = GlobalDeviceComboBox();
    // The index is -1 while nothing is selected. The entry reads "name - serial number", or the
    // name alone when the serial number is empty.
    if (combo->currentIndex() >= 0)
        combo->setItemText(combo->currentIndex(),
                           serialNumber.isEmpty() ? change.name : change.name + " - " + serialNumber);
}

// Reads the current state first, asks for confirmation only if there is something to disable, and
// then reports one combined result for the authentication and the password.
void MainWindow::QlixDisableAuthenticationPushButtonChanged()
{
    // The transfer holds the module: asking it anything would wait for the whole transfer.
    if (RefusedDuringUpdate())
        return;
    if (!mCmdEngine || !mCmdEngine->IsConnected())
        return;
    const CModuleRequests requests(mCmdEngine);
    // Without a known state there is nothing sound to offer: the next refresh shows the state.
    const std::optional<bool> enabled = requests.ReadWebAuthEnabled();
    if (!enabled)
        return;

    // The dereference matters: the optional itself was tested above, and a present value of false
    // means authentication is off.
    if (!*enabled) {
        QMessageBox::information(this, tr("Web Access Authentication"), tr("Authentication is already disabled."),
                                 QMessageBox::Ok);
        return;
    }
    if (!ConfirmBox(this, QMessageBox::Warning, tr("Authentication Settings"),
                    NamingModule(tr("Are you sure you want to disable authentication and reset the password to the "
                                    "factory default value?")),
                    false))
        return;
    const CModuleRequests::AuthReset reset = requests.DisableAuthentication();
    QString failure;
    // The password result counts only once disabling has succeeded. failure stays empty when both
    // results are 0, and that is what marks success below.
    if (reset.disableResult != 0)
        failure = tr("Disabling authentication failed with error %1.").arg(reset.disableResult);
    else if (reset.passwordResult != 0)
        failure =
            tr("Authentication disabled, but resetting the password failed with error %1.").arg(reset.passwordResult);
    if (!failure.isEmpty()) {
        QMessageBox::warning(this, tr("Web Access Authentication"), failure, QMessageBox::Ok);
        return;
    }
    QMessageBox::information(this, tr("Web Access Authentication"),
                             tr("Authentication disabled and password reset to factory default."), QMessageBox::Ok);
}

// Returns true on every path, including refusal, cancel and failure, so the caller learns nothing
// from it about the reset; the outcome is in the status message.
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
    // Taken before the reset, because ModuleLabel() reads the name and serial number held at the
    // time of the call and the refresh below may change them.
    const QString module = ModuleLabel();
    const int result = CModuleRequests(mCmdEngine).RevertToFactory();
    // The page is refreshed after a failed reset too.
    UpdateControls();
    PostAppStatusMessage(
        result == 0 ? tr("Module %1 reverted to factory settings.").arg(module)
                    : tr("Reverting module %1 to factory settings failed with error %2.").arg(module).arg(result));
    return true;
}
