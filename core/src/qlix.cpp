/*
 * Saves the control LAN of a module to a settings object and restores it from there, passing the
 * restored values on to the module through the engine. Both ways share one set of keys and one
 * rule: with DHCP only the mode counts. InterfaceValues refers to the model's members, so a
 * restore changes the model itself.
 */
#include "qlix.h"

#include <QSettings>

namespace {

constexpr int kDhcpMode = 1;

int ReadInt(QSettings* settings, const char* key, int current)
{
    // A stored value that is not a number counts as 0.
    return settings->value(QLatin1String(key), current).toInt();
}

QString ReadText(QSettings* settings, const char* key, const QString& current)
{
    return settings->value(QLatin1String(key), current).toString();
}

} // namespace

CQlix::CQlix(CCmdEngine* engine) : CDeviceIF(engine) {}

CQlix::~CQlix() = default;

void CQlix::SaveInterface(QSettings* settings, const InterfaceKeys& keys, const InterfaceValues& values)
{
    settings->setValue(QLatin1String(keys.mode), QString::number(values.mode));
    // Address keys already in the settings stay as they are.
    if (values.mode == kDhcpMode)
        return;
    settings->setValue(QLatin1String(keys.address), values.address);
    settings->setValue(QLatin1String(keys.mask), values.mask);
    settings->setValue(QLatin1String(keys.gateway), values.gateway);
}

void CQlix::RestoreInterface(QSettings* settings, const InterfaceKeys& keys, const InterfaceValues& values,
                             CCmdEngine::eNetIf_t netIf)
{
    values.mode = ReadInt(settings, keys.mode, values.mode);
    // Any other mode takes the static path, also the 0 that comes from a text that is no number.
    if (values.mode == kDhcpMode) {
        mEngine->SetIpMode(netIf, kDhcpMode);
        return;
    }
    // A missing key gives back the current value, so the module still gets a full set of three.
    values.address = ReadText(settings, keys.address, values.address);
    values.mask = ReadText(settings, keys.mask, values.mask);
    values.gateway = ReadText(settings, keys.gateway, values.gateway);
    mEngine->SetNetworkConfig(netIf, values.address, values.mask, values.gateway);
}

const CQlix::InterfaceKeys CQlix::kControlKeys{"_ipMode", "_ipAddress", "_subnetMask", "_gatewayAddress"};

bool CQlix::SaveSettings(QSettings* settings)
{
    SaveInterface(settings, kControlKeys, {mIpMode, mIpAddress, mSubnetMask, mGatewayAddress});
    return true;
}

bool CQlix::RestoreSettings(QSettings* settings)
{
    RestoreInterface(settings, kControlKeys, {mIpMode, mIpAddress, mSubnetMask, mGatewayAddress},
                     CCmdEngine::eNetIfControl);
    // Without the key the current flag goes in as 1 or 0 and is sent to the module again.
    mUPnPHostEnabled = ReadInt(settings, "_UPnPHostEnabled", mUPnPHostEnabled ? 1 : 0) != 0;
    mEngine->SetUPnPHostEnabled(CCmdEngine::eNetIfControl, mUPnPHostEnabled);
    return true;
}
