#pragma once

#include "module_type.h"

#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QWidget;

// The widgets of one network tab (control LAN, or the media LAN of the two-LAN pages).
struct NetworkTab {
    QComboBox* modeComboBox = nullptr;
    QLabel* modeStatus = nullptr;
    QLineEdit* ipAddressLineEdit = nullptr;
    QLabel* ipAddressStatus = nullptr;
    QLineEdit* subnetMaskLineEdit = nullptr;
    QLabel* subnetMaskStatus = nullptr;
    QLineEdit* gatewayIpLineEdit = nullptr;
    QLabel* gatewayIpStatus = nullptr;
    QPushButton* applyPushButton = nullptr;
    QLabel* uPnPEnableLabel = nullptr;
    QComboBox* uPnPEnableComboBox = nullptr;
    QLabel* uPnPEnableStatus = nullptr;
    QLineEdit* macAddressLineEdit = nullptr;
    QPushButton* openWebPagePushButton = nullptr;
    QLabel* lanStatusLabel = nullptr; // "Connected" / "Disconnected" on the module picture

    bool exists() const { return modeComboBox != nullptr; }
};

// One device page: the widgets every page logic works on, filled from the page's generated form.
// All five pages share this one description; the media tab and the name label of the Unknown
// page are null where a page has none.
struct DevicePage {
    int type = 0;                 // module type the page belongs to (0 Unknown ... 4 ZARN-SDI)
    QWidget* container = nullptr; // the window's container widget of the page
    QWidget* form = nullptr;      // the top widget of the page's form
    QTabWidget* groupBox = nullptr;

    NetworkTab control;
    NetworkTab media;

    // Update tab.
    QLineEdit* updateCurrVersionLineEdit = nullptr;
    QProgressBar* updateProgressBar = nullptr;
    QPushButton* updatePushButton = nullptr;
    QLabel* updateProgressMessageLabel = nullptr;

    // Info tab.
    QLineEdit* infoNameLineEdit = nullptr;
    QPushButton* infoSetNamePushButton = nullptr;
    QLineEdit* infoTypeLineEdit = nullptr;
    QLineEdit* infoAuthenticationLineEdit = nullptr;
    QPushButton* infoDisableAuthenticationPushButton = nullptr;
    QLabel* infoSafebootLabel = nullptr;
    QLineEdit* infoSafebootLineEdit = nullptr;
    QLabel* infoBootloaderLabel = nullptr;
    QLineEdit* infoBootloaderLineEdit = nullptr;

    // Picture area.
    QLabel* imageSerialNumberLabel = nullptr; // the version line
    QLabel* imageUnknownNameLabel = nullptr;  // Unknown page only
    QLabel* imageUSBStatusLabel = nullptr;

    bool isUnknown() const { return type == eModuleUnknown; }
    bool hasMedia() const { return media.exists(); }
};

