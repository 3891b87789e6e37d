#pragma once

class CCmdEngine;
class QSettings;

// The main window's copy of the connected module's identity and network state.
class CDeviceIF
{
public:
    explicit CDeviceIF(CCmdEngine* engine) : mEngine(engine) {}
    virtual ~CDeviceIF() = default;
    CDeviceIF(const CDeviceIF&) = delete;
    CDeviceIF& operator=(const CDeviceIF&) = delete;

    // Writes the network settings into settings, which is positioned in the module type's group.
    virtual bool SaveSettings(QSettings* settings) = 0;
    // Reads the network settings from settings into the model and writes them to the module.
    virtual bool RestoreSettings(QSettings* settings) = 0;

protected:
    CCmdEngine* mEngine;
};
