// The window through the real Linux platform layer: modules on emulated USB serial devices, the
// device monitor's uevents, and a firmware update whose reboot brings the module back on another tty.
#include "main_window.h"
#include "modal_responder.h"
#include "short_update_timing.h"
#include "usb_bench.h"
#include "window_driver.h"
#include "ylos_image.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

// The names follow the list order the tests expect, which goes by USB port: kFirst is attached
// second and has the higher tty number, yet its port 1-2 comes before 1-4.
const char kFirst[] = "10000001";  // on USB port 1-2
const char kSecond[] = "12345678"; // on USB port 1-4
// Starts with a comma because it is appended straight after the serial number in a module's spec.
const std::string kQuick = ",verifyms=300,commitms=1200,rebootms=1500";

// The mask keeps the text at four digits when a caller passes an id plus one: 0xffff + 1 gives
// "0000", not "10000".
std::string Hex(unsigned id)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04x", id & 0xffff);
    return text;
}

UsbModulePlace Place(const std::string& spec, const char* tty, const char* busPort)
{
    UsbModulePlace place;
    place.spec = spec;
    place.ttyName = tty;
    place.busPort = busPort;
    return place;
}

} // namespace

// One bench and one window serve the whole suite, so each test starts from what the earlier ones
// left behind: after the removal test kSecond is on another tty, and after the update test kFirst
// runs 3.0.0. A new test should read tty names and plug counts first rather than assume the values
// set up here.
class UsbWindow : public ::testing::Test
{
protected:
    // The bench starts before the window is created, so the devices are already present when the
    // window appears. A failed ASSERT only leaves this function; SetUp then finds no visible
    // window and skips.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(UsbBench::InMockEnvironment()) << "run under umockdev-wrapper";
        unsetenv("QLIX_VIRTUAL_PORT_DIR");
        bench = new UsbBench;
        bench->AddModule(Place(std::string("type=DRAVENIK,serial=") + kSecond + kQuick, "ttyACM0", "1-4"));
        bench->AddModule(Place(std::string("type=ZORLINK,serial=") + kFirst + kQuick, "ttyACM3", "1-2"));
        // Each of these two shares one id with the modules and differs by one in the other, so
        // matching on the vendor or the product alone would add an entry to the list.
        bench->AddOtherUsbTty("1-1", Hex(QLIX_USB_VENDOR_ID + 1), Hex(QLIX_USB_PRODUCT_ID), "ttyACM1");
        bench->AddOtherUsbTty("1-3", Hex(QLIX_USB_VENDOR_ID), Hex(QLIX_USB_PRODUCT_ID + 1), "ttyACM2");
        bench->AddPlainTty("ttyS0");
        ASSERT_TRUE(bench->Start()) << bench->Error();
        window = new MainWindow;
        ASSERT_TRUE(WindowDriver::WaitShown(*window));
        ASSERT_TRUE(WindowDriver::WaitIdle(*window));
        window->SetUpdateTiming(ShortWindowUpdateTiming());
    }
    static void TearDownTestSuite()
    {
        // The window goes first, while the emulated devices it may have open still exist. Deleting
        // a null pointer does nothing, so this also works after a setup that stopped early.
        delete window;
        window = nullptr;
        delete bench;
        bench = nullptr;
    }
    void SetUp() override
    {
        if (!window || !window->isVisible())
            GTEST_SKIP() << "the window did not start";
    }

    static QStringList Entries()
    {
        QStringList entries;
        for (int i = 0; i < window->GlobalDeviceComboBox()->count(); ++i)
            entries.append(window->GlobalDeviceComboBox()->itemText(i));
        return entries;
    }
    // Matches the end of the entry's text, where the serial number stands, and gives -1 when no
    // entry has it. The removal test polls this for both disappearance and return.
    static int EntryOf(const char* serial)
    {
        const QStringList entries = Entries();
        for (int i = 0; i < entries.size(); ++i)
            if (entries[i].endsWith(serial))
                return i;
        return -1;
    }

    static UsbBench* bench;
    static MainWindow* window;
};

