/*
 * Runs the base class's interface helpers on the media LAN's keys and members, then hands over to
 * the control LAN's part.
 */
#include "qlix_ip.h"

const CQlix::InterfaceKeys CQlixIP::kMediaKeys{"_mediaIpMode", "_mediaIpAddress", "_mediaSubnetMask",
                                               "_mediaGatewayAddress"};

CQlixIP::CQlixIP(CCmdEngine* engine) : CQlix(engine) {}

CQlixIP::~CQlixIP() = default;

bool CQlixIP::SaveSettings(QSettings* settings)
{
    SaveInterface(settings, kMediaKeys, {mMediaIpMode, mMediaIpAddress, mMediaSubnetMask, mMediaGatewayAddress});
    return CQlix::SaveSettings(settings);
}

bool CQlixIP::RestoreSettings(QSettings* settings)
{
    // The media LAN is written before the control LAN.
    ClearRestoreOutcome();
    if (!RestoreInterface(settings, kMediaKeys, {mMediaIpMode, mMediaIpAddress, mMediaSubnetMask, mMediaGatewayAddress},
                          CCmdEngine::eNetIfMedia))
        return false;
    // RestoreControl is called directly because CQlix::RestoreSettings would first clear the DHCP
    // list that the media LAN may just have joined.
    return RestoreControl(settings);
}
