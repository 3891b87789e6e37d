// Ports the user may not open (no udev rule yet): the serial port keeps the errno of the failed
// open and discovery lists the port as denied, with a status text that names it.
//
// Root opens any device node whatever its mode, so when started as root the program drops to
// the unprivileged user "nobody" before any test runs.
#include "cmd_engine.h"
#include "discovery_scan.h"
#include "fixed_port_source.h"
#include "linux_serial_if.h"
#include "pty_pair.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <grp.h>
#include <memory>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

// A simulated module port (a pseudo-terminal published in QLIX_VIRTUAL_PORT_DIR) whose mode
// the test sets.
class VirtualPort
{
public:
    VirtualPort()
    {
        mLink = mDir.path().toStdString() + "/10000001";
        mValid = mDir.isValid() && symlink(mPty.SlavePath().c_str(), mLink.c_str()) == 0;
        setenv("QLIX_VIRTUAL_PORT_DIR", mDir.path().toLocal8Bit().constData(), 1);
    }
    ~VirtualPort() { unsetenv("QLIX_VIRTUAL_PORT_DIR"); }

    bool Valid() const { return mValid; }
    const std::string& Path() const { return mLink; }
    bool SetMode(mode_t mode) { return chmod(mPty.SlavePath().c_str(), mode) == 0; }

private:
    PtyPair mPty;
    QTemporaryDir mDir;
    std::string mLink;
    bool mValid = false;
};

std::unique_ptr<CLinuxSerialIF> MakeSerial()
{
    return std::make_unique<CLinuxSerialIF>(std::make_unique<FixedPortSource>(std::vector<UsbTtyDevice>{}));
}

TEST(PortAccess, OpenRecordsPermissionDeniedUntilTheModeAllowsIt)
{
    VirtualPort port;
    ASSERT_TRUE(port.Valid());
    ASSERT_TRUE(port.SetMode(0));
    auto serial = MakeSerial();
    serial->Enumerate();
    ASSERT_EQ(serial->GetPortCount(), 1);
    EXPECT_FALSE(serial->Open(0));
    EXPECT_EQ(serial->GetLastOpenError(), EACCES);
    EXPECT_EQ(serial->GetPortPath(0), port.Path());

    ASSERT_TRUE(port.SetMode(0600));
    EXPECT_TRUE(serial->Open(0));
    EXPECT_EQ(serial->GetLastOpenError(), 0);
    serial->Close();
}

struct DeniedCase {
    const char* name;
    bool lockedByOther; // another program holds the port: busy, not denied
    bool expectDenied;
};

class ScanAccess : public testing::TestWithParam<DeniedCase>
{
};

TEST_P(ScanAccess, OnlyPermissionFailuresAreReportedAsDeniedAndHeldPortsAsBusy)
{
    VirtualPort port;
    ASSERT_TRUE(port.Valid());
    std::unique_ptr<CLinuxSerialIF> holder;
    if (GetParam().lockedByOther) {
        holder = OpenSerialAt(port.Path());
        ASSERT_TRUE(holder);
    } else {
        ASSERT_TRUE(port.SetMode(0));
    }
    auto* serial = MakeSerial().release(); // owned by the engine
    CCmdEngine engine(serial, nullptr, nullptr, 0);
    CDiscoveryScan scan(&engine);
    scan.Enumerate();
    const CDiscoveryScan::Result result = scan.ScanPorts();

    EXPECT_TRUE(result.deviceNameList.isEmpty());
    EXPECT_FALSE(serial->IsOpen());
    // A port held by another program is listed as busy (its module could not be asked).
    EXPECT_EQ(result.busyIndexList, GetParam().lockedByOther ? QIntList{0} : QIntList{});
    if (!GetParam().expectDenied) {
        EXPECT_TRUE(result.deniedPortList.isEmpty());
        EXPECT_EQ(result.statusMessage, "No YLO Qlix devices found.");
        return;
    }
    EXPECT_EQ(result.deniedPortList, QStringList{QString::fromStdString(port.Path())});
    EXPECT_TRUE(result.statusMessage.startsWith("No YLO Qlix devices found. Access to "));
    EXPECT_TRUE(result.statusMessage.contains(QString::fromStdString(port.Path())));
    EXPECT_TRUE(result.statusMessage.contains("60-qlix-setup.rules"));
    EXPECT_EQ(result.statusMessage,
              "No YLO Qlix devices found. " + CDiscoveryScan::AccessDeniedText(result.deniedPortList));
}

INSTANTIATE_TEST_SUITE_P(Cases, ScanAccess,
                         testing::Values(DeniedCase{"ModeZero", false, true}, DeniedCase{"HeldByOther", true, false}),
                         [](const testing::TestParamInfo<DeniedCase>& info) { return std::string(info.param.name); });

TEST(PortAccess, DeniedTextNamesEveryPortAndIsEmptyWithoutPorts)
{
    EXPECT_TRUE(CDiscoveryScan::AccessDeniedText({}).isEmpty());
    const QString text = CDiscoveryScan::AccessDeniedText({"/dev/ttyACM0", "/dev/ttyACM1"});
    EXPECT_TRUE(text.contains("/dev/ttyACM0, /dev/ttyACM1")) << qPrintable(text);
}

// Leaves root for "nobody"; the process stays dumpable so that LeakSanitizer can still inspect it.
bool DropRoot()
{
    if (geteuid() != 0)
        return true;
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
        return false;
    prctl(PR_SET_DUMPABLE, 1);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (!DropRoot()) {
        std::fprintf(stderr, "cannot leave root: permission tests skipped\n");
        return 0;
    }
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
