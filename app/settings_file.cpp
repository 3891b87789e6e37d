// Saving the connected module's network settings to a file and applying a saved file to it.
#include "main_window.h"

#include "device_if.h"
#include "qlix_ip.h"
#include "settings_file_check.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

constexpr int kDhcpMode = 1;

void ShowCannotOpen(QWidget* parent, const QString& path, const QString& error)
{
    QMessageBox::warning(parent, MainWindow::tr("YLO Qlix-Setup"),
                         MainWindow::tr("Cannot open file %1:\n%2.").arg(path, error), QMessageBox::Ok);
}

// The settings-file keys of one interface and the model's values used where the file has none.
struct FileInterface {
    CCmdEngine::eNetIf_t netIf;
    const char* modeKey;
    const char* addressKey;
    const char* maskKey;
    const char* gatewayKey;
    int mode;
    QString address;
    QString mask;
    QString gateway;
};

// The interfaces a file applies to the model's module, in the order they are written.
QList<FileInterface> FileInterfaces(CDeviceIF* device)
{
    QList<FileInterface> interfaces;
    if (auto* twoLan = dynamic_cast<CQlixIP*>(device))
        interfaces.append({CCmdEngine::eNetIfMedia, "_mediaIpMode", "_mediaIpAddress", "_mediaSubnetMask",
                           "_mediaGatewayAddress", twoLan->GetMediaIpMode(), twoLan->GetMediaIpAddress(),
                           twoLan->GetMediaSubnetMask(), twoLan->GetMediaGatewayAddress()});
    if (auto* model = dynamic_cast<CQlix*>(device))
        interfaces.append({CCmdEngine::eNetIfControl, "_ipMode", "_ipAddress", "_subnetMask", "_gatewayAddress",
                           model->GetIpMode(), model->GetIpAddress(), model->GetSubnetMask(),
                           model->GetGatewayAddress()});
    return interfaces;
}

} // namespace

bool MainWindow::Save()
{
    const QString name = ModuleTypeName(mModuleType);
    const QString path = QFileDialog::getSaveFileName(this, tr("Save Device Settings to File"),
                                                      QString("%1/%2 Setup").arg(QDir::homePath(), name));
    if (path.isEmpty())
        return false;

    // The settings go to a temporary file beside the chosen one that replaces it only once it is
    // complete: a failure keeps the old file as it was.
    QSaveFile file(path);
    if (!file.open(QFile::WriteOnly | QFile::Text)) {
        ShowCannotOpen(this, path, file.errorString());
        return false;
    }
    QTemporaryDir scratch;
    const QString scratchPath = scratch.filePath("settings.ini");
    {
        QSettings settings(scratchPath, QSettings::IniFormat);
        if (mCmdEngine && mCmdEngine->IsConnected() && mDevice) {
            settings.beginGroup(name);
            mDevice->SaveSettings(&settings);
            settings.endGroup();
        }
        settings.sync();
    }
    // Without a module nothing is written and the file is left empty.
    QFile written(scratchPath);
    QByteArray bytes;
    const bool read = !written.exists() || written.open(QFile::ReadOnly);
    if (written.isOpen())
        bytes = written.readAll();
    if (!scratch.isValid() || !read || file.write(bytes) < 0 || !file.commit()) {
        const QString error = file.error() != QFileDevice::NoError ? file.errorString() : written.errorString();
        file.cancelWriting();
        ShowCannotOpen(this, path, error);
        return false;
    }
    PostAppStatusMessage(bytes.isEmpty() ? tr("No module is connected: %1 was saved empty.").arg(path)
                                         : tr("Settings of module %1 saved to %2.").arg(ModuleLabel(), path));
    return true;
}

void MainWindow::Open()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Select Setup File"));
    if (path.isEmpty())
        return;
    // Applying a file writes the module's network settings: not while an update owns the module.
    if (RefusedDuringUpdate())
        return;

    const QString name = ModuleTypeName(mModuleType);
    QFile file(path);
    if (!file.open(QFile::ReadOnly | QFile::Text)) {
        ShowCannotOpen(this, path, file.errorString());
        return;
    }
    if (!mCmdEngine || !mCmdEngine->IsConnected() || !mDevice)
        return;
    // The whole file is checked before any confirmation is asked and anything is sent.
    QList<CSettingsFileCheck::Lan> current;
    for (const FileInterface& lan : FileInterfaces(mDevice))
        current.append({lan.netIf, lan.mode == kDhcpMode, lan.address, lan.mask, lan.gateway});
    CSettingsFileCheck check(name, current);
    if (!check.Check(path)) {
        QMessageBox::warning(this, tr("YLO Qlix-Setup"),
                             tr("The settings file was not applied; nothing was sent to the module.\n\n%1")
                                 .arg(check.Errors().join(QLatin1Char('\n'))),
                             QMessageBox::Ok);
        return;
    }
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(name);
    ApplySettingsFile(settings);
    settings.endGroup();
    UpdateControls();
}

void MainWindow::ApplySettingsFile(QSettings& settings)
{
    // Each interface goes through the checks and the confirmation of the network tabs; DHCP
    // interfaces through the DHCP flow once the static ones are written.
    QList<CModuleRequests::LanChange> lans;
    for (const FileInterface& lan : FileInterfaces(mDevice))
        lans.append({lan.netIf, settings.value(lan.modeKey, lan.mode).toInt() != kDhcpMode,
                     settings.value(lan.addressKey, lan.address).toString(),
                     settings.value(lan.maskKey, lan.mask).toString(),
                     settings.value(lan.gatewayKey, lan.gateway).toString()});
    std::optional<bool> upnp;
    if (settings.contains("_UPnPHostEnabled"))
        upnp = settings.value("_UPnPHostEnabled").toInt() != 0;
    mApplyingSettingsFile = true;
    const CModuleRequests::SettingsApply result =
        CModuleRequests(mCmdEngine)
            .ApplySettings(
                lans, upnp,
                [this](CModuleRequests::LanChange& lan) {
                    return ConfirmNetworkChange(lan.netIf, lan.isStatic, lan.address, lan.mask, lan.gateway);
                },
                [this](const CModuleRequests::LanChange& lan) {
                    PostAppStatusMessage(AppliedText(lan.netIf, lan.address));
                });
    mApplyingSettingsFile = false;
    switch (result.refused) {
    case CModuleRequests::SettingsApply::Refused::Network:
        PostAppStatusMessage(tr("Set Network Configuration failed"));
        return;
    case CModuleRequests::SettingsApply::Refused::Upnp:
        PostAppStatusMessage(tr("Set UPnP failed"));
        return;
    case CModuleRequests::SettingsApply::Refused::None:
        break;
    }
    if (!result.dhcp.isEmpty())
        StartDhcp(result.dhcp);
}
