// The Linux platform shell: fixed texts, the serial port factory, and device arrival and removal
// from the simulated-port folder and from the udev monitor.
#include "linux_if.h"
#include "serial_if.h"
#include "udev_monitor.h"
#include "virtual_port_watcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

// Checks the values a LinuxIF returns, the ports it creates and the signals it emits, then the
// udev monitor on its own. Device events are provoked for real, by adding and removing links in a
// temporary folder or by writing to a tty's uevent file, and QSignalSpy objects count what
// arrives. The spies must be attached before the event is provoked, and waiting on them runs the
// event loop that delivers it. Tests that depend on a netlink source or on write access skip
// themselves where the machine lacks it.
constexpr int kSignalWaitMs = 5000;

TEST(LinuxShell, FixedTexts)
{
    LinuxIF shell;
    EXPECT_EQ(shell.GetWindowStyleSheet(), "font: 12px \"Arial\";");
    EXPECT_EQ(shell.GetAppStyleSheet(), "QComboBox{ margin: 3px; padding-left: 5px; } QSpinBox{ margin: 2px; "
                                        "padding-left: 5px; } QPushButton { max-height: 20px;}");
    EXPECT_EQ(shell.GetPageStyleSheet(), shell.GetWindowStyleSheet());
    // Adjacent string literals are joined at compile time, so QLIX_EXPECTED_VERSION must expand to
    // a quoted string.
    EXPECT_EQ(shell.GetVersionString(), "v" QLIX_EXPECTED_VERSION);
}

TEST(LinuxShell, ManufacturingModeFollowsTheOperatingMode)
{
    LinuxIF shell;
    const struct {
        int mode;
        bool manufacturing;
    } cases[] = {{0, false}, {1, true}, {2, true}};
    for (const auto& c : cases) {
        // The same shell is asked each time, so the answer must follow the global's current value
        // rather than one read at construction.
        gOperatingMode = c.mode;
        EXPECT_EQ(shell.IsManufacturingMode(), c.manufacturing) << c.mode;
    }
    // The global outlives this test, so it goes back to 0 for the tests that follow.
    gOperatingMode = 0;
}

TEST(LinuxShell, SerialPortFactoryMakesAClosedEmptyPort)
{
    LinuxIF shell;
    // The factory returns a raw pointer that the caller owns.
    std::unique_ptr<CSerialIF> port(shell.CreateSerialIF());
    ASSERT_NE(port, nullptr);
    EXPECT_FALSE(port->IsOpen());
    EXPECT_EQ(port->GetPortCount(), 0);
    // The first port is still alive here, so a different address proves that a second object was
    // made.
    std::unique_ptr<CSerialIF> second(shell.CreateSerialIF());
    EXPECT_NE(second.get(), port.get());
}

TEST(LinuxShell, CurrentDirectoryIsTheProcesssWorkingDirectory)
{
    QTemporaryDir dir;
    // The working directory belongs to the whole process; it is restored below, before dir's
    // destructor removes the folder.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    LinuxIF shell;
    // Canonical paths are compared because the temporary path may itself contain symbolic links.
    EXPECT_EQ(QDir(shell.GetCurrentDir()).canonicalPath(), QDir(dir.path()).canonicalPath());
    QDir::setCurrent(before);
}

TEST(LinuxShell, EngineRequestsBecomeSignals)
{
    LinuxIF shell;
    QSignalSpy changed(&shell, &CAppIF::ChangeModuleTypeSignal);
    QSignalSpy connected(&shell, &CAppIF::NewConnectionSignal);
    shell.EmitChangeModuleType();
    shell.EmitNewConnection();
    shell.EmitNewConnection();
    // No event loop runs here; the spies are called directly during each emit, so the counts are
    // already final.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(connected.count(), 2);
}

