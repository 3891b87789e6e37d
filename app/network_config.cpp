// Network configuration of the pages, shared by all of them: modification tracking, apply with
// its checks and confirmation, the switch to DHCP, the UPnP switch and the module's web page.
#include "main_window.h"

#include "address_checks.h"
#include "confirm_box.h"
#include "module_type.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMessageBox>
#include <QUrl>

namespace {

constexpr int kDhcpIndex = 0;

struct AddressCheck {
    QString value;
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

bool MainWindow::ConfirmNetworkChange(CCmdEngine::eNetIf_t netIf, bool isStatic, QString& address, QString& mask,
                                      QString& gateway)
{
    const bool media = netIf == CCmdEngine::eNetIfMedia;
    if (isStatic) {
        // "192.168.001.010" is the address the user means: sent and checked without the zeros.
        address = CAddressChecks::WithoutLeadingZeros(address);
        mask = CAddressChecks::WithoutLeadingZeros(mask);
        gateway = CAddressChecks::WithoutLeadingZeros(gateway);
        std::vector<AddressCheck> checks = {
            {address, QT_TR_NOOP("Bogus IP Address"), QT_TR_NOOP("Invalid IP Address:\n\n%1")},
            {mask, QT_TR_NOOP("Bogus Subnet Mask"), QT_TR_NOOP("Invalid subnet mask:\n\n%1")},
        };
        // The media LAN may go without a gateway, but not with a half-typed one.
        if (!media || !gateway.isEmpty())
            checks.push_back(
                {gateway, QT_TR_NOOP("Bogus Gateway Address"), QT_TR_NOOP("Invalid gateway address:\n\n%1")});
        for (const AddressCheck& check : checks) {
            if (!CAddressChecks::IsHostAddress(check.value)) {
                QMessageBox::warning(this, tr(check.title), tr(check.text).arg(check.value), QMessageBox::Ok);
                return false;
            }
        }
    } else {
        address = tr("To be determined by DHCP");
        mask = address;
        gateway = address;
    }
    const QString moduleName = mCmdEngine ? ModuleDisplayName(ModuleTypeName(mCmdEngine->GetModuleId())) : QString();
    const QString text = ConfirmationText(moduleName, media, isStatic, address, mask, gateway);
    return ConfirmBox(this, QMessageBox::Warning, tr("Network Change Confirmation"), NamingModule(text));
}

void MainWindow::ApplyNetworkConfig(QComboBox* modeComboBox, QLineEdit* ipAddressLineEdit,
                                    QLineEdit* subnetMaskLineEdit, QLineEdit* gatewayIpLineEdit,
                                    CCmdEngine::eNetIf_t netIf)
{
    const bool isStatic = modeComboBox->currentIndex() != kDhcpIndex;
    QString address = ipAddressLineEdit->text();
    QString mask = subnetMaskLineEdit->text();
    QString gateway = gatewayIpLineEdit->text();
    if (!ConfirmNetworkChange(netIf, isStatic, address, mask, gateway))
        return;

    if (!isStatic) {
        StartDhcp({netIf});
        return;
    }
    if (!mCmdEngine || !mCmdEngine->IsConnected())
        return;
    const int result = CModuleRequests(mCmdEngine).ApplyStatic(netIf, address, mask, gateway);
    // A refused apply keeps what the user typed for another try.
    if (result == 0)
        ModifiedFlag(netIf) = false;
    UpdateControls();
    PostAppStatusMessage(result != 0 ? tr("Set Network Configuration failed") : AppliedText(netIf, address));
}

QString MainWindow::AppliedText(CCmdEngine::eNetIf_t netIf, const QString& address) const
{
    return netIf == CCmdEngine::eNetIfMedia
               ? tr("Media LAN of module %1 set to address %2.").arg(ModuleLabel(), address)
               : tr("LAN of module %1 set to address %2.").arg(ModuleLabel(), address);
}

bool& MainWindow::ModifiedFlag(CCmdEngine::eNetIf_t netIf)
{
    return netIf == CCmdEngine::eNetIfMedia ? mMediaNetworkConfigModified : mNetworkConfigModified;
}

bool MainWindow::IsNetworkConfigModified(CCmdEngine::eNetIf_t netIf) const
{
    return netIf == CCmdEngine::eNetIfMedia ? mMediaNetworkConfigModified : mNetworkConfigModified;
}

void MainWindow::DiscardNetworkEdits()
{
    mNetworkConfigModified = false;
    mMediaNetworkConfigModified = false;
}

void MainWindow::StartDhcp(const QList<CCmdEngine::eNetIf_t>& netIfs)
{
    if (mDhcpRun.IsRunning()) {
        PostAppStatusMessage(tr("DHCP Service is already running"));
        return;
    }
    // The timed status polls pause while the wait runs; ObtainIpFromDHCPComplete
    // refreshes the page when it ends. The wait belongs to this connection (DisconnectModule).
    mDhcpConnection = mConnectionCount;
    mDhcpRun.SetNetIfs(netIfs);
    mDhcpRun.StartWait();
}

void MainWindow::ShowDhcpOffer(const DhcpRun::Offer& offer)
{
    // The module took the offer on the owner's thread; a wait of an earlier connection ended
    // before its module was disconnected and is not reported for the module connected now.
    if (!mCmdEngine || mDhcpConnection != mConnectionCount)
        return;
    if (!offer.taken.applied) {
        PostAppStatusMessage(tr("Set Network Configuration failed"));
        return;
    }
    if (!offer.taken.address) {
        PostAppStatusMessage(tr("Module %1 took an address from DHCP; it could not be read back.").arg(ModuleLabel()));
        return;
    }
    PostAppStatusMessage(AppliedText(offer.netIf, *offer.taken.address) + ' ' + tr("(from DHCP)"));
}

void MainWindow::ObtainIpFromDHCPComplete()
{
    // Only the interfaces the wait switched lose their edits; the other keeps what was typed.
    if (mDhcpConnection == mConnectionCount) {
        for (CCmdEngine::eNetIf_t netIf : mDhcpRun.NetIfs())
            ModifiedFlag(netIf) = false;
    }
    UpdateControls();
}

void MainWindow::QlixUPnPEnableComboBoxChanged(int index)
{
    if (!mCmdEngine || !mCmdEngine->IsConnected())
        return;
    CModuleRequests(mCmdEngine).SetUPnPHostEnabled(index == 0);
    UpdateControls();
}

void MainWindow::OpenWebPage(CCmdEngine::eNetIf_t netIf)
{
    if (RefusedDuringUpdate())
        return;
    // Only a plain IPv4 or IPv6 address the module gives becomes a URL.
    const QString host = mCmdEngine ? CModuleRequests(mCmdEngine).WebPageHost(netIf) : QString();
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
