#pragma once

#include "simulator.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct _UMockdevTestbed;
struct _GMainContext;
struct _GMainLoop;
struct _UMockdevIoctlBase;

// Where one simulated module is attached: a USB device on a hub port with a CDC ACM interface
// whose tty the module answers on.
struct UsbModulePlace {
    std::string spec;         // module SPEC for the simulator (tools/sim/README.md); names the serial
    std::string ttyName;      // tty of the first plug, e.g. "ttyACM0"
    std::string busPort;      // USB device name, e.g. "1-2"; the device paths sort by it
    int interfaceNumber = 0;  // bInterfaceNumber of the tty's interface
    std::string vendorId;     // idVendor; empty: the build's
    std::string productId;    // idProduct; empty: the build's
    bool hasUsbSerial = true; // whether the USB device has a `serial` attribute at all
    std::string usbSerial;    // its text; empty with hasUsbSerial: the module's serial number
};

// A umockdev testbed of USB serial devices for programs that run under umockdev's preload library
// (ctest starts the test program through umockdev-wrapper; children inherit the preload and the
// testbed). Modules are served by the simulator's module logic on a thread of their own, each on
// the pseudo-terminal that umockdev puts behind the emulated tty; other devices can be added that
// nobody answers on.
//
// umockdev answers ioctls it does not know on an emulated tty with ENOTTY. The serial port's
// exclusive-use calls and its output-queue query are real tty ioctls, so each tty gets a handler
// that runs exactly those on the pseudo-terminal in the calling process (ForwardedIoctls).
//
// A module that goes away (unplug command, reboot, pull-out fault) loses its USB device: "remove"
// uevents, the device gone from sysfs and /dev, and its pseudo-terminal hung up as a pulled cable
// hangs up the tty. It comes back on the same USB port under a tty name it has not had before, as
// when the old tty is still held open, with "add" uevents.
class UsbBench : private SimPortHost
{
public:
    UsbBench();
    ~UsbBench() override;
    UsbBench(const UsbBench&) = delete;
    UsbBench& operator=(const UsbBench&) = delete;

    // Whether this process runs under umockdev's preload library (the tests need it).
    static bool InMockEnvironment();
    static std::vector<unsigned long> ForwardedIoctls();

    void AddModule(const UsbModulePlace& place);
    // A USB device with a tty that is not a module (another vendor or product).
    void AddOtherUsbTty(const std::string& busPort, const std::string& vendorId, const std::string& productId,
                        const std::string& ttyName);
    // A tty without a USB parent (a built-in serial port).
    void AddPlainTty(const std::string& ttyName);

    // Plugs every module in and starts serving them; false with Error() set on failure.
    bool Start();
    void Stop();
    const std::string& Error() const { return mError; }

    // A simulator control command (tools/sim/README.md); the reply line.
    std::string Command(const std::string& line);
    bool Unplug(const std::string& serial) { return Command("unplug " + serial).rfind("OK", 0) == 0; }
    bool Plug(const std::string& serial) { return Command("plug " + serial).rfind("OK", 0) == 0; }

    // The module's tty name while it is plugged in, "" while it is away.
    std::string TtyName(const std::string& serial) const;
    // How many times the module has been plugged in.
    int PlugCount(const std::string& serial) const;
    // Waits until the module is plugged in for the count-th time.
    bool WaitPlugCount(const std::string& serial, int count, int timeoutMs) const;
    std::string TranscriptPath() const { return mWorkDir + "/transcript.jsonl"; }

private:
    struct Module {
        UsbModulePlace place;
        std::string serial;
        std::string ttyName; // current, "" while away
        std::string usbPath; // sysfs path of the USB device while plugged
        std::string devNode;
        int master = -1;
        int plugs = 0;
    };

    int Plug(const ModuleSpec& spec, std::string* path, std::string* error) override;
    void Unplug(const ModuleSpec& spec) override;
    // Adds a USB device with one interface and its tty; the tty's sysfs path.
    bool AddUsbDevice(const std::string& busPort, const std::string& attributes, int interfaceNumber,
                      const std::string& ttyName, std::string* error);
    bool AttachIoctlHandler(const std::string& devNode, std::string* error);
    std::string NextTtyName();
    void RemoveDanglingLinks();
    // Runs work on the thread that serves the ioctl handlers and waits for it.
    void OnIoctlThread(const std::function<void()>& work);
    Module* Find(const std::string& serial);
    const Module* Find(const std::string& serial) const;

    _UMockdevTestbed* mTestbed = nullptr;
    _GMainContext* mIoctlContext = nullptr;
    _GMainLoop* mIoctlLoop = nullptr;
    std::thread mIoctlThread;
    std::map<std::string, _UMockdevIoctlBase*> mHandlers; // by device node
    mutable std::mutex mMutex;                            // guards the testbed and the modules
    std::vector<Module> mModules;
    std::vector<std::string> mUsedTtyNames;
    std::unique_ptr<Simulator> mSimulator;
    std::thread mSimThread;
    std::string mWorkDir;
    std::string mControlPath;
    std::string mError;
};