// Fills a DevicePage from a generated form (any of the five page forms).
template <class Ui> DevicePage MakeDevicePage(int type, QWidget* container, QWidget* form, Ui& ui)
{
    DevicePage page;
    page.type = type;
    page.container = container;
    page.form = form;
    page.groupBox = ui.mGroupBox;

    NetworkTab& c = page.control;
    c.modeComboBox = ui.mModeComboBox;
    c.modeStatus = ui.mModeStatus;
    c.ipAddressLineEdit = ui.mIpAddressLineEdit;
    c.ipAddressStatus = ui.mIpAddressStatus;
    c.subnetMaskLineEdit = ui.mSubnetMaskLineEdit;
    c.subnetMaskStatus = ui.mSubnetMaskStatus;
    c.gatewayIpLineEdit = ui.mGatewayIpLineEdit;
    c.gatewayIpStatus = ui.mGatewayIpStatus;
    c.applyPushButton = ui.mNetworkConfigApplyPushButton;
    c.uPnPEnableLabel = ui.mUPnPEnableLabel;
    c.uPnPEnableComboBox = ui.mUPnPEnableComboBox;
    c.uPnPEnableStatus = ui.mUPnPEnableStatus;
    c.macAddressLineEdit = ui.mMacAddressLineEdit;
    c.openWebPagePushButton = ui.mOpenWebPagePushButton;
    c.lanStatusLabel = ui.mImageLanStatusLabel;

    if constexpr (requires { ui.mMediaModeComboBox; }) {
        NetworkTab& m = page.media;
        m.modeComboBox = ui.mMediaModeComboBox;
        m.modeStatus = ui.mMediaModeStatus;
        m.ipAddressLineEdit = ui.mMediaIpAddressLineEdit;
        m.ipAddressStatus = ui.mMediaIpAddressStatus;
        m.subnetMaskLineEdit = ui.mMediaSubnetMaskLineEdit;
        m.subnetMaskStatus = ui.mMediaSubnetMaskStatus;
        m.gatewayIpLineEdit = ui.mMediaGatewayIpLineEdit;
        m.gatewayIpStatus = ui.mMediaGatewayIpStatus;
        m.applyPushButton = ui.mMediaNetworkConfigApplyPushButton;
        m.uPnPEnableLabel = ui.mMediaUPnPEnableLabel;
        m.uPnPEnableComboBox = ui.mMediaUPnPEnableComboBox;
        m.uPnPEnableStatus = ui.mMediaUPnPEnableStatus;
        m.macAddressLineEdit = ui.mMediaMacAddressLineEdit;
        m.openWebPagePushButton = ui.mMediaOpenWebPagePushButton;
        m.lanStatusLabel = ui.mImageMediaLanStatusLabel;
    }

    page.updateCurrVersionLineEdit = ui.mUpdateCurrVersionLineEdit;
    page.updateProgressBar = ui.mUpdateProgressProgressBar;
    page.updatePushButton = ui.mUpdatePushButton;
    page.updateProgressMessageLabel = ui.mUpdateProgressMessageLabel;

    page.infoNameLineEdit = ui.mInfoNameLineEdit;
    page.infoSetNamePushButton = ui.mInfoSetNamePushButton;
    page.infoTypeLineEdit = ui.mInfoTypeLineEdit;
    page.infoAuthenticationLineEdit = ui.mInfoAuthenticationLineEdit;
    page.infoDisableAuthenticationPushButton = ui.mInfoDisableAuthenticationPushButton;
    page.infoSafebootLabel = ui.mInfoSafebootLabel;
    page.infoSafebootLineEdit = ui.mInfoSafebootLineEdit;
    page.infoBootloaderLabel = ui.mInfoBootloaderLabel;
    page.infoBootloaderLineEdit = ui.mInfoBootloaderLineEdit;

    page.imageSerialNumberLabel = ui.mImageSerialNumberLabel;
    if constexpr (requires { ui.mImageUnknownNameLabel; })
        page.imageUnknownNameLabel = ui.mImageUnknownNameLabel;
    if constexpr (requires { ui.mZorLinkImageUSBStatusLabel; })
        page.imageUSBStatusLabel = ui.mZorLinkImageUSBStatusLabel;
    else
        page.imageUSBStatusLabel = ui.mImageUSBStatusLabel;
    return page;
}

// Program-wide input patterns of the address fields.
extern const char* const kIpAddressPattern;
extern const char* const kSubnetMaskPattern;

// Page initialisation, once after the form is built: validators, read-only fields, the remembered
// tab, the rows shown only in manufacturing mode and the hidden media UPnP row.
void InitDevicePage(DevicePage& page, int currentTabIndex, bool manufacturingMode);

// Sets a label's or line edit's text only when it differs (avoids needless change signals).
void SetTextIfDifferent(QLabel* label, const QString& text);
// Shows one of the module's current values on its label, and gives it to screen readers with the
// label's accessible name ("Current IP address: 192.0.2.7").
void ShowModuleValue(QLabel* label, const QString& value);
void SetTextIfDifferent(QLineEdit* edit, const QString& text);
void SetIndexIfDifferent(QComboBox* combo, int index);
