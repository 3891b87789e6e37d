// A window started against two simulated modules: what the user sees after start-up, the pages,
// the Edit and Help menus, and the reaction to the modules going away and coming back.
#include "qlix_about.h"
#include "sim_fixture.h"
#include "test_env.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSplashScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

const char kZorSerial[] = "10000001";
const char kZarnSerial[] = "10000002";

using WindowDriver::MenuAction;

// Reads the value the simulated module holds now, so that an expectation follows the simulator
// instead of repeating a constant that an earlier test may have changed.
QString Sim(SimFixture& sim, const char* serial, const char* param)
{
    return QString::fromStdString(sim.GetParam(serial, param));
}

} // namespace

// The whole suite shares one simulator and one window, so each test finds the selection, names and
// plugged modules the one before left behind. GoogleTest runs the tests in the order they are
// written by default, and the start-up test has to come first: it expects the name "Studio Zor",
// which the page test changes.
class TwoModuleWindow : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The order here is the order in the device list: the tests select the ZORLINK module as
        // entry 0 and the DRAVENIK module as entry 1.
        sim = new SimFixture({std::string("type=ZORLINK,name=Studio Zor,serial=") + kZorSerial,
                              std::string("type=DRAVENIK,name=ZARN Demo,serial=") + kZarnSerial});
        // A failed ASSERT leaves only this function. The window pointer then stays null, and SetUp
        // skips each test instead of letting it use the pointer.
        ASSERT_TRUE(sim->Start()) << sim->Error();
        ClearSettings();
        // The static raw pointer takes over ownership from the unique_ptr, and TearDownTestSuite
        // deletes the window.
        window = StartWindow().release();
    }
    static void TearDownTestSuite()
    {
        // The window goes first, while the simulated modules it is connected to still exist. Both
        // pointers are cleared so that nothing is left pointing at deleted objects.
        delete window;
        window = nullptr;
        delete sim;
        sim = nullptr;
    }
    void SetUp() override
    {
        if (!window || !window->isVisible())
            GTEST_SKIP() << "the window did not start";
    }

    static SimFixture* sim;
    static MainWindow* window;
};

SimFixture* TwoModuleWindow::sim = nullptr;
MainWindow* TwoModuleWindow::window = nullptr;

TEST_F(TwoModuleWindow, StartUpListsBothModulesAndConnectsTheFirst)
{
    EXPECT_EQ(window->Splash(), nullptr);
    QComboBox* combo = window->GlobalDeviceComboBox();
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "Studio Zor - 10000001");
    EXPECT_EQ(combo->itemText(1), "ZARN Demo - 10000002");
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_TRUE(window->CmdEngine()->IsConnected());
    EXPECT_EQ(window->ModuleType(), 1);
    EXPECT_EQ(window->LastConnectedSerialNumber(), kZorSerial);
    EXPECT_EQ(window->GlobalStatusLabel()->text(), "Connected to module");
    EXPECT_EQ(window->height(), 537 + window->MenuBarHeight());
    // Parts of the main form the window keeps hidden, found by their object names.
    auto* registers = window->findChild<QWidget*>("mRegisterGroupBox");
    auto* safeboot = window->findChild<QWidget*>("mImageSafebootModeLabel");
    // findChild returns null when no object has the name. Stopping here tells a renamed widget
    // apart from a visible one and keeps the checks below from using a null pointer.
    ASSERT_NE(registers, nullptr);
    ASSERT_NE(safeboot, nullptr);
    EXPECT_FALSE(registers->isVisible());
    EXPECT_FALSE(safeboot->isVisible());
}

