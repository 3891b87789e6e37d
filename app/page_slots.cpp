// The page widgets and their operations: each page's widgets lead to that page's named slots, which
// forward to the logic shared by all pages.
#include "main_window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <array>

namespace {
// The interface a slot acts for. TabOf picks the tab by it, and the same value goes on to
// ApplyNetworkConfig.
constexpr auto kControl = CCmdEngine::eNetIfControl;
constexpr auto kMedia = CCmdEngine::eNetIfMedia;
} // namespace

// Call it once for a page: Qt does not drop duplicate connections by itself, so after a second
// call one click on Apply would run the apply slot twice.
void MainWindow::ConnectPage(const DevicePage& page)
{
    // Each page's widgets lead to that page's named slots, indexed by module type.
    struct PageSlots {
        // A null mediaModified marks a page type without media slots; ConnectPage then stops
        // before the media tab.
        PageSlot modified, apply, mediaModified, mediaApply, update, infoSet;
    };
    // The rows stand in the order PageIndex gives the module types. The slots have one type, so
    // swapped rows still compile and would lead one page's widgets to another page's slots. A type
    // added to kModuleTypeCount without a row here compiles too, with null slots in the last row.
    static const std::array<PageSlots, kModuleTypeCount> kPageSlots = {{
        {&MainWindow::UnknownNetworkConfigurationModified, &MainWindow::UnknownNetworkConfigApplyPushButtonChanged,
         nullptr, nullptr, &MainWindow::UnknownUpdatePushButtonChanged, &MainWindow::UnknownInfoSetPushButtonChanged},
        {&MainWindow::ZorLinkNetworkConfigurationModified, &MainWindow::ZorLinkNetworkConfigApplyPushButtonChanged,
         nullptr, nullptr, &MainWindow::ZorLinkUpdatePushButtonChanged, &MainWindow::ZorLinkInfoSetPushButtonChanged},
        {&MainWindow::VarkNetworkConfigurationModified, &MainWindow::VarkNetworkConfigApplyPushButtonChanged, nullptr,
         nullptr, &MainWindow::VarkUpdatePushButtonChanged, &MainWindow::VarkInfoSetPushButtonChanged},
        {&MainWindow::ZarnHdmiNetworkConfigurationModified, &MainWindow::ZarnHdmiNetworkConfigApplyPushButtonChanged,
         &MainWindow::ZarnHdmiMediaNetworkConfigurationModified,
         &MainWindow::ZarnHdmiMediaNetworkConfigApplyPushButtonChanged, &MainWindow::ZarnHdmiUpdatePushButtonChanged,
         &MainWindow::ZarnHdmiInfoSetPushButtonChanged},
        {&MainWindow::ZarnSdiNetworkConfigurationModified, &MainWindow::ZarnSdiNetworkConfigApplyPushButtonChanged,
         &MainWindow::ZarnSdiMediaNetworkConfigurationModified,
         &MainWindow::ZarnSdiMediaNetworkConfigApplyPushButtonChanged, &MainWindow::ZarnSdiUpdatePushButtonChanged,
         &MainWindow::ZarnSdiInfoSetPushButtonChanged},
    }};
    const PageSlots& named = kPageSlots[PageIndex(page.type)];

    connect(page.groupBox, &QTabWidget::currentChanged, this, &MainWindow::QlixGroupBoxChanged);
    ConnectNetworkTab(page.control, named.modified, named.apply);
    connect(page.control.uPnPEnableComboBox, &QComboBox::activated, this, &MainWindow::QlixUPnPEnableComboBoxChanged);
    connect(page.control.openWebPagePushButton, &QPushButton::clicked, this,
            &MainWindow::QlixOpenWebPagePushButtonClicked);
    connect(page.updatePushButton, &QPushButton::clicked, this, named.update);
    connect(page.infoSetNamePushButton, &QPushButton::clicked, this, named.infoSet);
    // Enter in the name field sets the name, as the button does.
    connect(page.infoNameLineEdit, &QLineEdit::returnPressed, this, named.infoSet);
    connect(page.infoDisableAuthenticationPushButton, &QPushButton::clicked, this,
            &MainWindow::QlixDisableAuthenticationPushButtonChanged);

    // The control tab is connected by now. The media widgets are touched just for a page that has
    // them and whose row names media slots, as the Zarn HDMI and Zarn SDI rows do.
    if (!page.hasMedia() || !named.mediaModified)
        return;
    ConnectNetworkTab(page.media, named.mediaModified, named.mediaApply);
    connect(page.media.openWebPagePushButton, &QPushButton::clicked, this,
            &MainWindow::QlixOpenMediaWebPagePushButtonClicked);
}

// The two slots have the same type, so the compiler does not notice them swapped: modified comes
// first, apply second.
void MainWindow::ConnectNetworkTab(const NetworkTab& tab, PageSlot modified, PageSlot apply)
{
    // activated comes from the user's choice alone, so the setCurrentIndex calls in
    // RefreshSelectors do not count as edits.
    connect(tab.modeComboBox, &QComboBox::activated, this, modified);
    // textChanged also fires when code sets the text. Code that fills these fields without meaning
    // an edit has to block the signals, as ClearNetworkFields does. The MAC address is not among
    // the fields ApplyNetworkConfig is given and is not watched here.
    for (QLineEdit* edit : {tab.ipAddressLineEdit, tab.subnetMaskLineEdit, tab.gatewayIpLineEdit})
        connect(edit, &QLineEdit::textChanged, this, modified);
    connect(tab.applyPushButton, &QPushButton::clicked, this, apply);
}

// Any value other than kMedia gives the control tab. The reference points into the page and lives
// as long as it does; kMedia is meant for a page where hasMedia() holds.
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

// The named slots from here on bind a signal to a fixed module type. The page is looked up with
// PageOf when the signal arrives, so a slot acts on its own page even if mModuleType has changed
// since.
void MainWindow::ZorLinkNetworkConfigurationModified()
{
    PageNetworkConfigurationModified(PageOf(eModuleZorLink), kControl);
}
void MainWindow::ZorLinkNetworkConfigApplyPushButtonChanged()
{
    PageNetworkConfigApply(PageOf(eModuleZorLink), kControl);
}
// No page is passed on: the update slots of all module types make this same call.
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
// The media slots repeat the control pair with kMedia; PageOf has to give a page with a media tab
// here.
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
// ShowPollOutcome disables the button on this page after a poll that was answered, and a disabled
// button sends no click.
void MainWindow::UnknownUpdatePushButtonChanged()
{
    UpdatePushButtonChanged();
}
void MainWindow::UnknownInfoSetPushButtonChanged()
{
    InfoSetPushButtonChanged(PageOf(eModuleUnknown));
}
