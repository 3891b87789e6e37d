/*
 * Picks out of a tty listing the devices with one vendor and product id. Ids are parsed to numbers
 * before they are compared, so "1D6B" equals "1d6b"; text that is no valid id matches nothing.
 */
#include "usb_port_source.h"

#include <algorithm>
#include <cctype>

namespace {

// Parses a USB id written as one to four hexadecimal digits of either case; false otherwise.
bool ParseUsbId(const std::string& text, uint16_t& id)
{
    if (text.empty() || text.size() > 4)
        return false;
    unsigned value = 0;
    for (const char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
        // For "1d6b" value runs 1, 29, 470, 7531, which is 0x1d6b. Four digits at most keep it
        // within 16 bits.
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        value = value * 16 + unsigned(digit);
    }
    id = uint16_t(value);
    return true;
}

bool IsModule(const UsbTtyDevice& device, uint16_t vendorId, uint16_t productId)
{
    uint16_t vendor = 0;
    uint16_t product = 0;
    return ParseUsbId(device.vendorId, vendor) && ParseUsbId(device.productId, product) && vendor == vendorId &&
           product == productId;
}

} // namespace

std::vector<UsbTtyDevice> SelectModulePorts(std::vector<UsbTtyDevice> devices, uint16_t vendorId, uint16_t productId)
{
    std::erase_if(devices,
                  [&](const UsbTtyDevice& d) { return d.devNode.empty() || !IsModule(d, vendorId, productId); });
    // Sorting comes before the duplicate check, so of several entries with one device node the
    // entry with the lowest sysPath is kept.
    std::stable_sort(devices.begin(), devices.end(),
                     [](const UsbTtyDevice& a, const UsbTtyDevice& b) { return a.sysPath < b.sysPath; });
    std::vector<UsbTtyDevice> unique;
    for (auto& device : devices) {
        const bool seen = std::any_of(unique.begin(), unique.end(),
                                      [&](const UsbTtyDevice& u) { return u.devNode == device.devNode; });
        if (!seen)
            unique.push_back(std::move(device));
    }
    return unique;
}