TEST_F(TwoModuleWindow, MenusCarryTheirShortcutsAndShowStatusTipsInTheStatusBar)
{
    struct Entry {
        const char* text;
        QKeySequence::StandardKey key; // UnknownKey: no shortcut
        const char* tip;
    };
    const Entry entries[] = {
        {"&Revert to Factory Settings", QKeySequence::UnknownKey,
         "Revert all the module's settings to factory defaults"},
        {"&Refresh", QKeySequence::Refresh, "Refresh device list"},
        {"Update &History...", QKeySequence::UnknownKey, "Show the firmware updates made on this computer"},
        {"Cu&t", QKeySequence::Cut, "Cut the current selection's contents to the clipboard"},
        {"&Copy", QKeySequence::Copy, "Copy the current selection's contents to the clipboard"},
        {"&Paste", QKeySequence::Paste, "Paste the clipboard's contents into the current selection"},
        {"&About", QKeySequence::UnknownKey, "Show the application's About box"},
        {"&Manual", QKeySequence::UnknownKey, "Open Converter Manual"},
    };
    QStatusBar* tips = window->statusBar();
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.text);
        QAction* action = MenuAction(*window, e.text);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->statusTip(), e.tip);
        // An action without a shortcut is covered by the same comparison: UnknownKey has no key
        // bindings, so the expected list is empty.
        EXPECT_EQ(action->shortcuts(), QKeySequence::keyBindings(e.key));
        // Sends the status tip event that pointing at the menu entry would send, so no mouse or
        // open menu is needed.
        action->showStatusText(window);
        EXPECT_EQ(tips->currentMessage(), e.tip);
        EXPECT_TRUE(tips->isVisible());
    }
    // Without a tip the status bar gives the status line back and the window keeps its height.
    tips->clearMessage();
    EXPECT_FALSE(tips->isVisible());
    EXPECT_TRUE(window->GlobalStatusLabel()->isVisible());
    EXPECT_EQ(window->height(), 537 + window->MenuBarHeight());
}

TEST_F(TwoModuleWindow, PageShowsVersionInfoAndLiveNetworkValues)
{
    WindowDriver::Settle(*window, 1500);
    EXPECT_TRUE(window->Page(eModuleZorLink).container->isVisible());
    EXPECT_FALSE(window->Page(eModuleUnknown).container->isVisible());
    EXPECT_FALSE(window->Page(eModuleZarnHdmi).container->isVisible());

    const DevicePage& page = window->ShownPage();
    EXPECT_EQ(page.imageSerialNumberLabel->text(),
              "Studio Zor  Version: " + Sim(*sim, kZorSerial, "fw") + "  Sn: 10000001");
    EXPECT_EQ(page.updateCurrVersionLineEdit->text(), Sim(*sim, kZorSerial, "fw"));
    EXPECT_EQ(page.infoNameLineEdit->text(), "Studio Zor");
    EXPECT_EQ(page.infoTypeLineEdit->text(), "Zor-Link");

    EXPECT_EQ(page.control.ipAddressStatus->text(), Sim(*sim, kZorSerial, "address"));
    EXPECT_EQ(page.control.subnetMaskStatus->text(), Sim(*sim, kZorSerial, "mask"));
    EXPECT_EQ(page.control.gatewayIpStatus->text(), Sim(*sim, kZorSerial, "gateway"));
    EXPECT_EQ(page.control.ipAddressLineEdit->text(), Sim(*sim, kZorSerial, "address"));
    EXPECT_EQ(page.control.macAddressLineEdit->text(), Sim(*sim, kZorSerial, "mac"));
    EXPECT_TRUE(page.control.ipAddressLineEdit->isEnabled());
    EXPECT_EQ(page.control.lanStatusLabel->text(), "Connected");

    // Values the module changes on its own reach the page through the periodic refresh.
    ASSERT_TRUE(sim->SetParam(kZorSerial, "link", "0"));
    ASSERT_TRUE(sim->SetParam(kZorSerial, "webauth", "0"));
    ASSERT_TRUE(sim->SetParam(kZorSerial, "name", "Renamed Zor"));
    // Each value is polled with its own time limit, because the changes made above need not reach
    // the page in the same refresh.
    EXPECT_TRUE(WindowDriver::WaitFor([&] { return page.control.lanStatusLabel->text() == "Disconnected"; }, 5000));
    EXPECT_TRUE(WindowDriver::WaitFor([&] { return page.infoAuthenticationLineEdit->text() == "Disabled"; }, 5000));
    EXPECT_FALSE(page.infoDisableAuthenticationPushButton->isEnabled());
    EXPECT_TRUE(WindowDriver::WaitFor(
        [&] { return window->GlobalDeviceComboBox()->itemText(0) == "Renamed Zor - 10000001"; }, 5000));
    // Checked without a wait: once the list entry has the new name, the name field must have it
    // too.
    EXPECT_EQ(page.infoNameLineEdit->text(), "Renamed Zor");
    // Link and authentication are put back for the tests that follow. The name stays "Renamed
    // Zor", which is why the unplugging test asks the simulator for the name it expects in the
    // status line.
    sim->SetParam(kZorSerial, "link", "1");
    sim->SetParam(kZorSerial, "webauth", "1");
}

