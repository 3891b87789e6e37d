// Which ports CLinuxSerialIF lists, in which order, and the real libudev path on a fake sysfs.
#include "fixed_port_source.h"
#include "linux_serial_if.h"
#include "pty_pair.h"

#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Hex(unsigned v, bool upper)
{
    char text[8];
    std::snprintf(text, sizeof text, upper ? "%04X" : "%04x", v);
    return text;
}

// Collects Qt debug messages while alive.
class DebugMessages
{
public:
    DebugMessages()
    {
        sMessages.clear();
        mPrevious = qInstallMessageHandler(&Handler);
    }
    ~DebugMessages() { qInstallMessageHandler(mPrevious); }
    const std::vector<std::string>& Get() const { return sMessages; }

private:
    static void Handler(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        sMessages.push_back(text.toStdString());
    }
    static inline std::vector<std::string> sMessages;
    QtMessageHandler mPrevious;
};

// A temporary directory of symlinks, as the simulator publishes its ports.
class VirtualPortDir
{
public:
    VirtualPortDir()
    {
        char pattern[] = "/tmp/qlix-vports-XXXXXX";
        mPath = mkdtemp(pattern);
        setenv("QLIX_VIRTUAL_PORT_DIR", mPath.c_str(), 1);
    }
    ~VirtualPortDir()
    {
        unsetenv("QLIX_VIRTUAL_PORT_DIR");
        fs::remove_all(mPath);
    }
    void Link(const std::string& name, const std::string& target) { fs::create_symlink(target, mPath + "/" + name); }
    std::string Path(const std::string& name) const { return mPath + "/" + name; }

private:
    std::string mPath;
};

} // namespace

// Only devices with both ids are listed (hex digits of either case), by device path, each node once.
TEST(SerialEnumeration, ListsModulesByDevicePathThenVirtualPortsByName)
{
    const unsigned vid = QLIX_USB_VENDOR_ID;
    const unsigned pid = QLIX_USB_PRODUCT_ID;
    std::vector<UsbTtyDevice> devices = {
        {"/sys/devices/usb1/1-3/tty/ttyACM3", "/dev/ttyACM3", Hex(vid, true), Hex(pid, true), "B"},
        {"/sys/devices/usb1/1-1/tty/ttyACM9", "/dev/ttyACM9", Hex(vid, false), Hex(pid + 1, false), "other product"},
        {"/sys/devices/usb1/1-2/tty/ttyACM1", "/dev/ttyACM1", Hex(vid, false), Hex(pid, false), "A"},
        {"/sys/devices/usb1/1-4/tty/ttyUSB0", "/dev/ttyUSB0", Hex(vid + 1, false), Hex(pid, false), "other vendor"},
        {"/sys/devices/usb1/1-2/tty/ttyACM1", "/dev/ttyACM1", Hex(vid, false), Hex(pid, false), "A again"},
        {"/sys/devices/usb1/1-5/tty/ttyACM5", "/dev/ttyACM5", "zz" + Hex(vid, false), Hex(pid, false), "bad id"},
    };
    PtyPair ptyA;
    PtyPair ptyB;
    VirtualPortDir dir;
    dir.Link("b-module", ptyB.SlavePath());
    dir.Link("a-module", ptyA.SlavePath());
    dir.Link("B-upper", ptyA.SlavePath()); // 'B' sorts before 'a' in byte order
    dir.Link("not-a-tty", "/dev/null");
    dir.Link("dangling", "/nonexistent/tty");
    std::ofstream(dir.Path("plain-file")) << "x";

    CLinuxSerialIF port(std::make_unique<FixedPortSource>(devices));
    port.Enumerate();
    const std::vector<std::string> expected = {"/dev/ttyACM1", "/dev/ttyACM3", dir.Path("B-upper"),
                                               dir.Path("a-module"), dir.Path("b-module")};
    ASSERT_EQ(port.GetPortCount(), int(expected.size()));
    for (int i = 0; i < port.GetPortCount(); ++i)
        EXPECT_EQ(port.GetPortPath(i), expected[size_t(i)]) << i;
    EXPECT_FALSE(port.EnumerationFailed());
    EXPECT_EQ(port.GetPortNumber(0), 1);
    EXPECT_EQ(port.GetPortNumber(1), 3);
    const std::string ptyName = ptyB.SlavePath().substr(ptyB.SlavePath().rfind('/') + 1);
    EXPECT_EQ(port.GetPortNumber(4), std::stoi(ptyName)); // /dev/pts/N -> N

    EXPECT_TRUE(port.Open(3)); // a virtual port opens like any other
    port.Close();
    port.Enumerate();
    EXPECT_EQ(port.GetPortCount(), int(expected.size())); // rebuilt, not appended
}

