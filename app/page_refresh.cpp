// Bringing the shown device page up to date: page refresh, Info tab, selectors, enabled states,
// and the periodic status refresh.
#include "main_window.h"

#include "app_if.h"
#include "module_requests.h"
#include "module_type.h"
#include "plan_file.h"
#include "qlix.h"
#include "qlix_ip.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

void SetTextAtStart(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    edit->setCursorPosition(0);
}

// The module's name in full: a name longer than a new one may be keeps the field's limit above it,
// and the field says so, instead of being cut where the user cannot see it.
void ShowModuleName(QLineEdit* edit, const QString& name)
{
    const bool longer = name.size() > CPlanFile::kMaxNameLength;
    edit->setMaxLength(longer ? int(name.size()) : CPlanFile::kMaxNameLength);
    edit->setToolTip(longer ? MainWindow::tr("The module's name has %1 characters; a new name may have at most %2.")
                                  .arg(name.size())
                                  .arg(CPlanFile::kMaxNameLength)
                            : QString());
    SetTextAtStart(edit, name);
}

// Selector index of an address mode: "Static" (1) for 0 and 2, "DHCP" (0) otherwise.
int ModeIndex(int ipMode)
{
    return (ipMode == 0 || ipMode == 2) ? 1 : 0;
}

void SetInterfaceEnabled(NetworkTab& tab, bool connected)
{
    tab.modeComboBox->setEnabled(connected);
    tab.uPnPEnableComboBox->setEnabled(connected);
    tab.applyPushButton->setEnabled(connected);
    tab.ipAddressLineEdit->setEnabled(connected);
    tab.subnetMaskLineEdit->setEnabled(connected);
    tab.gatewayIpLineEdit->setEnabled(connected);
    tab.macAddressLineEdit->setEnabled(connected);
    tab.openWebPagePushButton->setEnabled(connected);
    tab.lanStatusLabel->setVisible(connected);
    tab.modeStatus->setVisible(connected);
    tab.ipAddressStatus->setVisible(connected);
    tab.subnetMaskStatus->setVisible(connected);
    tab.gatewayIpStatus->setVisible(connected);
    // The media tab has no UPnP switch: its status stays hidden with its hidden combo.
    tab.uPnPEnableStatus->setVisible(connected && !tab.uPnPEnableComboBox->isHidden());
}

// Without a module the network tab shows nothing of the module that was removed. Not a user edit.
void ClearNetworkFields(NetworkTab& tab)
{
    for (QLineEdit* edit :
         {tab.ipAddressLineEdit, tab.subnetMaskLineEdit, tab.gatewayIpLineEdit, tab.macAddressLineEdit}) {
        const QSignalBlocker quiet(edit);
        edit->clear();
    }
    for (QLabel* label : {tab.modeStatus, tab.ipAddressStatus, tab.subnetMaskStatus, tab.gatewayIpStatus})
        ShowModuleValue(label, QString());
}

} // namespace

void MainWindow::RefreshPage(DevicePage& page)
{
    const bool connected = mCmdEngine && mCmdEngine->IsConnected();
    if (page.isUnknown() && !RefreshUnknownPageHeader(page))
        return;

    std::optional<CModuleRequests::PageValues> values;
    if (connected)
        values =
            CModuleRequests(mCmdEngine)
                .ReadPage({page.infoNameLineEdit->text(), page.infoNameLineEdit->isModified()}, gOperatingMode == 1);
    const std::optional<QString> version = values ? values->firmwareVersion : std::nullopt;
    SetTextAtStart(page.updateCurrVersionLineEdit, version.value_or(QString()));
    page.updateCurrVersionLineEdit->setPlaceholderText(connected ? QString() : tr("No module connected"));

    RefreshInfoTab(page, values);

    QString versionLine = tr("Unknown Device");
    if (values) {
        // A value the module did not give is said to be unknown, never left blank.
        QString serialNumber = values->serialNumber.value_or(QString());
        if (serialNumber.isEmpty())
            serialNumber = mLastConnectedSerialNumber;
        versionLine = tr("Version: %1  Sn: %2").arg(version ? *version : tr("unknown"), serialNumber);
        if (!mConnectedName.isEmpty())
            versionLine = mConnectedName + "  " + versionLine;
    } else if (!IsUpdating()) {
        // Nothing of a module that is gone or failed to connect stays on the page.
        ClearNetworkFields(page.control);
        if (page.hasMedia())
            ClearNetworkFields(page.media);
    }
    SetTextIfDifferent(page.imageSerialNumberLabel, versionLine);

    RefreshSelectors(page, connected);
    RefreshEnabledStates(page);
}

