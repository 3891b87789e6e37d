/*
 * Copies one LAN's values between the model, a settings store and the module. A restore clears the
 * previous outcome, reads the interface values into the model and writes them to the module, then
 * does the same with the UPnP switch. The first nonzero result ends it, with the item and code
 * kept for the caller.
 */
#include "qlix.h"

#include <QSettings>

namespace {

constexpr int kDhcpMode = 1;

// The model's current value is passed as the default, so a missing key leaves it unchanged.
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
    // The static keys are not touched in DHCP mode, so those of an earlier save stay in the
    // settings.
    if (values.mode == kDhcpMode)
        return;
    settings->setValue(QLatin1String(keys.address), values.address);
    settings->setValue(QLatin1String(keys.mask), values.mask);
    settings->setValue(QLatin1String(keys.gateway), values.gateway);
}

bool CQlix::RestoreInterface(QSettings* settings, const InterfaceKeys& keys, const InterfaceValues& values,
                             CCmdEngine::eNetIf_t netIf)
{
    // The struct holds references, so this changes the model's own member even though values is
    // const.
    values.mode = ReadInt(settings, keys.mode, values.mode);
    if (values.mode == kDhcpMode) {
        mDhcpInterfaces.append(netIf);
        return true;
    }
    values.address = ReadText(settings, keys.address, values.address);
    values.mask = ReadText(settings, keys.mask, values.mask);
    values.gateway = ReadText(settings, keys.gateway, values.gateway);
    // The model already holds the stored values when the module refuses them; they are not rolled
    // back.
    if (const int result = mEngine->SetNetworkConfig(netIf, values.address, values.mask, values.gateway))
        return Refused(netIf == CCmdEngine::eNetIfMedia ? QStringLiteral("media LAN network configuration")
                                                        : QStringLiteral("control LAN network configuration"),
                       result);
    return true;
}

bool CQlix::Refused(const QString& item, int result)
{
    mRefusedItem = item;
    mRefusedResult = result;
    return false;
}

void CQlix::ClearRestoreOutcome()
{
    mDhcpInterfaces.clear();
    mRefusedItem.clear();
    mRefusedResult = 0;
}

const CQlix::InterfaceKeys CQlix::kControlKeys{"_ipMode", "_ipAddress", "_subnetMask", "_gatewayAddress"};

bool CQlix::SaveSettings(QSettings* settings)
{
    // The braces must follow the order of InterfaceValues: the three QString references would swap
    // without a compile error.
    SaveInterface(settings, kControlKeys, {mIpMode, mIpAddress, mSubnetMask, mGatewayAddress});
    return true;
}

bool CQlix::RestoreSettings(QSettings* settings)
{
    ClearRestoreOutcome();
    return RestoreControl(settings);
}

bool CQlix::RestoreControl(QSettings* settings)
{
    if (!RestoreInterface(settings, kControlKeys, {mIpMode, mIpAddress, mSubnetMask, mGatewayAddress},
                          CCmdEngine::eNetIfControl))
        return false;
    // When the key is absent, the model's current setting is what gets written to the module.
    mUPnPHostEnabled = ReadInt(settings, "_UPnPHostEnabled", mUPnPHostEnabled ? 1 : 0) != 0;
    if (const int result = mEngine->SetUPnPHostEnabled(CCmdEngine::eNetIfControl, mUPnPHostEnabled))
        return Refused(QStringLiteral("UPnP setting"), result);
    return true;
}
