/*
 * Fills a module's model with values read through the engine. The readers start from what the
 * model holds, let ReadValue() replace the values that were answered differently, and set the
 * whole group back, so a failed read leaves the old value standing. All reads share mTimedOut:
 * after one timeout the following ones are skipped if mOnTimeout is Stop.
 */
#include "device_model_reader.h"

#include "module_type.h"
#include "qlix.h"
#include "qlix_ip.h"

template <typename T, typename Read> bool CDeviceModelReader::ReadValue(Read read, T& value)
{
    if (mTimedOut && mOnTimeout == OnTimeout::Stop)
        return false;
    // Reading into a separate variable keeps a failed read from touching the caller's value.
    T answer{};
    const int result = read(answer);
    if (result == ePktTimedOut)
        mTimedOut = true;
    // False stands for a failed read as well as for an unchanged value, so callers learn only
    // whether something changed.
    if (result != ePktOk || answer == value)
        return false;
    value = answer;
    return true;
}

bool CDeviceModelReader::ReadInterface(CCmdEngine::eNetIf_t netIf, Interface& values)
{
    CCmdEngine* e = mEngine;
    bool changed = false;
    // ReadValue() stands to the right of |= so that it runs even when an earlier value has
    // changed.
    changed |= ReadValue([&](QString& v) { return e->GetIpAddress(netIf, v); }, values.address);
    changed |= ReadValue([&](QString& v) { return e->GetSubnetMask(netIf, v); }, values.mask);
    changed |= ReadValue([&](QString& v) { return e->GetGateway(netIf, v); }, values.gateway);
    changed |= ReadValue([&](QString& v) { return e->GetMacAddress(netIf, v); }, values.mac);
    changed |= ReadValue([&](unsigned& v) { return e->GetIpMode(netIf, v); }, values.mode);
    changed |= ReadValue([&](bool& v) { return e->GetLinkUp(netIf, v); }, values.linkUp);
    return changed;
}

bool CDeviceModelReader::ReadControl(CQlix& model)
{
    CCmdEngine* e = mEngine;
    QString name = model.GetSystemName();
    bool changed = ReadValue([&](QString& v) { return e->GetSystemName(v); }, name);
    model.SetSystemName(name);

    // The order here must follow the fields of Interface.
    Interface lan{model.GetIpAddress(),  model.GetSubnetMask(),       model.GetGatewayAddress(),
                  model.GetMacAddress(), unsigned(model.GetIpMode()), model.GetLinkUp()};
    changed |= ReadInterface(CCmdEngine::eNetIfControl, lan);
    model.SetIpAddress(lan.address);
    model.SetSubnetMask(lan.mask);
    model.SetGatewayAddress(lan.gateway);
    model.SetMacAddress(lan.mac);
    model.SetIpMode(int(lan.mode));
    model.SetLinkUp(lan.linkUp);

    bool upnp = model.GetUPnPHostEnabled();
    changed |= ReadValue([&](bool& v) { return e->GetUPnPHostEnabled(CCmdEngine::eNetIfControl, v); }, upnp);
    model.SetUPnPHostEnabled(upnp);
    bool webAuth = model.GetWebAuthEnabled();
    changed |= ReadValue([&](bool& v) { return e->GetWebAuthEnabled(v); }, webAuth);
    model.SetWebAuthEnabled(webAuth);
    return changed;
}

bool CDeviceModelReader::ReadMedia(CQlixIP& model)
{
    Interface lan{model.GetMediaIpAddress(),  model.GetMediaSubnetMask(),       model.GetMediaGatewayAddress(),
                  model.GetMediaMacAddress(), unsigned(model.GetMediaIpMode()), model.GetMediaLinkUp()};
    const bool changed = ReadInterface(CCmdEngine::eNetIfMedia, lan);
    model.SetMediaIpAddress(lan.address);
    model.SetMediaSubnetMask(lan.mask);
    model.SetMediaGatewayAddress(lan.gateway);
    model.SetMediaMacAddress(lan.mac);
    model.SetMediaIpMode(int(lan.mode));
    model.SetMediaLinkUp(lan.linkUp);
    return changed;
}

std::unique_ptr<CQlix> CDeviceModelReader::ReadModel()
{
    // The media LAN is read first, so with Stop a timeout there leaves the control values as the
    // new model had them.
    if (HasMediaLan(mEngine->GetModuleId())) {
        auto model = std::make_unique<CQlixIP>(mEngine);
        ReadMedia(*model);
        ReadControl(*model);
        return model;
    }
    auto model = std::make_unique<CQlix>(mEngine);
    ReadControl(*model);
    return model;
}