TEST(LinuxShell, SimulatedPortFolderEntriesAreArrivalsAndRemovals)
{
    QTemporaryDir dir;
    // This entry exists before the shell does and must not raise an arrival later; the final count
    // of 2 covers only the two links added below.
    QFile::link("/dev/null", dir.filePath("existing"));
    // The variable is needed only while the constructor runs. Clearing it straight afterwards
    // keeps the folder from leaking into later tests.
    qputenv("QLIX_VIRTUAL_PORT_DIR", dir.path().toLocal8Bit());
    LinuxIF shell;
    qunsetenv("QLIX_VIRTUAL_PORT_DIR");
    ASSERT_TRUE(shell.GetVirtualPortWatcher()->IsWatching());
    QSignalSpy added(&shell, &CAppIF::DeviceAddedSignal);
    QSignalSpy removed(&shell, &CAppIF::DeviceRemovedSignal);

    ASSERT_TRUE(QFile::link("/dev/null", dir.filePath("10000001")));
    // wait() returns at the next emission, so each change is awaited before the next one is made.
    ASSERT_TRUE(added.wait(kSignalWaitMs));
    EXPECT_EQ(removed.count(), 0);

    // A link whose target is gone is still an entry until it is removed.
    ASSERT_TRUE(QFile::link("/nonexistent/pts/9", dir.filePath("10000002")));
    ASSERT_TRUE(added.wait(kSignalWaitMs));

    ASSERT_TRUE(QFile::remove(dir.filePath("10000001")));
    ASSERT_TRUE(removed.wait(kSignalWaitMs));
    // Still 2: the removal raised no further arrival.
    EXPECT_EQ(added.count(), 2);
}

TEST(LinuxShell, MissingSimulatedPortFolderIsNotWatched)
{
    qputenv("QLIX_VIRTUAL_PORT_DIR", "/nonexistent/qlix-ports");
    LinuxIF shell;
    qunsetenv("QLIX_VIRTUAL_PORT_DIR");
    EXPECT_FALSE(shell.GetVirtualPortWatcher()->IsWatching());
    // An empty path, as opposed to a missing folder, must also leave the watcher idle.
    CVirtualPortWatcher unset{QString()};
    EXPECT_FALSE(unset.IsWatching());
}

TEST(UdevMonitor, SourceFollowsWhetherUdevdRuns)
{
    LinuxIF shell;
    const QString expected = CUdevMonitor::UdevdRunning() ? "udev" : "kernel";
    // An empty source means that the monitor has no socket, so there is nothing to compare.
    if (shell.GetUdevMonitor()->Source().isEmpty())
        GTEST_SKIP() << "no netlink uevent socket here";
    EXPECT_EQ(shell.GetUdevMonitor()->Source(), expected);
}

// Writes action to a tty's uevent file, which makes the kernel announce a synthetic event.
bool SynthesiseUevent(const char* sysName, const char* action, std::string& error)
{
    const std::string path = std::string("/sys/class/tty/") + sysName + "/uevent";
    // Opening sysfs files for writing normally needs root; the error text becomes the caller's
    // skip message.
    const int fd = ::open(path.c_str(), O_WRONLY);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    const ssize_t n = ::write(fd, action, std::strlen(action));
    if (n < 0)
        error = path + ": " + std::strerror(errno);
    ::close(fd);
    // A short write counts as failure too, although error is then left unset.
    return n == ssize_t(std::strlen(action));
}

TEST(UdevMonitor, KernelSourceDeliversASyntheticTtyEvent)
{
    CUdevMonitor monitor(QStringLiteral("kernel"));
    // The monitor was asked for the kernel source by name; any other answer means it could not be
    // had.
    if (monitor.Source() != "kernel")
        GTEST_SKIP() << "kernel uevent source not available";
    QSignalSpy events(&monitor, &CUdevMonitor::UeventReceived);
    QSignalSpy added(&monitor, &CUdevMonitor::DeviceAdded);
    std::string error;
    if (!SynthesiseUevent("ttyS0", "change", error))
        GTEST_SKIP() << "cannot synthesise a uevent: " << error;

    bool seen = false;
    // At most 5000 / 100 = 50 rounds. Unrelated uevents may arrive as well, so each round searches
    // everything received so far instead of trusting the first signal.
    for (int waited = 0; !seen && waited < kSignalWaitMs; waited += 100) {
        events.wait(100);
        for (const auto& args : events)
            seen = seen || (args.at(0).toString() == "change" && args.at(1).toString() == "ttyS0");
    }
    EXPECT_TRUE(seen) << "no change event for ttyS0 within " << kSignalWaitMs << " ms";
    EXPECT_EQ(added.count(), 0); // a change is neither an arrival nor a removal
}

} // namespace

int main(int argc, char** argv)
{
    // The application object must exist before the tests run, because QSignalSpy::wait and the
    // watchers depend on its event dispatcher.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
