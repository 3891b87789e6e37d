#pragma once

#include "usb_port_source.h"

#include <memory>
#include <string>

class CLinuxSerialIF;

// A USB port source that reports a fixed list of devices, or a failed listing.
class FixedPortSource : public CUsbPortSource
{
public:
    explicit FixedPortSource(std::vector<UsbTtyDevice> devices, bool listingWorks = true)
        : mDevices(std::move(devices)), mListingWorks(listingWorks)
    {
    }
    bool ListTtyDevices(std::vector<UsbTtyDevice>& devices) override
    {
        devices = mDevices;
        return mListingWorks;
    }

private:
    std::vector<UsbTtyDevice> mDevices;
    bool mListingWorks;
};

// A record of a module (the build's vendor and product ids) at the given device node.
UsbTtyDevice ModuleDevice(const std::string& devNode, const std::string& sysPath = "/sys/devices/test/tty0");

// A serial port object that lists exactly one module at path, opened; null when Open failed.
std::unique_ptr<CLinuxSerialIF> OpenSerialAt(const std::string& path);
