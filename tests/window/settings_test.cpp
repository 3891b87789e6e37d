// The window settings: defaults, saving on close, loading at start, and what they decide (the
// module selected, the tab shown).
#include "serial_if.h"
#include "sim_fixture.h"
#include "test_env.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Points the simulated port folder at an empty folder for the life of the object: no modules.
class NoModules
{
public:
    NoModules() : mPrevious(qgetenv("QLIX_VIRTUAL_PORT_DIR"))
    {
        qputenv("QLIX_VIRTUAL_PORT_DIR", mEmpty.path().toLocal8Bit());
    }
    ~NoModules() { qputenv("QLIX_VIRTUAL_PORT_DIR", mPrevious); }

private:
    QTemporaryDir mEmpty;
    QByteArray mPrevious;
};

} // namespace

TEST(WindowSettings, DefaultsAndTheNoDeviceStateWithoutModules)
{
    NoModules none;
    ClearSettings();
    auto window = StartWindow();
    EXPECT_EQ(window->pos(), QPoint(200, 200));
    EXPECT_EQ(window->CurrentTabIndex(), 0);
    EXPECT_EQ(window->LastConnectedSerialNumber(), "01234567");
    EXPECT_EQ(window->GlobalDeviceComboBox()->count(), 0);
    EXPECT_EQ(window->GlobalDeviceComboBox()->currentIndex(), -1);
    EXPECT_EQ(window->ModuleType(), 5);
    EXPECT_EQ(window->ShownPage().imageUnknownNameLabel->text(), "No Device");
    // The scan's finding, and what the user can do about it.
    EXPECT_EQ(window->GlobalStatusLabel()->text(),
              "No YLO Qlix devices found. Plug the module into a USB port with a data cable, make sure you may "
              "use its port, then press F5.");
}

// mDeviceNamePref belongs to manufacturing mode only: elsewhere it is neither read nor written.
TEST(WindowSettings, SavedOnCloseAndLoadedAtStartInBothModes)
{
    NoModules none;
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        ClearSettings();
        {
            QSettings settings;
            settings.setValue("mDeviceNamePref", "VARK");
            settings.setValue("mLastConnectedSerialNumber", "55");
        }
        auto window = StartWindow(mode);
        EXPECT_EQ(window->DeviceNamePref(), mode == 1 ? "VARK" : "");
        EXPECT_EQ(window->LastConnectedSerialNumber(), "55");
        window->SetDeviceNamePref("ZARN");
        window->move(321, 234);
        window->ShownPage().groupBox->setCurrentIndex(2);
        EXPECT_EQ(window->CurrentTabIndex(), 2);
        window->close();

        QSettings settings;
        EXPECT_EQ(settings.value("position").toPoint(), QPoint(321, 234));
        EXPECT_EQ(settings.value("currentTabIndex").toInt(), 2);
        EXPECT_EQ(settings.value("mLastConnectedSerialNumber").toString(), "55");
        EXPECT_EQ(settings.value("mDeviceNamePref").toString(), mode == 1 ? "ZARN" : "VARK");
        EXPECT_FALSE(window->CmdEngine()->GetSerialIF()->IsOpen());

        window.reset();
        auto again = StartWindow(mode);
        EXPECT_EQ(again->pos(), QPoint(321, 234));
        EXPECT_EQ(again->CurrentTabIndex(), 2);
        EXPECT_EQ(again->ShownPage().groupBox->currentIndex(), 2);
    }
    gOperatingMode = 0;
}

// The module connected last time is selected again, whatever its place in the list, and the
// remembered tab index is applied by position: the Info tab of four-tab pages, the first tab of
// three-tab pages.
TEST(WindowSettings, LastConnectedSerialWinsAndTheTabIsRestoredByPosition)
{
    SimFixture sim({"type=ZORLINK,serial=20000001", "type=DRAVENIK-SDI,name=SDI Demo,serial=20000002"});
    ASSERT_TRUE(sim.Start()) << sim.Error();
    ClearSettings();
    {
        QSettings settings;
        settings.setValue("mLastConnectedSerialNumber", "20000002");
        settings.setValue("currentTabIndex", 3);
    }
    auto window = StartWindow();
    EXPECT_EQ(window->GlobalDeviceComboBox()->currentIndex(), 1);
    EXPECT_EQ(window->ModuleType(), 4);
    EXPECT_TRUE(window->Page(eModuleZarnSdi).container->isVisible());
    EXPECT_EQ(window->Page(4).groupBox->currentIndex(), 3);
    EXPECT_EQ(window->Page(4).groupBox->tabText(3), "Info");
    EXPECT_EQ(window->Page(1).groupBox->currentIndex(), 0);
    EXPECT_EQ(window->Page(0).groupBox->currentIndex(), 0);

    // A later scan selects the same module again rather than the first entry.
    window->Refresh();
    ASSERT_TRUE(WindowDriver::WaitIdle(*window));
    EXPECT_EQ(window->GlobalDeviceComboBox()->currentIndex(), 1);
    EXPECT_EQ(window->ModuleType(), 4);
    EXPECT_TRUE(window->CmdEngine()->IsConnected());
}

// A page first shown after start-up is set up as one shown at start-up: it opens at the remembered
// tab whatever tab the user chose on another page since (and that choice stays the one saved), it
// is shown and styled like the window, and the Edit menu reaches its fields.
TEST(WindowSettings, APageFirstShownLaterOpensAtTheRememberedTabAndIsSetUpLikeTheFirst)
{
    SimFixture sim({"type=ZORLINK,serial=20000011", "type=DRAVENIK,name=HDMI Demo,serial=20000012"});
    ASSERT_TRUE(sim.Start()) << sim.Error();
    ClearSettings();
    {
        QSettings settings;
        settings.setValue("mLastConnectedSerialNumber", "20000011");
        settings.setValue("currentTabIndex", 2);
    }
    auto window = StartWindow();
    ASSERT_EQ(window->ModuleType(), eModuleZorLink);
    QTabWidget* zorTabs = window->ShownPage().groupBox;
    EXPECT_EQ(zorTabs->currentIndex(), 2);
    zorTabs->setCurrentIndex(1);
    ASSERT_EQ(window->CurrentTabIndex(), 1);

    ASSERT_TRUE(WindowDriver::SelectEntry(*window, 1));
    WindowDriver::Settle(*window, 1500);
    ASSERT_EQ(window->ModuleType(), eModuleZarnHdmi);
    const DevicePage& page = window->ShownPage();
    EXPECT_EQ(page.groupBox->currentIndex(), 2);
    EXPECT_EQ(window->CurrentTabIndex(), 1);
    EXPECT_TRUE(page.groupBox->isVisible());
    EXPECT_FALSE(zorTabs->isVisible());
    EXPECT_EQ(page.groupBox->styleSheet(), zorTabs->styleSheet());
    EXPECT_EQ(page.groupBox->styleSheet(), window->styleSheet());
    EXPECT_EQ(page.container->styleSheet(), window->styleSheet());
    EXPECT_EQ(page.imageSerialNumberLabel->textFormat(), Qt::PlainText);

    page.media.gatewayIpLineEdit->setText("10.0.0.1");
    page.media.gatewayIpLineEdit->selectAll();
    WindowDriver::MenuAction(*window, "Cu&t")->trigger();
    EXPECT_EQ(page.media.gatewayIpLineEdit->text(), "");
}
