/*
 * Gives tests an opened serial port without searching the machine, by handing the port a fixed
 * list with one module record to enumerate.
 */
#include "fixed_port_source.h"

#include "linux_serial_if.h"

#include <cstdio>

namespace {

// Four lower-case digits with leading zeros, so 0x1A becomes "001a". Higher bits are masked off.
std::string Hex4(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04x", value & 0xFFFFu);
    return text;
}

} // namespace

UsbTtyDevice ModuleDevice(const std::string& devNode, const std::string& sysPath)
{
    return {sysPath, devNode, Hex4(QLIX_USB_VENDOR_ID), Hex4(QLIX_USB_PRODUCT_ID), "SN0001"};
}

std::unique_ptr<CLinuxSerialIF> OpenSerialAt(const std::string& path)
{
    auto port = std::make_unique<CLinuxSerialIF>(
        std::make_unique<FixedPortSource>(std::vector<UsbTtyDevice>{ModuleDevice(path)}));
    port->Enumerate();
    if (!port->Open(0))
        return nullptr;
    return port;
}