TEST_F(TwoModuleWindow, ChoosingTheZarnEntryShowsItsPageWithBothInterfaces)
{
    ASSERT_TRUE(WindowDriver::SelectEntry(*window, 1));
    WindowDriver::Settle(*window, 1500);
    EXPECT_EQ(window->ModuleType(), 3);
    EXPECT_TRUE(window->Page(eModuleZarnHdmi).container->isVisible());
    EXPECT_FALSE(window->Page(eModuleZorLink).container->isVisible());
    EXPECT_EQ(window->LastConnectedSerialNumber(), kZarnSerial);

    const DevicePage& page = window->ShownPage();
    // The checks below reach through the fields of page.media, so the test must not go on with a
    // page that has no media interface.
    ASSERT_TRUE(page.hasMedia());
    EXPECT_EQ(page.infoTypeLineEdit->text(), "ZARN-HDMI");
    EXPECT_EQ(page.imageSerialNumberLabel->text(),
              "ZARN Demo  Version: " + Sim(*sim, kZarnSerial, "fw") + "  Sn: 10000002");
    EXPECT_EQ(page.control.ipAddressStatus->text(), Sim(*sim, kZarnSerial, "address"));
    EXPECT_EQ(page.media.ipAddressStatus->text(), Sim(*sim, kZarnSerial, "mediaaddress"));
    EXPECT_EQ(page.media.macAddressLineEdit->text(), Sim(*sim, kZarnSerial, "mediamac"));
    EXPECT_EQ(page.media.lanStatusLabel->text(), "Connected");
    // isHidden() is true only for a widget that is itself hidden. One on a tab that is not showing
    // also has isVisible() false, so that would not prove that the field was taken off the page.
    EXPECT_TRUE(page.media.uPnPEnableComboBox->isHidden());
    EXPECT_TRUE(page.infoSafebootLineEdit->isHidden()); // end-user mode
}

TEST_F(TwoModuleWindow, EditMenuCutsEverySelectedFieldAndPastesIntoTheFocusedOne)
{
    const DevicePage& page = window->ShownPage();
    page.infoNameLineEdit->setText("first");
    page.infoNameLineEdit->selectAll();
    page.control.gatewayIpLineEdit->setText("10.0.0.1");
    page.control.gatewayIpLineEdit->setSelection(5, 3); // "0.1"
    MenuAction(*window, "Cu&t")->trigger();
    EXPECT_EQ(page.infoNameLineEdit->text(), "");
    EXPECT_EQ(page.control.gatewayIpLineEdit->text(), "10.0.");

    // Replaces whatever the cut left on the clipboard, so the paste below does not depend on which
    // of the two fields was cut last.
    QApplication::clipboard()->setText("pasted");
    window->activateWindow();
    // QApplication::focusWidget() reports a widget only while its window is active, so the window
    // has to be active before the wait for the focus can succeed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    page.infoNameLineEdit->setFocus();
    ASSERT_TRUE(WindowDriver::WaitFor([&] { return QApplication::focusWidget() == page.infoNameLineEdit; }, 2000));
    MenuAction(*window, "&Paste")->trigger();
    EXPECT_EQ(page.infoNameLineEdit->text(), "pasted");
    EXPECT_EQ(page.control.gatewayIpLineEdit->text(), "10.0."); // only the focused field

    // A focused widget that is not a line edit takes nothing.
    window->GlobalDeviceComboBox()->setFocus();
    WindowDriver::WaitFor([&] { return QApplication::focusWidget() == window->GlobalDeviceComboBox(); }, 2000);
    MenuAction(*window, "&Paste")->trigger();
    // A second paste into the name field would add to the text and give "pastedpasted", so the
    // unchanged text shows that the field was left alone.
    EXPECT_EQ(page.infoNameLineEdit->text(), "pasted");
}

