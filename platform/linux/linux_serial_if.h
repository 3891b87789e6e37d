#pragma once

#include "serial_if.h"
#include "usb_port_source.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// CSerialIF on Linux: termios in raw mode, 38400 baud 8N1, no flow control, exclusive access.
//
// Enumerate lists the USB tty devices with the modules' vendor and product ids (ordered by device
// path), then the entries of QLIX_VIRTUAL_PORT_DIR that resolve to ttys (byte order of names).
// There is no numbered-port fallback: when the USB listing fails, no USB port is listed (the
// simulated ports still are) and GetPortCount is the length of the list. Probing every numbered
// tty node would greet unrelated serial devices, and without sysfs the node names say nothing
// about what is attached.
class CLinuxSerialIF : public CSerialIF
{
public:
    CLinuxSerialIF(); // lists USB ports through libudev
    explicit CLinuxSerialIF(std::unique_ptr<CUsbPortSource> usbSource);
    ~CLinuxSerialIF() override;

    void Enumerate() override;
    bool Open(int index) override;
    void Close() override;
    bool IsOpen() override;
    int GetPortCount() override;
    int GetPortNumber(int index) override;
    int Read(unsigned char* buffer, int count) override;
    int ReadAvailable(unsigned char* buffer, int count, int waitMs) override;
    bool Write(const unsigned char* buffer, int count, int* written) override;
    void PurgeInput() override;

    // The path Open uses for the listed port at index; empty when out of range.
    std::string GetPortPath(int index) const override;
    // USB ports: the device's USB serial number (what its /dev/qlix-<serial> link is named after).
    // Simulated ports: the entry name up to an optional "#" suffix (DIR/<serial>#2 is a second
    // module reporting the same serial number).
    std::string GetPortSerial(int index) const override;
    // True when the last Enumerate could not obtain the USB device list.
    bool EnumerationFailed() const { return mEnumerationFailed.load(); }
    // errno of the last failed Open (EACCES when the tty exists but the user may not open it, as
    // before the udev rule is installed); 0 after a successful Open.
    int GetLastOpenError() override { return mLastOpenError; }
    bool IsPortInUse(int index) override;

private:
    struct Port {
        std::string path;
        std::string ttyName;
        std::string serial; // the serial number the port is named after, may be empty
    };

    void CloseFd(bool drainOutput);
    bool PortAt(int index, Port* port) const;

    std::unique_ptr<CUsbPortSource> mUsbSource;
    // The list is replaced by Enumerate (a discovery thread) while other threads may ask for its
    // length or paths: every access holds the lock.
    mutable std::mutex mPortsMutex;
    std::vector<Port> mPorts;
    std::atomic<bool> mEnumerationFailed{false};
    int mFd = -1;
    bool mSetExclusive = false; // this object set the tty's exclusive flag of mFd
    int mLastOpenError = 0;
};