bool MainWindow::RefreshUnknownPageHeader(DevicePage& page)
{
    // A module of unknown type is connected; otherwise no module is (none attached, none chosen,
    // or the chosen one failed to connect).
    if (mCmdEngine && GlobalDeviceComboBox()->count() > 0 && mCmdEngine->IsConnected()) {
        page.imageUnknownNameLabel->setText(tr("Unknown"));
        page.control.lanStatusLabel->show();
        page.imageUSBStatusLabel->show();
        return true;
    }
    page.imageUnknownNameLabel->setText(tr("No Device"));
    page.imageSerialNumberLabel->setText(tr("No Device"));
    // No module, no version: the field says so instead of showing a number.
    page.updateCurrVersionLineEdit->clear();
    page.updateCurrVersionLineEdit->setPlaceholderText(tr("No module connected"));
    page.infoTypeLineEdit->clear();
    page.infoNameLineEdit->clear();
    page.infoAuthenticationLineEdit->clear();
    ClearNetworkFields(page.control);
    page.control.lanStatusLabel->hide();
    page.imageUSBStatusLabel->hide();
    // Without a module the network fields stay disabled and the status labels hidden.
    RefreshEnabledStates(page);
    UpdateModuleActions();
    return false;
}

void MainWindow::RefreshInfoTab(DevicePage& page, const std::optional<CModuleRequests::PageValues>& values)
{
    if (!values) {
        page.infoTypeLineEdit->clear();
        page.infoNameLineEdit->clear();
        page.infoAuthenticationLineEdit->clear();
        page.infoSafebootLineEdit->clear();
        page.infoBootloaderLineEdit->clear();
        return;
    }

    // A failed read leaves the field (and what the user typed in it) and the module list alone.
    if (values->systemName)
        mConnectedName = *values->systemName;
    if (values->showName) {
        const QString& name = *values->systemName;
        const QString serialNumber = values->serialForName.value_or(UpdateSerialNumber());
        ShowModuleName(page.infoNameLineEdit, name);
        QComboBox* combo = GlobalDeviceComboBox();
        if (combo->currentIndex() >= 0)
            combo->setItemText(combo->currentIndex(), serialNumber.isEmpty() ? name : name + " - " + serialNumber);
    }

    page.infoTypeLineEdit->setText(ModuleTypeText());

    // A failed read leaves the field and the Disable button as they were.
    if (values->webAuthEnabled) {
        const bool authEnabled = *values->webAuthEnabled;
        SetTextIfDifferent(page.infoAuthenticationLineEdit, authEnabled ? tr("Enabled") : tr("Disabled"));
        page.infoDisableAuthenticationPushButton->setEnabled(authEnabled);
    }

    if (gOperatingMode == 1) {
        SetTextIfDifferent(page.infoSafebootLineEdit, values->safebootVersion);
        SetTextIfDifferent(page.infoBootloaderLineEdit, values->bootloaderVersion);
    }
}

QString MainWindow::ModuleTypeText() const
{
    if (mModuleType != eModuleUnknown)
        return ModuleDisplayName(ModuleTypeName(mModuleType));
    const QString reported = mCmdEngine ? mCmdEngine->ReportedModuleName() : QString();
    return reported.isEmpty() ? tr("Unknown") : tr("Unknown (%1)").arg(reported);
}

