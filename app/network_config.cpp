// Network configuration of the pages, shared by all of them: modification tracking, apply with
// its checks and confirmation, the switch to DHCP, the UPnP switch and the module's web page.
#include "main_window.h"

#include "address_checks.h"
#include "confirm_box.h"
#include "dhcp_wait.h"
#include "module_display_name.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMessageBox>
#include <QUrl>

namespace {

constexpr int kDhcpIndex = 0;

struct AddressCheck {
    QLineEdit* edit;
    const char* title;
    const char* text;
};

// The confirmation text of an apply: the module, the interface and the values to apply.
QString ConfirmationText(const QString& moduleName, bool media, bool isStatic, const QString& address,
                         const QString& mask, const QString& gateway)
{
    // One substitution pass: no value is read again as a placeholder.
    return QString("%1%2%3%4%5%6%7%8%9%10%11")
        .arg(MainWindow::tr("Change the "), moduleName, media ? MainWindow::tr(" Media LAN") : QString(),
             MainWindow::tr(" to the following:\n\nAddress Type: "),
             isStatic ? MainWindow::tr("Static") : MainWindow::tr("DHCP"), MainWindow::tr("\nIP Address: "), address,
             MainWindow::tr("\nNetmask: "), mask, MainWindow::tr("\nGateway: "), gateway);
}

} // namespace

void MainWindow::NetworkConfigurationModified(const NetworkTab& tab, bool& modifiedFlag)
{
    modifiedFlag = true;
    const bool dhcp = tab.modeComboBox->currentIndex() == kDhcpIndex;
    tab.ipAddressLineEdit->setReadOnly(dhcp);
    tab.subnetMaskLineEdit->setReadOnly(dhcp);
    tab.gatewayIpLineEdit->setReadOnly(dhcp);
}

void MainWindow::ApplyNetworkConfig(QComboBox* modeComboBox, QLineEdit* ipAddressLineEdit,
                                    QLineEdit* subnetMaskLineEdit, QLineEdit* gatewayIpLineEdit,
                                    CCmdEngine::eNetIf_t netIf)
{
    const bool media = netIf == CCmdEngine::eNetIfMedia;
    const bool isStatic = modeComboBox->currentIndex() != kDhcpIndex;

    QString address = tr("To be determined by DHCP");
    QString mask = address;
    QString gateway = address;
    if (isStatic) {
        std::vector<AddressCheck> checks = {
            {ipAddressLineEdit, QT_TR_NOOP("Bogus IP Address"), QT_TR_NOOP("Invalid IP Address:\n\n%1")},
            {subnetMaskLineEdit, QT_TR_NOOP("Bogus Subnet Mask"), QT_TR_NOOP("Invalid subnet mask:\n\n%1")},
        };
        // The media LAN may go without a gateway.
        if (!media)
            checks.push_back(
                {gatewayIpLineEdit, QT_TR_NOOP("Bogus Gateway Address"), QT_TR_NOOP("Invalid gateway address:\n\n%1")});
        for (const AddressCheck& check : checks) {
            if (!CAddressChecks::IsHostAddress(check.edit->text())) {
                QMessageBox::warning(this, tr(check.title), tr(check.text).arg(check.edit->text()), QMessageBox::Ok);
                return;
            }
        }
        address = ipAddressLineEdit->text().trimmed();
        mask = subnetMaskLineEdit->text().trimmed();
        gateway = gatewayIpLineEdit->text().trimmed();
    }

    const QString moduleName = mCmdEngine ? ModuleDisplayName(ModuleTypeName(mCmdEngine->GetModuleId())) : QString();
    const QString text = ConfirmationText(moduleName, media, isStatic, address, mask, gateway);
    if (!ConfirmBox(this, QMessageBox::Warning, tr("Network Change Confirmation"), text))
        return;

    if (modeComboBox->currentIndex() == kDhcpIndex) {
        StartDhcp(netIf);
        return;
    }
    if (!mCmdEngine || !mCmdEngine->IsConnected())
        return;
    const int result = mCmdEngine->SetNetworkConfig(netIf, address, mask, gateway);
    PostAppStatusMessage(result != 0 ? tr("Set Network Configuration failed") : tr("Connected to module"));
    (media ? mMediaNetworkConfigModified : mNetworkConfigModified) = false;
    UpdateControls();
}

void MainWindow::StartDhcp(CCmdEngine::eNetIf_t netIf)
{
    if (mDHCPThread.isRunning()) {
        PostAppStatusMessage(tr("DHCP Service is already running"));
        return;
    }
    // The status polling pauses while the wait runs (StatusTimer); ObtainIpFromDHCPComplete
    // refreshes the page when it ends.
    mDHCPThread.SetNetIf(netIf);
    mDHCPThread.StartWait();
}

void MainWindow::PostIpAddressOffered(CCmdEngine::eNetIf_t netIf)
{
    if (!mCmdEngine)
        return;
    // Read and raise the apply counter as one step, so no other transaction comes between.
    auto lock = mCmdEngine->LockTransactions();
    const bool applied = CDhcpWait(mCmdEngine, netIf).ApplyOffer() == 0;
    PostAppStatusMessage(applied ? tr("Connected to module") : tr("Set Network Configuration failed"));
}

void MainWindow::ObtainIpFromDHCPComplete()
{
    mNetworkConfigModified = false;
    mMediaNetworkConfigModified = false;
    UpdateControls();
}

void MainWindow::QlixUPnPEnableComboBoxChanged(int index)
{
    if (!mCmdEngine || !mCmdEngine->IsConnected())
        return;
    mCmdEngine->SetUPnPHostEnabled(CCmdEngine::eNetIfControl, index == 0);
    UpdateControls();
}

void MainWindow::OpenWebPage(CCmdEngine::eNetIf_t netIf)
{
    QString address;
    if (mCmdEngine)
        mCmdEngine->GetIpAddress(netIf, address);
    // The address text comes from the module: only a plain IPv4 or IPv6 address becomes a URL.
    QString host;
    if (CAddressChecks::IsIpv4Address(address))
        host = address;
    else if (address == address.trimmed() && CAddressChecks::IsHostAddress(address))
        host = "[" + address + "]";
    if (host.isEmpty()) {
        QMessageBox::warning(this, tr("Incomplete LAN Configuration"),
                             tr("This ethernet interface doesn't have an IP address."), QMessageBox::Ok);
        return;
    }
    QDesktopServices::openUrl(QUrl("http://" + host, QUrl::StrictMode));
}

void MainWindow::QlixOpenWebPagePushButtonClicked()
{
    OpenWebPage(CCmdEngine::eNetIfControl);
}

void MainWindow::QlixOpenMediaWebPagePushButtonClicked()
{
    OpenWebPage(CCmdEngine::eNetIfMedia);
}
