// The page widgets and their operations: every page leads to the logic shared by all pages, and
// each page's named slots forward to the same logic with that page.
#include "main_window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {
constexpr auto kControl = CCmdEngine::eNetIfControl;
constexpr auto kMedia = CCmdEngine::eNetIfMedia;
} // namespace

void MainWindow::ConnectPage(const DevicePage& page)
{
    connect(page.groupBox, &QTabWidget::currentChanged, this, &MainWindow::QlixGroupBoxChanged);
    ConnectNetworkTab(page, kControl);
    connect(page.control.uPnPEnableComboBox, &QComboBox::activated, this, &MainWindow::QlixUPnPEnableComboBoxChanged);
    connect(page.control.openWebPagePushButton, &QPushButton::clicked, this,
            &MainWindow::QlixOpenWebPagePushButtonClicked);
    connect(page.updatePushButton, &QPushButton::clicked, this, [this] { UpdatePushButtonChanged(); });
    connect(page.infoSetNamePushButton, &QPushButton::clicked, this, [this, &page] { InfoSetPushButtonChanged(page); });
    connect(page.infoDisableAuthenticationPushButton, &QPushButton::clicked, this,
            &MainWindow::QlixDisableAuthenticationPushButtonChanged);

    if (!page.hasMedia())
        return;
    ConnectNetworkTab(page, kMedia);
    connect(page.media.openWebPagePushButton, &QPushButton::clicked, this,
            &MainWindow::QlixOpenMediaWebPagePushButtonClicked);
}

void MainWindow::ConnectNetworkTab(const DevicePage& page, CCmdEngine::eNetIf_t netIf)
{
    const NetworkTab& tab = TabOf(page, netIf);
    const auto modified = [this, &page, netIf] { PageNetworkConfigurationModified(page, netIf); };
    connect(tab.modeComboBox, &QComboBox::activated, this, modified);
    for (QLineEdit* edit : {tab.ipAddressLineEdit, tab.subnetMaskLineEdit, tab.gatewayIpLineEdit})
        connect(edit, &QLineEdit::textChanged, this, modified);
    connect(tab.applyPushButton, &QPushButton::clicked, this,
            [this, &page, netIf] { PageNetworkConfigApply(page, netIf); });
}

const NetworkTab& MainWindow::TabOf(const DevicePage& page, CCmdEngine::eNetIf_t netIf)
{
    return netIf == kMedia ? page.media : page.control;
}

void MainWindow::PageNetworkConfigurationModified(const DevicePage& page, CCmdEngine::eNetIf_t netIf)
{
    NetworkConfigurationModified(TabOf(page, netIf), ModifiedFlag(netIf));
}

void MainWindow::PageNetworkConfigApply(const DevicePage& page, CCmdEngine::eNetIf_t netIf)
{
    const NetworkTab& tab = TabOf(page, netIf);
    ApplyNetworkConfig(tab.modeComboBox, tab.ipAddressLineEdit, tab.subnetMaskLineEdit, tab.gatewayIpLineEdit, netIf);
}

void MainWindow::InfoSetPushButtonChanged(const DevicePage& page)
{
    QlixInfoSetPushButtonChanged(page.infoSetNamePushButton, page.infoNameLineEdit);
}

void MainWindow::ZorLinkNetworkConfigurationModified()
{
    PageNetworkConfigurationModified(PageOf(eModuleZorLink), kControl);
}
void MainWindow::ZorLinkNetworkConfigApplyPushButtonChanged()
{
    PageNetworkConfigApply(PageOf(eModuleZorLink), kControl);
}
void MainWindow::ZorLinkUpdatePushButtonChanged()
{
    UpdatePushButtonChanged();
}
void MainWindow::ZorLinkInfoSetPushButtonChanged()
{
    InfoSetPushButtonChanged(PageOf(eModuleZorLink));
}

void MainWindow::VarkNetworkConfigurationModified()
{
    PageNetworkConfigurationModified(PageOf(eModuleVark), kControl);
}
void MainWindow::VarkNetworkConfigApplyPushButtonChanged()
{
    PageNetworkConfigApply(PageOf(eModuleVark), kControl);
}
void MainWindow::VarkUpdatePushButtonChanged()
{
    UpdatePushButtonChanged();
}
void MainWindow::VarkInfoSetPushButtonChanged()
{
    InfoSetPushButtonChanged(PageOf(eModuleVark));
}

void MainWindow::ZarnHdmiNetworkConfigurationModified()
{
    PageNetworkConfigurationModified(PageOf(eModuleZarnHdmi), kControl);
}
void MainWindow::ZarnHdmiNetworkConfigApplyPushButtonChanged()
{
    PageNetworkConfigApply(PageOf(eModuleZarnHdmi), kControl);
}
void MainWindow::ZarnHdmiMediaNetworkConfigurationModified()
{
    PageNetworkConfigurationModified(PageOf(eModuleZarnHdmi), kMedia);
}
void MainWindow::ZarnHdmiMediaNetworkConfigApplyPushButtonChanged()
{
    PageNetworkConfigApply(PageOf(eModuleZarnHdmi), kMedia);
}
void MainWindow::ZarnHdmiUpdatePushButtonChanged()
{
    UpdatePushButtonChanged();
}
void MainWindow::ZarnHdmiInfoSetPushButtonChanged()
{
    InfoSetPushButtonChanged(PageOf(eModuleZarnHdmi));
}

void MainWindow::ZarnSdiNetworkConfigurationModified()
{
    PageNetworkConfigurationModified(PageOf(eModuleZarnSdi), kControl);
}
void MainWindow::ZarnSdiNetworkConfigApplyPushButtonChanged()
{
    PageNetworkConfigApply(PageOf(eModuleZarnSdi), kControl);
}
void MainWindow::ZarnSdiMediaNetworkConfigurationModified()
{
    PageNetworkConfigurationModified(PageOf(eModuleZarnSdi), kMedia);
}
void MainWindow::ZarnSdiMediaNetworkConfigApplyPushButtonChanged()
{
    PageNetworkConfigApply(PageOf(eModuleZarnSdi), kMedia);
}
void MainWindow::ZarnSdiUpdatePushButtonChanged()
{
    UpdatePushButtonChanged();
}
void MainWindow::ZarnSdiInfoSetPushButtonChanged()
{
    InfoSetPushButtonChanged(PageOf(eModuleZarnSdi));
}

void MainWindow::UnknownNetworkConfigurationModified()
{
    PageNetworkConfigurationModified(PageOf(eModuleUnknown), kControl);
}
void MainWindow::UnknownNetworkConfigApplyPushButtonChanged()
{
    PageNetworkConfigApply(PageOf(eModuleUnknown), kControl);
}
void MainWindow::UnknownUpdatePushButtonChanged()
{
    UpdatePushButtonChanged();
}
void MainWindow::UnknownInfoSetPushButtonChanged()
{
    InfoSetPushButtonChanged(PageOf(eModuleUnknown));
}