void MainWindow::RefreshSelectors(DevicePage& page, bool connected)
{
    auto* model = dynamic_cast<CQlix*>(mDevice);
    if (!connected || !mConnected || !model)
        return;
    if (!mNetworkConfigModified) {
        page.control.modeComboBox->setCurrentIndex(ModeIndex(model->GetIpMode()));
        SetIndexIfDifferent(page.control.uPnPEnableComboBox, model->GetUPnPHostEnabled() ? 0 : 1);
    }
    auto* twoLan = dynamic_cast<CQlixIP*>(mDevice);
    if (page.hasMedia() && twoLan && !mMediaNetworkConfigModified)
        page.media.modeComboBox->setCurrentIndex(ModeIndex(twoLan->GetMediaIpMode()));
}

void MainWindow::RefreshEnabledStates(DevicePage& page)
{
    SetInterfaceEnabled(page.control, mConnected);
    if (page.hasMedia())
        SetInterfaceEnabled(page.media, mConnected);
    // What needs a module is offered only with one; the Disable button follows the module's
    // authentication state once it is read.
    page.infoNameLineEdit->setEnabled(mConnected);
    page.infoSetNamePushButton->setEnabled(mConnected);
    page.updatePushButton->setEnabled(mConnected);
    if (!mConnected)
        page.infoDisableAuthenticationPushButton->setEnabled(false);
}

void MainWindow::RefreshStatus()
{
    // Reading values may refresh the controls, which asks for a status refresh again: one is enough.
    if (mRefreshingStatus || !mStatusPoller->BackoffAllows())
        return;
    mRefreshingStatus = true;
    bool timedOut = false;
    {
        // The poll after a change is one block of requests: a timed poll waits for it or is skipped.
        const auto lock = mCmdEngine->LockTransactions();
        mStatusPoller->NoteOwnPoll();
        timedOut = PollModuleStatus();
    }
    const StatusPoller::Outcome outcome = mStatusPoller->NotePoll(timedOut);
    ShowPollOutcome(timedOut, outcome);
    mRefreshingStatus = false;
}

void MainWindow::StatusPolled(const StatusSnapshot& snapshot)
{
    // A poll of an earlier connection or of another module type is not this page's, and one that
    // arrives while a poll is shown (a box open), while a settings file's confirmations are open or
    // was read before the window's own last poll is not shown either.
    if (mRefreshingStatus || mApplyingSettingsFile.load() || snapshot.connection != mConnectionCount ||
        !mCmdEngine->IsConnected() || snapshot.status.moduleId != mModuleType ||
        snapshot.ownPolls != mStatusPoller->OwnPolls()) {
        mStatusPoller->Continue(false);
        return;
    }
    mRefreshingStatus = true;
    TakeStatus(snapshot);
    if (snapshot.last)
        ShowPollOutcome(snapshot.status.timedOut, snapshot.outcome);
    mRefreshingStatus = false;
    mStatusPoller->Continue(!snapshot.last);
}

void MainWindow::ShowPollOutcome(bool timedOut, const StatusPoller::Outcome& outcome)
{
    DevicePage& page = PageOf(mModuleType);
    NotePollOutcome(timedOut, outcome);
    // A poll that timed out leaves the values shown as they were read.
    if (timedOut)
        return;
    ShowNetworkStatus(page);
    if (page.hasMedia())
        ShowMediaNetworkStatus(page);
    if (page.isUnknown())
        page.updatePushButton->setEnabled(false);
}

void MainWindow::NotePollOutcome(bool timedOut, const StatusPoller::Outcome& outcome)
{
    DevicePage& page = PageOf(mModuleType);
    if (timedOut) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(outcome.pause).count();
        SetStatusText(tr("Module is not answering; trying again in %1 s").arg(seconds));
        // The link state last shown is no longer known.
        for (NetworkTab* tab : {&page.control, &page.media}) {
            if (tab->exists())
                tab->lanStatusLabel->setText(tr("No answer"));
        }
        return;
    }
    if (outcome.resumed) {
        SetStatusText(tr("Connected to module"));
        // What the module did not give while it was silent is read now.
        RefreshPage(page);
    }
}
