/*
 * Adds a second set of network values to the one-LAN model and overrides saving and restoring to
 * cover both. The inherited members keep serving the control LAN, so code that holds a CQlix
 * reference reads the control values yet saves and restores both LANs through the virtual calls.
 */
#pragma once

#include "qlix.h"

// Device model of a module with a control LAN and a media LAN (module types 3 and 4).
class CQlixIP : public CQlix
{
public:
    explicit CQlixIP(CCmdEngine* engine);
    ~CQlixIP() override;

    bool SaveSettings(QSettings* settings) override;
    // With both LANs stored in DHCP mode, DhcpInterfaces() lists media, then control, and the UPnP
    // switch is the one thing written.
    bool RestoreSettings(QSettings* settings) override;

    int GetMediaIpMode() const { return mMediaIpMode; }
    void SetMediaIpMode(int value) { mMediaIpMode = value; }
    QString GetMediaIpAddress() const { return mMediaIpAddress; }
    void SetMediaIpAddress(const QString& value) { mMediaIpAddress = value; }
    QString GetMediaGatewayAddress() const { return mMediaGatewayAddress; }
    void SetMediaGatewayAddress(const QString& value) { mMediaGatewayAddress = value; }
    QString GetMediaSubnetMask() const { return mMediaSubnetMask; }
    void SetMediaSubnetMask(const QString& value) { mMediaSubnetMask = value; }
    QString GetMediaMacAddress() const { return mMediaMacAddress; }
    void SetMediaMacAddress(const QString& value) { mMediaMacAddress = value; }
    bool GetMediaLinkUp() const { return mMediaLinkUp; }
    void SetMediaLinkUp(bool value) { mMediaLinkUp = value; }

protected:
    // Fills the values read from the module in place.
    friend class CDeviceModelReader;

    static const InterfaceKeys kMediaKeys;

    int mMediaIpMode = 0;
    QString mMediaIpAddress;
    QString mMediaGatewayAddress;
    QString mMediaSubnetMask;
    QString mMediaMacAddress;
    bool mMediaLinkUp = false;
};
