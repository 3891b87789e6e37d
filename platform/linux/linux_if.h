#pragma once

#include "app_if.h"

class CUdevMonitor;
class CVirtualPortWatcher;

// The platform shell on Linux. Device arrival and removal come from a udev monitor of tty
// devices and from a watch on the folder named by QLIX_VIRTUAL_PORT_DIR (simulated modules).
class LinuxIF : public CAppIF
{
    Q_OBJECT
public:
    explicit LinuxIF(QObject* parent = nullptr);
    ~LinuxIF() override;

    void EmitChangeModuleType() override;
    void EmitNewConnection() override;
    void NotifyDisconnection() override;
    bool IsManufacturingMode() override;
    CSerialIF* CreateSerialIF() override;
    QString GetCurrentDir() override;
    QString GetWindowStyleSheet() override;
    QString GetAppStyleSheet() override;
    QString GetPageStyleSheet() override;
    QString GetVersionString() override;

    CUdevMonitor* GetUdevMonitor() const { return mUdevMonitor; }
    CVirtualPortWatcher* GetVirtualPortWatcher() const { return mVirtualPortWatcher; }

private:
    CUdevMonitor* mUdevMonitor;
    CVirtualPortWatcher* mVirtualPortWatcher;
};
