#pragma once

#include "cmd_engine.h"
#include "device_if.h"

#include <QList>
#include <QString>

// Device model of a module with one LAN (module types 0, 1 and 2).
class CQlix : public CDeviceIF
{
public:
    explicit CQlix(CCmdEngine* engine);
    ~CQlix() override;

    bool SaveSettings(QSettings* settings) override;
    // Stops at the first write the module refuses and returns false; RefusedItem names it.
    bool RestoreSettings(QSettings* settings) override;

    // After RestoreSettings: the interfaces the file puts in DHCP mode, in the order met. Their mode
    // is not written here: the DHCP flow writes it, waits for the offer and raises the counter.
    const QList<CCmdEngine::eNetIf_t>& DhcpInterfaces() const { return mDhcpInterfaces; }
    // After a RestoreSettings that returned false: what the module refused, and its result code.
    const QString& RefusedItem() const { return mRefusedItem; }
    int RefusedResult() const { return mRefusedResult; }

    int GetIpMode() const { return mIpMode; }
    void SetIpMode(int value) { mIpMode = value; }
    QString GetIpAddress() const { return mIpAddress; }
    void SetIpAddress(const QString& value) { mIpAddress = value; }
    QString GetGatewayAddress() const { return mGatewayAddress; }
    void SetGatewayAddress(const QString& value) { mGatewayAddress = value; }
    QString GetSubnetMask() const { return mSubnetMask; }
    void SetSubnetMask(const QString& value) { mSubnetMask = value; }
    bool GetUPnPHostEnabled() const { return mUPnPHostEnabled; }
    void SetUPnPHostEnabled(bool value) { mUPnPHostEnabled = value; }
    QString GetMacAddress() const { return mMacAddress; }
    void SetMacAddress(const QString& value) { mMacAddress = value; }
    bool GetLinkUp() const { return mLinkUp; }
    void SetLinkUp(bool value) { mLinkUp = value; }
    bool GetWebAuthEnabled() const { return mWebAuthEnabled; }
    void SetWebAuthEnabled(bool value) { mWebAuthEnabled = value; }
    QString GetSystemName() const { return mSystemName; }
    void SetSystemName(const QString& value) { mSystemName = value; }

protected:
    // Fills the values read from the module in place.
    friend class CDeviceModelReader;

    // Settings-file keys of one interface.
    struct InterfaceKeys {
        const char* mode;
        const char* address;
        const char* mask;
        const char* gateway;
    };
    // One interface's address values, as held by the model.
    struct InterfaceValues {
        int& mode;
        QString& address;
        QString& mask;
        QString& gateway;
    };
    static const InterfaceKeys kControlKeys;

    static void SaveInterface(QSettings* settings, const InterfaceKeys& keys, const InterfaceValues& values);
    // False when the module refused the configuration (recorded as the refused item).
    bool RestoreInterface(QSettings* settings, const InterfaceKeys& keys, const InterfaceValues& values,
                          CCmdEngine::eNetIf_t netIf);
    // The control LAN and the UPnP switch of RestoreSettings.
    bool RestoreControl(QSettings* settings);
    // Records a refused write; returns false.
    bool Refused(const QString& item, int result);
    void ClearRestoreOutcome();

    int mIpMode = 0;
    QString mIpAddress;
    QString mGatewayAddress;
    QString mSubnetMask;
    bool mUPnPHostEnabled = false;
    QString mMacAddress;
    bool mLinkUp = false;
    bool mWebAuthEnabled = false;
    QString mSystemName;

    QList<CCmdEngine::eNetIf_t> mDhcpInterfaces;
    QString mRefusedItem;
    int mRefusedResult = 0;
};
