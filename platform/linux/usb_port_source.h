#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One tty device that belongs to a USB device, as the system lists it.
struct UsbTtyDevice {
    std::string sysPath;   // device path of the tty (the listing order)
    std::string devNode;   // the device node to open, e.g. /dev/ttyACM0
    std::string vendorId;  // USB idVendor as hexadecimal text, e.g. "1d6b"
    std::string productId; // USB idProduct as hexadecimal text
    std::string serial;    // USB serial number text, may be empty
};

// Source of the USB tty devices attached to the computer. The real source asks libudev; tests
// hand in fixed lists.
class CUsbPortSource
{
public:
    virtual ~CUsbPortSource() = default;
    // Fills devices with every USB tty device present; false when the listing itself failed.
    virtual bool ListTtyDevices(std::vector<UsbTtyDevice>& devices) = 0;
};

// The devices whose vendor and product ids equal the given ones (hexadecimal text matched without
// regard to case), each device node once, ordered by device path.
std::vector<UsbTtyDevice> SelectModulePorts(std::vector<UsbTtyDevice> devices, uint16_t vendorId, uint16_t productId);
