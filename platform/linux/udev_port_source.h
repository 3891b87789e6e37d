#pragma once

#include "usb_port_source.h"

// Lists the tty devices whose ancestor is a USB device, through libudev.
class CUdevPortSource : public CUsbPortSource
{
public:
    bool ListTtyDevices(std::vector<UsbTtyDevice>& devices) override;
};
