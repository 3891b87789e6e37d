#include "udev_port_source.h"

#include <libudev.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace {

struct UdevDeleter {
    void operator()(udev* u) const { udev_unref(u); }
    void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
    void operator()(udev_device* d) const { udev_device_unref(d); }
};

template <typename T> using UdevPtr = std::unique_ptr<T, UdevDeleter>;

std::string Text(const char* value)
{
    return value ? value : "";
}

// Every USB device sits below the root hub of its host controller, named usb<bus>.
bool IsBelowUsb(const char* syspath)
{
    return syspath && std::strstr(syspath, "/usb") != nullptr;
}

} // namespace

std::mutex& CUdevPortSource::LibudevMutex()
{
    static std::mutex mutex;
    return mutex;
}

bool CUdevPortSource::ListTtyDevices(std::vector<UsbTtyDevice>& devices)
{
    std::lock_guard<std::mutex> lock(LibudevMutex());
    UdevPtr<udev> context(udev_new());
    if (!context)
        return false;
    UdevPtr<udev_enumerate> enumerate(udev_enumerate_new(context.get()));
    if (!enumerate || udev_enumerate_add_match_subsystem(enumerate.get(), "tty") < 0 ||
        udev_enumerate_scan_devices(enumerate.get()) < 0)
        return false;

    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get()))
    {
        // Only a tty below a USB host controller can have a USB device as its parent: the others
        // (consoles, pseudo-terminals, on-board UARTs) are left out before their records are read.
        const char* syspath = udev_list_entry_get_name(entry);
        if (!IsBelowUsb(syspath))
            continue;
        UdevPtr<udev_device> tty(udev_device_new_from_syspath(context.get(), syspath));
        if (!tty)
            continue;
        // The parent is owned by the child device; it is not unreferenced separately.
        udev_device* usb = udev_device_get_parent_with_subsystem_devtype(tty.get(), "usb", "usb_device");
        const char* node = udev_device_get_devnode(tty.get());
        if (!usb || !node)
            continue;
        devices.push_back({Text(udev_device_get_syspath(tty.get())), node,
                           Text(udev_device_get_sysattr_value(usb, "idVendor")),
                           Text(udev_device_get_sysattr_value(usb, "idProduct")),
                           Text(udev_device_get_sysattr_value(usb, "serial"))});
    }
    return true;
}
