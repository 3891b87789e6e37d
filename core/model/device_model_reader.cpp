/*
 * Copies a module's values into a device model, one request per field, and reports whether the
 * model changed. Each read passes through one template that compares, stores and keeps the list of
 * unread fields and the timeout flag. The media and control LANs share one sequence, which is
 * handed references to the model's own members. A timeout in one part carries over to the next
 * part read by the same reader.
 */
#include "device_model_reader.h"

#include "module_type.h"
#include "qlix.h"
#include "qlix_ip.h"

namespace {

// The address mode as the model keeps it.
int GetMode(CCmdEngine* engine, CCmdEngine::eNetIf_t netIf, int& mode)
{
    // Converts the engine's unsigned mode to the model's int. On a failed read mode is set as
    // well, but ReadValue then discards it.
    unsigned value = 0;
    const int result = engine->GetIpMode(netIf, value);
    mode = int(value);
    return result;
}

} // namespace

template <typename T, typename Read> bool CDeviceModelReader::ReadValue(const QString& field, Read read, T& value)
{
    if (mTimedOut && mOnTimeout == OnTimeout::Stop) {
        mUnread.append(field);
        return false;
    }
    T answer{};
    const int result = read(answer);
    if (result == ePktTimedOut)
        mTimedOut = true;
    if (result != ePktOk)
        mUnread.append(field);
    if (result != ePktOk || answer == value)
        return false;
    value = answer;
    return true;
}

bool CDeviceModelReader::ReadInterface(CCmdEngine::eNetIf_t netIf, const Interface& values)
{
    CCmdEngine* e = mEngine;
    const QString lan = netIf == CCmdEngine::eNetIfMedia ? QStringLiteral("media.") : QStringLiteral("control.");
    bool changed = false;
    // The results are joined with |= because || would skip the remaining requests after the first
    // changed value.
    changed |= ReadValue(
        lan + "address", [&](QString& v) { return e->GetIpAddress(netIf, v); }, values.address);
    changed |= ReadValue(
        lan + "mask", [&](QString& v) { return e->GetSubnetMask(netIf, v); }, values.mask);
    changed |= ReadValue(
        lan + "gateway", [&](QString& v) { return e->GetGateway(netIf, v); }, values.gateway);
    changed |= ReadValue(
        lan + "mac", [&](QString& v) { return e->GetMacAddress(netIf, v); }, values.mac);
    changed |= ReadValue(
        lan + "mode", [&](int& v) { return GetMode(e, netIf, v); }, values.mode);
    changed |= ReadValue(
        lan + "link", [&](bool& v) { return e->GetLinkUp(netIf, v); }, values.linkUp);
    return changed;
}

bool CDeviceModelReader::ReadControl(CQlix& model)
{
    CCmdEngine* e = mEngine;
    bool changed = ReadValue(
        QStringLiteral("systemName"), [&](QString& v) { return e->GetSystemName(v); }, model.mSystemName);
    changed |= ReadInterface(CCmdEngine::eNetIfControl, {model.mIpAddress, model.mSubnetMask, model.mGatewayAddress,
                                                         model.mMacAddress, model.mIpMode, model.mLinkUp});
    changed |= ReadValue(
        QStringLiteral("upnp"), [&](bool& v) { return e->GetUPnPHostEnabled(CCmdEngine::eNetIfControl, v); },
        model.mUPnPHostEnabled);
    changed |= ReadValue(
        QStringLiteral("webAuth"), [&](bool& v) { return e->GetWebAuthEnabled(v); }, model.mWebAuthEnabled);
    return changed;
}

bool CDeviceModelReader::ReadMedia(CQlixIP& model)
{
    // The order must match the members of Interface: address, mask, gateway and MAC are all texts,
    // so a swapped pair would still compile.
    return ReadInterface(CCmdEngine::eNetIfMedia,
                         {model.mMediaIpAddress, model.mMediaSubnetMask, model.mMediaGatewayAddress,
                          model.mMediaMacAddress, model.mMediaIpMode, model.mMediaLinkUp});
}

std::unique_ptr<CQlix> CDeviceModelReader::ReadModel()
{
    // The model is returned even when reads failed; the fields concerned keep their initial values
    // and are listed as unread.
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