UsbBench* UsbWindow::bench = nullptr;
MainWindow* UsbWindow::window = nullptr;

TEST_F(UsbWindow, ConnectsTheFirstModuleAndListsNoOtherDevice)
{
    const QStringList entries = Entries();
    ASSERT_EQ(entries.size(), 2) << entries.join(" | ").toStdString();
    EXPECT_TRUE(entries[0].endsWith(kFirst)) << entries.join(" | ").toStdString();
    EXPECT_TRUE(entries[1].endsWith(kSecond)) << entries.join(" | ").toStdString();
    EXPECT_EQ(window->LastConnectedSerialNumber(), kFirst);
}

// Removal and addition of a USB device reach the window only through the device monitor's uevents.
TEST_F(UsbWindow, RemovalAndAdditionAreSeenAndRescanned)
{
    ASSERT_GE(EntryOf(kSecond), 0);
    ASSERT_TRUE(bench->Unplug(kSecond));
    EXPECT_TRUE(WindowDriver::WaitFor([] { return EntryOf(kSecond) < 0; }, 20000))
        << Entries().join(" | ").toStdString();
    EXPECT_GE(EntryOf(kFirst), 0);

    ASSERT_TRUE(bench->Plug(kSecond));
    EXPECT_NE(bench->TtyName(kSecond), "ttyACM0");
    EXPECT_TRUE(WindowDriver::WaitFor([] { return EntryOf(kSecond) >= 0; }, 20000))
        << Entries().join(" | ").toStdString();
    EXPECT_TRUE(WindowDriver::WaitIdle(*window));
    // Losing and regaining the other module must not move the connection away from kFirst.
    EXPECT_EQ(window->LastConnectedSerialNumber(), kFirst);
}

TEST_F(UsbWindow, UpdateFindsTheModuleAgainAfterItsReboot)
{
    QTemporaryDir images;
    std::vector<uint8_t> payload(48 * 1024);
    // The fixed seed gives the same payload on every run.
    std::mt19937 random(5);
    for (uint8_t& byte : payload)
        byte = uint8_t(random());
    const QString image = images.filePath("fw-3.0.0.ylos");
    ASSERT_TRUE(WriteYlosImage(image.toStdString(), "3.0.0", payload));
    const int entry = EntryOf(kFirst);
    ASSERT_GE(entry, 0);
    ASSERT_TRUE(WindowDriver::SelectEntry(*window, entry));
    ASSERT_EQ(window->LastConnectedSerialNumber(), kFirst);
    // Taken just before the update, so the checks at the end measure only what the update's own
    // reboot changed.
    const std::string ttyBefore = bench->TtyName(kFirst);
    const int plugsBefore = bench->PlugCount(kFirst);

    // Created before the click so that the answers are ready when the dialogs open; they are
    // listed in the order the dialogs are expected.
    ModalResponder answerer({"file:" + image, "&Confirm", "&Confirm", "&Reboot"}, nullptr, 700);
    QPushButton* button = window->ShownPage().updatePushButton;
    ASSERT_TRUE(button->isEnabled());
    button->click();
    ASSERT_TRUE(WindowDriver::WaitFor([] { return !window->HasUpdateWorkers() && !window->IsUpdating(); }, 90000));
    EXPECT_TRUE(answerer.Done());

    EXPECT_EQ(window->ShownPage().updateProgressMessageLabel->text(), "Update Succeeded");
    EXPECT_EQ(bench->Command(std::string("get ") + kFirst + " fw"), "OK 3.0.0");
    // One more plug means the module rebooted exactly once.
    EXPECT_EQ(bench->PlugCount(kFirst), plugsBefore + 1);
    EXPECT_NE(bench->TtyName(kFirst), ttyBefore);
    EXPECT_EQ(window->LastConnectedSerialNumber(), kFirst);
    EXPECT_GE(EntryOf(kSecond), 0);
}