TEST_F(TwoModuleWindow, AboutBoxShowsProgramNameAndVersion)
{
    QString title;
    QString text;
    bool found = false;
    // The timer is set before About() is called and fires from the event loop that turns while the
    // box is open. The lambda has to close the box, or the call would not return. Its captures by
    // reference hold because the locals outlive the call.
    QTimer::singleShot(0, [&] {
        WindowDriver::WaitFor([] { return WindowDriver::ActiveModal() != nullptr; }, 5000);
        auto* about = qobject_cast<QDialog*>(WindowDriver::ActiveModal());
        if (!about)
            return;
        found = true;
        title = about->windowTitle();
        if (auto* edit = about->findChild<QTextEdit*>())
            text = edit->toPlainText();
        about->reject();
    });
    EXPECT_TRUE(window->About());
    ASSERT_TRUE(found);
    EXPECT_EQ(title, "About Qlix-Setup");
    EXPECT_TRUE(text.contains("YLO Qlix-Setup"));
    // The version string carries a leading 'v' that the box leaves out: "v1.2", for example, has
    // to appear as "Version 1.2". Checking the prefix first ensures that mid(1) drops the 'v' and
    // not a digit.
    ASSERT_TRUE(window->VersionString().startsWith('v'));
    EXPECT_TRUE(text.contains("Version " + window->VersionString().mid(1))) << text.toStdString();
    EXPECT_FALSE(text.contains("Version v")) << text.toStdString();
}

TEST_F(TwoModuleWindow, ManualFollowsTheConnectedModuleType)
{
    // Without an installed folder the path is always the one below the working directory, whether
    // or not a file is there. That lets this test compare names without creating any manual.
    window->SetInstalledManualDir(QString());
    const QString prefix = QDir::currentPath() + "/documentation/YLO";
    ASSERT_TRUE(WindowDriver::SelectEntry(*window, 1));
    EXPECT_EQ(window->ManualPath(), prefix + "_ZARN-HDMI_and_SDI_Manual_v1.0.pdf");
    ASSERT_TRUE(WindowDriver::SelectEntry(*window, 0));
    EXPECT_EQ(window->ManualPath(), prefix + "_Zor-Link_manual_v1.0.pdf");
}

TEST_F(TwoModuleWindow, ManualBelowTheWorkingDirectoryWinsOverTheInstalledCopy)
{
    QTemporaryDir work;
    QTemporaryDir installed;
    ASSERT_TRUE(work.isValid() && installed.isValid());
    // The working directory belongs to the whole process and decides what ManualPath() returns, so
    // it is kept here and set back at the end for the tests that follow.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    const QString name = "YLO_Zor-Link_manual_v1.0.pdf";
    const QString local = work.path() + "/documentation/" + name;
    // Opening for writing creates the file, and the destructor closes it on return. An empty file
    // is enough, as only its presence matters to the path.
    auto touch = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    };

    window->SetInstalledManualDir(installed.path());
    ASSERT_TRUE(WindowDriver::SelectEntry(*window, 0));
    EXPECT_EQ(window->ManualPath(), local) << "neither exists: the working-directory path";
    ASSERT_TRUE(touch(installed.path() + "/" + name));
    EXPECT_EQ(window->ManualPath(), installed.path() + "/" + name);
    // The folder has to come first, since opening a file does not create its folder; && keeps that
    // order. Both copies exist from here on, so the path moves back from the installed one to the
    // local one.
    ASSERT_TRUE(QDir(work.path()).mkdir("documentation") && touch(local));
    EXPECT_EQ(window->ManualPath(), local);
    QDir::setCurrent(previous);
}

