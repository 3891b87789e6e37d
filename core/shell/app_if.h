#pragma once

#include "connection_events_if.h"

#include <QObject>
#include <QString>

class CSerialIF;

// 0 end-user mode, 1 manufacturing mode; set once by the program entry before any window exists.
extern int gOperatingMode;

// Everything the system needs from the operating system and the desktop; the engine hears only
// of the connection (CConnectionEventsIF).
class CAppIF : public QObject, public CConnectionEventsIF
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool IsManufacturingMode() = 0;
    virtual CSerialIF* CreateSerialIF() = 0; // the caller owns the new port object
    virtual QString GetCurrentDir() = 0;
    virtual QString GetWindowStyleSheet() = 0;
    virtual QString GetAppStyleSheet() = 0;
    virtual QString GetPageStyleSheet() = 0;
    virtual QString GetVersionString() = 0;

signals:
    void DeviceAddedSignal();
    void DeviceRemovedSignal();
    void NewConnectionSignal();
    void ChangeModuleTypeSignal();
};
