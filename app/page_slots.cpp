// The per-page slots: each page's widgets lead to the logic shared by all pages.
#include "main_window.h"

#include <QComboBox>

namespace {
constexpr int kZorLink = 1;
constexpr int kVark = 2;
constexpr int kZarnHdmi = 3;
constexpr int kZarnSdi = 4;
constexpr int kUnknown = 0;
} // namespace

void MainWindow::InfoSetPushButtonChanged(const DevicePage& page)
{
    QlixInfoSetPushButtonChanged(page.infoSetNamePushButton, page.infoNameLineEdit);
}

#define QLIX_PAGE_SLOTS(Prefix, type)                                                                                  \
    void MainWindow::Prefix##NetworkConfigurationModified()                                                            \
    {                                                                                                                  \
        NetworkConfigurationModified(PageOf(type).control, mNetworkConfigModified);                                    \
    }                                                                                                                  \
    void MainWindow::Prefix##NetworkConfigApplyPushButtonChanged()                                                     \
    {                                                                                                                  \
        const NetworkTab& tab = PageOf(type).control;                                                                  \
        ApplyNetworkConfig(tab.modeComboBox, tab.ipAddressLineEdit, tab.subnetMaskLineEdit, tab.gatewayIpLineEdit,     \
                           CCmdEngine::eNetIfControl);                                                                 \
    }                                                                                                                  \
    void MainWindow::Prefix##UpdatePushButtonChanged()                                                                 \
    {                                                                                                                  \
        UpdatePushButtonChanged();                                                                                     \
    }                                                                                                                  \
    void MainWindow::Prefix##InfoSetPushButtonChanged()                                                                \
    {                                                                                                                  \
        InfoSetPushButtonChanged(PageOf(type));                                                                        \
    }

#define QLIX_MEDIA_SLOTS(Prefix, type)                                                                                 \
    void MainWindow::Prefix##MediaNetworkConfigurationModified()                                                       \
    {                                                                                                                  \
        NetworkConfigurationModified(PageOf(type).media, mMediaNetworkConfigModified);                                 \
    }                                                                                                                  \
    void MainWindow::Prefix##MediaNetworkConfigApplyPushButtonChanged()                                                \
    {                                                                                                                  \
        const NetworkTab& tab = PageOf(type).media;                                                                    \
        ApplyNetworkConfig(tab.modeComboBox, tab.ipAddressLineEdit, tab.subnetMaskLineEdit, tab.gatewayIpLineEdit,     \
                           CCmdEngine::eNetIfMedia);                                                                   \
    }

QLIX_PAGE_SLOTS(ZorLink, kZorLink)
QLIX_PAGE_SLOTS(Vark, kVark)
QLIX_PAGE_SLOTS(ZarnHdmi, kZarnHdmi)
QLIX_PAGE_SLOTS(ZarnSdi, kZarnSdi)
QLIX_PAGE_SLOTS(Unknown, kUnknown)
QLIX_MEDIA_SLOTS(ZarnHdmi, kZarnHdmi)
QLIX_MEDIA_SLOTS(ZarnSdi, kZarnSdi)