TEST_F(TwoModuleWindow, UnpluggingRescansAndPluggingReconnects)
{
    ASSERT_TRUE(WindowDriver::SelectEntry(*window, 0));
    // The module that is not connected goes first: the list shrinks from two entries to one, while
    // the remembered serial number has to stay that of the connected module.
    ASSERT_TRUE(sim->Unplug(kZarnSerial));
    ASSERT_TRUE(WindowDriver::WaitFor([&] { return window->GlobalDeviceComboBox()->count() == 1; }, 20000));
    // The list can change before the scan is through, so the state is examined only when the
    // window is idle again.
    ASSERT_TRUE(WindowDriver::WaitIdle(*window));
    EXPECT_EQ(window->LastConnectedSerialNumber(), kZorSerial);

    ASSERT_TRUE(sim->Unplug(kZorSerial));
    ASSERT_TRUE(WindowDriver::WaitFor([&] { return window->GlobalDeviceComboBox()->count() == 0; }, 20000));
    ASSERT_TRUE(WindowDriver::WaitIdle(*window));
    EXPECT_EQ(window->GlobalDeviceComboBox()->currentIndex(), -1);
    // 5 is the type reported when no module is connected, and the unknown page is shown with it.
    EXPECT_EQ(window->ModuleType(), 5);
    EXPECT_TRUE(window->Page(eModuleUnknown).container->isVisible());
    const DevicePage& page = window->ShownPage();
    EXPECT_EQ(page.imageUnknownNameLabel->text(), "No Device");
    EXPECT_EQ(page.imageSerialNumberLabel->text(), "No Device");
    // No version is shown as a number when there is no module.
    EXPECT_EQ(page.updateCurrVersionLineEdit->text(), "");
    EXPECT_EQ(page.updateCurrVersionLineEdit->placeholderText(), "No module connected");
    EXPECT_EQ(page.infoNameLineEdit->text(), "");
    EXPECT_FALSE(page.control.ipAddressLineEdit->isEnabled());
    EXPECT_FALSE(page.control.ipAddressStatus->isVisible());
    // What needs a module is not offered, and the status line names the module that went and
    // says what to do.
    for (QWidget* needsModule : std::initializer_list<QWidget*>{
             page.control.openWebPagePushButton, page.infoSetNamePushButton, page.infoNameLineEdit,
             page.infoDisableAuthenticationPushButton, page.updatePushButton})
        EXPECT_FALSE(needsModule->isEnabled()) << needsModule->objectName().toStdString();
    for (const char* text : {"&Revert to Factory Settings", "&Save Settings...", "&Open Settings..."})
        EXPECT_FALSE(MenuAction(*window, text)->isEnabled()) << text;
    EXPECT_EQ(window->GlobalStatusLabel()->text(),
              "Module \"" + Sim(*sim, kZorSerial, "name") +
                  "\" (serial number 10000001) was disconnected; it is connected again when it "
                  "comes back. Plug the module into a USB port with a data cable, make sure you may use its port, then "
                  "press F5.");

    // Another module is listed but not put in the place of the one that went; that one is
    // connected again when it comes back.
    ASSERT_TRUE(sim->Plug(kZarnSerial));
    ASSERT_TRUE(WindowDriver::WaitFor([&] { return window->GlobalDeviceComboBox()->count() == 1; }, 20000));
    ASSERT_TRUE(WindowDriver::WaitIdle(*window));
    // One entry in the list does not mean a connection: the remembered serial number is still that
    // of the first module, so the second one is listed but left alone.
    EXPECT_FALSE(window->CmdEngine()->IsConnected());
    EXPECT_EQ(window->ModuleType(), 5);
    ASSERT_TRUE(sim->Plug(kZorSerial));
    ASSERT_TRUE(WindowDriver::WaitFor([&] { return window->GlobalDeviceComboBox()->count() == 2; }, 20000));
    ASSERT_TRUE(WindowDriver::WaitIdle(*window));
    EXPECT_TRUE(window->CmdEngine()->IsConnected());
    EXPECT_EQ(window->ModuleType(), 1);
    EXPECT_EQ(window->LastConnectedSerialNumber(), kZorSerial);
    for (const char* text : {"&Revert to Factory Settings", "&Save Settings...", "&Open Settings..."})
        EXPECT_TRUE(MenuAction(*window, text)->isEnabled()) << text;
}