// Simulated ports are used only when the folder and the tty are this user's own: a folder or a tty
// another user owns or can write is left out with a warning naming it, the rest stays listed.
TEST(SerialEnumeration, VirtualPortsOfOtherUsersAreIgnoredWithAWarning)
{
    const bool root = geteuid() == 0; // only root can hand a file to another user
    struct Case {
        const char* what;
        mode_t folderMode;
        bool foreignFolder;
        bool foreignTty;
        mode_t ttyExtraMode;
        bool listed;
        const char* warning;
    };
    const Case cases[] = {
        {"own folder and tty", 0700, false, false, 0, true, nullptr},
        {"group-readable folder", 0750, false, false, 0, true, nullptr},
        {"folder anyone can write", 0777, false, false, 0, false, "writable by other users"},
        {"sticky folder anyone can write", 01777, false, false, 0, false, "writable by other users"},
        {"folder its group can write", 0770, false, false, 0, false, "writable by its group"},
        {"folder of another user", 0700, true, false, 0, false, "owned by another user"},
        {"tty of another user", 0700, false, true, 0, false, "owned by another user"},
        {"tty anyone can write", 0700, false, false, S_IWOTH, false, "writable by other users"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if ((c.foreignFolder || c.foreignTty) && !root)
            continue;
        PtyPair pty;
        VirtualPortDir dir;
        dir.Link("module", pty.SlavePath());
        const std::string folder = dir.Path("module").substr(0, dir.Path("module").rfind('/'));
        ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
        if (c.foreignFolder) {
            ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
        }
        if (c.foreignTty) {
            ASSERT_EQ(chown(pty.SlavePath().c_str(), 65534, 65534), 0);
        }
        struct stat tty {
        };
        ASSERT_EQ(stat(pty.SlavePath().c_str(), &tty), 0);
        ASSERT_EQ(chmod(pty.SlavePath().c_str(), (tty.st_mode & 07777) | c.ttyExtraMode), 0);

        DebugMessages messages;
        CLinuxSerialIF port(std::make_unique<FixedPortSource>(std::vector<UsbTtyDevice>{}));
        port.Enumerate();
        ASSERT_EQ(port.GetPortCount(), c.listed ? 1 : 0);
        if (c.listed) {
            EXPECT_EQ(port.GetPortPath(0), dir.Path("module"));
            EXPECT_TRUE(messages.Get().empty());
            continue;
        }
        const std::string named = c.foreignTty || c.ttyExtraMode ? dir.Path("module") : folder;
        ASSERT_EQ(messages.Get().size(), 1u);
        EXPECT_NE(messages.Get()[0].find(named + ": "), std::string::npos) << messages.Get()[0];
        EXPECT_NE(messages.Get()[0].find(c.warning), std::string::npos) << messages.Get()[0];
        port.Enumerate();
        EXPECT_EQ(messages.Get().size(), 1u); // warned once, not on every scan
    }
}

TEST(SerialEnumeration, OutOfRangeIndexesAreRefusedWithTheirMessages)
{
    CLinuxSerialIF port(std::make_unique<FixedPortSource>(
        std::vector<UsbTtyDevice>{ModuleDevice("/dev/ttyACM0", "/a"), ModuleDevice("/dev/modem", "/b")}));
    port.Enumerate();
    ASSERT_EQ(port.GetPortCount(), 2);
    DebugMessages debug;
    EXPECT_FALSE(port.Open(2));
    EXPECT_FALSE(port.Open(-1));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.GetPortNumber(1), -1); // no trailing digits
    EXPECT_EQ(port.GetPortNumber(2), -1);
    EXPECT_EQ(debug.Get(),
              (std::vector<std::string>{"Opened serial port 2 only 2 ports available",
                                        "Opened serial port -1 only 2 ports available",
                                        "Error geting serial port number", "Error geting serial port number"}));
}

// An unplugged device: Open fails without a message.
TEST(SerialEnumeration, OpenOfAVanishedDeviceFailsQuietly)
{
    CLinuxSerialIF port(
        std::make_unique<FixedPortSource>(std::vector<UsbTtyDevice>{ModuleDevice("/dev/nonexistent-tty7")}));
    port.Enumerate();
    DebugMessages debug;
    EXPECT_FALSE(port.Open(0));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_TRUE(debug.Get().empty());
}

// No numbered-port fallback: a failed USB listing lists no USB port, simulated ports still.
TEST(SerialEnumeration, FailedListingKeepsOnlyVirtualPorts)
{
    PtyPair pty;
    VirtualPortDir dir;
    dir.Link("sim1", pty.SlavePath());
    CLinuxSerialIF port(
        std::make_unique<FixedPortSource>(std::vector<UsbTtyDevice>{ModuleDevice("/dev/ttyACM0")}, false));
    port.Enumerate();
    EXPECT_TRUE(port.EnumerationFailed());
    ASSERT_EQ(port.GetPortCount(), 1);
    EXPECT_EQ(port.GetPortPath(0), dir.Path("sim1"));
}

