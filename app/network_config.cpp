// Network configuration of the pages: modification tracking, apply, DHCP, UPnP, web page.
// Placeholder bodies: filled in with the network configuration work.
#include "main_window.h"

void MainWindow::NetworkConfigurationModified(const NetworkTab& /*tab*/, bool& /*modifiedFlag*/) {}

void MainWindow::ApplyNetworkConfig(QComboBox* /*modeComboBox*/, QLineEdit* /*ipAddressLineEdit*/,
                                    QLineEdit* /*subnetMaskLineEdit*/, QLineEdit* /*gatewayIpLineEdit*/,
                                    CCmdEngine::eNetIf_t /*netIf*/)
{
}

void MainWindow::StartDhcp(CCmdEngine::eNetIf_t /*netIf*/) {}

void MainWindow::OpenWebPage(CCmdEngine::eNetIf_t /*netIf*/) {}

void MainWindow::PostIpAddressOffered(CCmdEngine::eNetIf_t /*netIf*/) {}

void MainWindow::ObtainIpFromDHCPComplete() {}

void MainWindow::QlixUPnPEnableComboBoxChanged(int /*index*/) {}

void MainWindow::QlixOpenWebPagePushButtonClicked() {}

void MainWindow::QlixOpenMediaWebPagePushButtonClicked() {}