// Without a program for PDF files, or without the file, the user learns where the manual is.
TEST_F(TwoModuleWindow, ManualThatCannotBeShownNamesItsPath)
{
    QTemporaryDir work; // no manual below the working directory
    QTemporaryDir installed;
    ASSERT_TRUE(work.isValid() && installed.isValid());
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    const QString path = installed.path() + "/YLO_Zor-Link_manual_v1.0.pdf";
    ASSERT_TRUE(WindowDriver::SelectEntry(*window, 0));
    window->SetInstalledManualDir(installed.path());
    QList<QUrl> asked;
    // Stands in for the desktop's opener: it records each request and returns false to report that
    // nothing could show the file. It holds a reference to a local list, so it is removed again
    // before the test ends.
    window->SetDocumentOpener([&asked](const QUrl& url) {
        asked << url;
        return false; // no viewer
    });
    const struct {
        const char* what;
        bool present;
        const char* says;
    } cases[] = {
        {"missing file", false, "The manual was not found."},
        {"no viewer", true, "No program to show PDF files was found."},
    };
    // The order of the cases matters: the second one creates the installed file, which then stays,
    // so the missing file has to be tried first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.present) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // With no file anywhere ManualPath() falls back to the path below the working directory,
        // so that is the path the first message names; the second names the installed file.
        const QString expected = c.present ? path : window->ManualPath();
        QString text;
        QTimer::singleShot(0, [&] {
            WindowDriver::WaitFor([] { return WindowDriver::ActiveModal() != nullptr; }, 5000);
            if (auto* box = qobject_cast<QMessageBox*>(WindowDriver::ActiveModal())) {
                text = box->text();
                box->accept();
            }
        });
        window->Manual();
        EXPECT_TRUE(text.startsWith(c.says)) << text.toStdString();
        EXPECT_TRUE(text.endsWith(expected)) << text.toStdString();
    }
    // Only the case with a file may reach the opener. For the missing one the message appears
    // without a request, so exactly one URL is recorded over both rounds.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], QUrl::fromLocalFile(path));
    window->SetDocumentOpener({});
    window->SetInstalledManualDir(QString());
    QDir::setCurrent(previous);
}

// Closing the program while the first scan runs: the window waits for the scan instead of pulling
// the engine from under it, and a scan that is about to report finds nobody waiting for it.
TEST(WindowShutdown, DestroyingTheWindowDuringAScanEndsCleanly)
{
    SimFixture sim({"type=VARK,serial=30000001"});
    ASSERT_TRUE(sim.Start()) << sim.Error();
    for (int delayMs : {0, 3200}) {
        SCOPED_TRACE(delayMs);
        // Built directly instead of through StartWindow(), which would wait for the first scan to
        // end and leave nothing to interrupt.
        auto window = std::make_unique<MainWindow>();
        WindowDriver::Settle(*window, delayMs);
        QElapsedTimer elapsed;
        elapsed.start();
        // Only the destructor is timed. It may wait for the scan, but a wait of ten seconds or
        // more fails the test.
        window.reset();
        EXPECT_LT(elapsed.elapsed(), 10000);
    }
}

// A module's texts are shown as they are: a tag in them is text, never rich-text markup.
TEST(WindowModuleTexts, ModuleTextsAreShownAsPlainText)
{
    // The name mixes control characters with a tag. Each hex escape ends at the '[' or '<' after
    // it because neither is a hex digit; a letter from a to f in that place would be read as part
    // of the escape.
    const std::string name = "A\x1b[31mB\x07<b>bold</b>";
    SimFixture sim({"type=ZORLINK,serial=30000041,fw=<i>2.1.0</i>,name=" + name});
    ASSERT_TRUE(sim.Start()) << sim.Error();
    ClearSettings();
    const std::unique_ptr<MainWindow> window = StartWindow();
    ASSERT_TRUE(window && window->isVisible());
    WindowDriver::Settle(*window, 1500);

    const DevicePage& page = window->ShownPage();
    EXPECT_EQ(page.infoNameLineEdit->text(), QString::fromStdString(name));
    QLabel* version = page.imageSerialNumberLabel;
    EXPECT_EQ(version->text(), QString::fromStdString(name) + "  Version: <i>2.1.0</i>  Sn: 30000041");
    // Makes sure the check below means something: a label left at Qt's automatic format would take
    // this very text for markup and drop the tags.
    ASSERT_TRUE(Qt::mightBeRichText(version->text()));
    EXPECT_EQ(version->textFormat(), Qt::PlainText);
    EXPECT_EQ(window->GlobalStatusLabel()->textFormat(), Qt::PlainText);
    // Every label is plain text but the designed links.
    for (QLabel* label : window->findChildren<QLabel*>()) {
        // A label may keep another format only if its text holds a link, so a new label that shows
        // module text without being set to plain text fails here, under its object name.
        if (label->textFormat() != Qt::PlainText) {
            EXPECT_TRUE(label->text().contains("<a href=")) << label->objectName().toStdString();
        }
    }
}
