#pragma once

#include "usb_port_source.h"

#include <mutex>

// Lists the tty devices whose ancestor is a USB device, through libudev.
class CUdevPortSource : public CUsbPortSource
{
public:
    bool ListTtyDevices(std::vector<UsbTtyDevice>& devices) override;

    // libudev keeps process-wide state (its hash keys among it) without a lock of its own: every
    // call into it in this program holds this mutex, whichever thread makes it.
    static std::mutex& LibudevMutex();
};