namespace {

void WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// Builds a USB device with one cdc_acm interface and a tty child under /sys (a tmpfs here).
void FakeUsbTty(const std::string& usbName, const std::string& vid, const std::string& pid, const std::string& tty,
                int minor)
{
    const fs::path usb = "/sys/devices/pci0000:00/0000:00:14.0/usb1/" + usbName;
    WriteFile(usb / "uevent", "DEVTYPE=usb_device\nDRIVER=usb\n");
    WriteFile(usb / "idVendor", vid + "\n");
    WriteFile(usb / "idProduct", pid + "\n");
    WriteFile(usb / "serial", "SIM" + usbName + "\n");
    fs::create_symlink("/sys/bus/usb", usb / "subsystem");
    const fs::path intf = usb / (usbName + ":1.0");
    WriteFile(intf / "uevent", "DEVTYPE=usb_interface\nDRIVER=cdc_acm\n");
    fs::create_symlink("/sys/bus/usb", intf / "subsystem");
    fs::create_directories("/sys/bus/usb/drivers/cdc_acm");
    fs::create_symlink("/sys/bus/usb/drivers/cdc_acm", intf / "driver");
    const fs::path ttyDir = intf / "tty" / tty;
    WriteFile(ttyDir / "uevent", "MAJOR=166\nMINOR=" + std::to_string(minor) + "\nDEVNAME=" + tty + "\n");
    WriteFile(ttyDir / "dev", "166:" + std::to_string(minor) + "\n");
    fs::create_directories("/sys/class/tty");
    fs::create_symlink("/sys/class/tty", ttyDir / "subsystem");
    fs::create_symlink(ttyDir, "/sys/class/tty/" + tty);
}

#define CHILD_CHECK(cond)                                                                                              \
    do {                                                                                                               \
        if (!(cond)) {                                                                                                 \
            std::fprintf(stderr, "fake sysfs check failed: %s\n", #cond);                                              \
            _exit(1);                                                                                                  \
        }                                                                                                              \
    } while (0)

constexpr int kSkipExit = 77;

// Runs in a child process: private mount namespace, tmpfs over /sys and /dev, a fake USB module
// whose tty node is the pty slave. Exit 0 passes, kSkipExit means not permitted here.
// The slave node is bound onto the staging file first, since /dev is then covered by a tmpfs.
[[noreturn]] void EnumerateOnFakeSysfs(const PtyPair& pty, const char* staging)
{
    const bool isolated =
        unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        mount(pty.SlavePath().c_str(), staging, nullptr, MS_BIND, nullptr) == 0 &&
        mount("sysfs-fake", "/sys", "tmpfs", 0, nullptr) == 0 && mount("dev-fake", "/dev", "tmpfs", 0, nullptr) == 0;
    if (!isolated)
        _exit(kSkipExit);
    unsetenv("QLIX_VIRTUAL_PORT_DIR");
    const unsigned vid = QLIX_USB_VENDOR_ID;
    const unsigned pid = QLIX_USB_PRODUCT_ID;
    FakeUsbTty("1-2", Hex(vid, true), Hex(pid, false), "ttyACM7", 7);      // the module, upper-case vendor
    FakeUsbTty("1-1", Hex(vid, false), Hex(pid + 1, false), "ttyACM4", 4); // same vendor, other product
    std::ofstream("/dev/ttyACM7").close();
    CHILD_CHECK(mount(staging, "/dev/ttyACM7", nullptr, MS_BIND, nullptr) == 0);

    // libudev refuses device paths not backed by sysfs unless told not to verify that.
    setenv("SYSTEMD_DEVICE_VERIFY_SYSFS", "0", 1);
    CLinuxSerialIF port; // the real libudev source
    port.Enumerate();
    CHILD_CHECK(!port.EnumerationFailed());
    CHILD_CHECK(port.GetPortCount() == 1);
    CHILD_CHECK(port.GetPortPath(0) == "/dev/ttyACM7");
    CHILD_CHECK(port.GetPortNumber(0) == 7);
    CHILD_CHECK(port.Open(0));
    int written = 0;
    CHILD_CHECK(port.Write(reinterpret_cast<const unsigned char*>("PING"), 4, &written));
    port.Close();
    CHILD_CHECK(const_cast<PtyPair&>(pty).ReadMaster(4, 1000) == (std::vector<uint8_t>{'P', 'I', 'N', 'G'}));
    _exit(0);
}

} // namespace

TEST(SerialEnumeration, RealUdevListingOnFakeSysfs)
{
    PtyPair pty;
    char staging[] = "/tmp/qlix-fake-node-XXXXXX";
    const int stagingFd = mkstemp(staging);
    ASSERT_GE(stagingFd, 0);
    close(stagingFd);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        EnumerateOnFakeSysfs(pty, staging);
    int status = 0;
    const pid_t waited = waitpid(child, &status, 0);
    unlink(staging); // the child's mounts ended with its namespace
    ASSERT_EQ(waited, child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kSkipExit)
        GTEST_SKIP() << "a private mount namespace with tmpfs over /sys is not permitted here (needs root / "
                        "CAP_SYS_ADMIN); the libudev listing is not exercised";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
