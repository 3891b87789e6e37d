// Which module the window works on: a module that disappears is not replaced by another one, the
// user's edits survive other modules coming and going, a module another program holds is listed
// and picked up when freed, and a module that fails or falls silent leaves nothing stale behind.
#include "main_window.h"
#include "sim_window_suite.h"
#include "window_driver.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Two modules of one type and name, as on a rack of identical units, and one of another type.
constexpr char kFirst[] = "20000014";
constexpr char kSecond[] = "20000015";
constexpr char kZor[] = "20000016";

QComboBox* Combo(MainWindow& window)
{
    return window.GlobalDeviceComboBox();
}

QString Status(MainWindow& window)
{
    return window.GlobalStatusLabel()->text();
}

// Holds a module's port as another program does: its lock, on a descriptor of its own.
class PortHold
{
public:
    explicit PortHold(const std::string& path) : mFd(open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
        mLocked = mFd >= 0 && flock(mFd, LOCK_EX | LOCK_NB) == 0;
    }
    ~PortHold() { Release(); }
    bool Locked() const { return mLocked; }
    void Release()
    {
        if (mFd >= 0)
            close(mFd);
        mFd = -1;
    }

private:
    int mFd;
    bool mLocked = false;
};

} // namespace

class ModuleChoice : public SimWindowSuite
{
protected:
    static void SetUpTestSuite()
    {
        StartSuite({std::string("type=DRAVENIK,name=Rack HDMI,serial=") + kFirst,
                    std::string("type=DRAVENIK,name=Rack HDMI,serial=") + kSecond,
                    std::string("type=ZORLINK,name=Desk Zor,serial=") + kZor});
    }
    static void TearDownTestSuite() { StopSuite(); }

    void SetUp() override
    {
        SimWindowSuite::SetUp();
        if (IsSkipped())
            return;
        // Every module attached and the first one connected, whatever the test before left.
        for (const char* serial : {kFirst, kSecond, kZor})
            if (EntryOf(serial) < 0)
                sim->Plug(serial);
        ASSERT_TRUE(WindowDriver::WaitFor(
            [] { return EntryOf(kFirst) >= 0 && EntryOf(kSecond) >= 0 && EntryOf(kZor) >= 0; }, 30000));
        ASSERT_TRUE(WindowDriver::WaitIdle(*window));
        ASSERT_TRUE(Select(kFirst));
        window->DiscardNetworkEdits();
        WindowDriver::Settle(*window, 1200);
    }

    // Unplugs or plugs a module and waits for the window's rescan to end.
    static bool Change(bool plug, const char* serial)
    {
        const int before = Combo(*window)->count();
        if (!(plug ? sim->Plug(serial) : sim->Unplug(serial)))
            return false;
        return WindowDriver::WaitFor([&] { return Combo(*window)->count() != before; }, 30000) &&
               WindowDriver::WaitIdle(*window);
    }
};

TEST_F(ModuleChoice, AModuleThatDisappearsIsNotReplacedAndIsReconnectedWhenItComesBack)
{
    ASSERT_TRUE(Change(false, kFirst));
    // Another module of the same type and name is attached: the window does not move to it.
    EXPECT_FALSE(window->CmdEngine()->IsConnected());
    EXPECT_EQ(Combo(*window)->currentIndex(), -1);
    EXPECT_EQ(window->ModuleType(), int(eModuleNone));
    EXPECT_EQ(window->ShownPage().imageSerialNumberLabel->text(), "No Device");
    EXPECT_TRUE(Status(*window).contains("Rack HDMI")) << Status(*window).toStdString();
    EXPECT_TRUE(Status(*window).contains(kFirst)) << Status(*window).toStdString();
    EXPECT_EQ(window->AwaitedSerialNumber(), kFirst);

    // Other modules coming and going do not connect them either.
    ASSERT_TRUE(Change(false, kZor));
    ASSERT_TRUE(Change(true, kZor));
    EXPECT_FALSE(window->CmdEngine()->IsConnected());
    EXPECT_TRUE(Status(*window).contains(kFirst)) << Status(*window).toStdString();

    // The same module back: connected again by itself.
    ASSERT_TRUE(Change(true, kFirst));
    EXPECT_TRUE(window->CmdEngine()->IsConnected());
    EXPECT_EQ(window->LastConnectedSerialNumber(), kFirst);
    EXPECT_TRUE(window->AwaitedSerialNumber().isEmpty());
}

TEST_F(ModuleChoice, RefreshAndTheUsersChoicePickAModuleAgain)
{
    ASSERT_TRUE(Change(false, kFirst));
    ASSERT_FALSE(window->CmdEngine()->IsConnected());
    // F5 picks a module as at start-up.
    window->Refresh();
    ASSERT_TRUE(WindowDriver::WaitIdle(*window));
    EXPECT_TRUE(window->CmdEngine()->IsConnected());
    EXPECT_TRUE(window->AwaitedSerialNumber().isEmpty());

    // The user's own choice ends the wait for a module that disappeared.
    ASSERT_TRUE(Change(true, kFirst));
    ASSERT_TRUE(Select(kSecond));
    ASSERT_TRUE(Change(false, kSecond));
    EXPECT_EQ(window->AwaitedSerialNumber(), kSecond);
    ASSERT_TRUE(Select(kFirst));
    EXPECT_TRUE(window->AwaitedSerialNumber().isEmpty());
    ASSERT_TRUE(Change(true, kSecond));
    EXPECT_EQ(window->LastConnectedSerialNumber(), kFirst);
}

TEST_F(ModuleChoice, AnotherModulesArrivalOrRemovalKeepsTheUsersEdits)
{
    const DevicePage& page = window->ShownPage();
    ASSERT_TRUE(page.hasMedia());
    page.control.ipAddressLineEdit->setText("192.168.77.5");
    page.media.gatewayIpLineEdit->setText("10.9.9.1");
    page.infoNameLineEdit->clear();
    page.infoNameLineEdit->insert("Typed Name"); // as typing does: the field is modified
    ASSERT_TRUE(window->IsNetworkConfigModified(CCmdEngine::eNetIfControl));
    ASSERT_TRUE(window->IsNetworkConfigModified(CCmdEngine::eNetIfMedia));

    for (bool plug : {false, true}) {
        SCOPED_TRACE(plug ? "another module plugged in" : "another module pulled out");
        ASSERT_TRUE(Change(plug, kSecond));
        ASSERT_TRUE(window->CmdEngine()->IsConnected());
        ASSERT_EQ(window->LastConnectedSerialNumber(), kFirst);
        WindowDriver::Settle(*window, 1200);
        EXPECT_EQ(page.control.ipAddressLineEdit->text(), "192.168.77.5");
        EXPECT_EQ(page.media.gatewayIpLineEdit->text(), "10.9.9.1");
        EXPECT_EQ(page.infoNameLineEdit->text(), "Typed Name");
        EXPECT_TRUE(window->IsNetworkConfigModified(CCmdEngine::eNetIfControl));
        EXPECT_TRUE(window->IsNetworkConfigModified(CCmdEngine::eNetIfMedia));
    }
    // Nothing of it reached the module.
    EXPECT_EQ(sim->GetParam(kFirst, "name"), "Rack HDMI");
    EXPECT_NE(sim->GetParam(kFirst, "address"), "192.168.77.5");
    page.infoNameLineEdit->setText(QString());
}

TEST_F(ModuleChoice, AModuleHeldByAnotherProgramIsListedAndPickedUpWhenFreed)
{
    window->SetBusyPortCheckInterval(std::chrono::milliseconds(200));
    PortHold hold(sim->PortPath(kZor));
    ASSERT_TRUE(hold.Locked());
    ASSERT_TRUE(Change(false, kSecond)); // any device change rescans

    EXPECT_EQ(EntryOf(kZor), -1);
    QComboBox* combo = Combo(*window);
    int busyEntry = -1;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).endsWith(" - in use by another program"))
            busyEntry = i;
    ASSERT_GE(busyEntry, 0);
    auto* model = qobject_cast<QStandardItemModel*>(combo->model());
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->item(busyEntry)->isEnabled()) << "a held module cannot be chosen";
    EXPECT_EQ(window->BusyPorts().size(), 1);
    EXPECT_EQ(window->LastConnectedSerialNumber(), kFirst);

    // Freed: listed without Refresh, and the module the user works on stays connected.
    hold.Release();
    EXPECT_TRUE(WindowDriver::WaitFor([] { return EntryOf(kZor) >= 0; }, 20000));
    ASSERT_TRUE(WindowDriver::WaitIdle(*window));
    EXPECT_TRUE(window->BusyPorts().isEmpty());
    EXPECT_EQ(window->LastConnectedSerialNumber(), kFirst);
    EXPECT_TRUE(window->CmdEngine()->IsConnected());
    window->SetBusyPortCheckInterval(std::chrono::milliseconds(2000));
}

TEST_F(ModuleChoice, AModuleThatFailsToConnectShowsNothingOfTheModuleBefore)
{
    const DevicePage& before = window->ShownPage();
    ASSERT_FALSE(before.control.macAddressLineEdit->text().isEmpty());
    ASSERT_TRUE(sim->SetFaults(kSecond, "silent=1"));
    const int entry = EntryOf(kSecond);
    ASSERT_GE(entry, 0);
    WindowDriver::SelectEntry(*window, entry, 30000);
    EXPECT_FALSE(window->CmdEngine()->IsConnected());
    EXPECT_TRUE(Status(*window).startsWith("Connection to module failed")) << Status(*window).toStdString();
    EXPECT_TRUE(Status(*window).contains(kSecond)) << Status(*window).toStdString();
    const DevicePage& shown = window->ShownPage();
    for (const NetworkTab* tab : {&shown.control, &shown.media}) {
        if (!tab->exists())
            continue;
        EXPECT_EQ(tab->ipAddressLineEdit->text(), "");
        EXPECT_EQ(tab->macAddressLineEdit->text().remove(':'), ""); // the field's mask keeps its colons
        EXPECT_EQ(tab->ipAddressStatus->text(), "");
    }
    EXPECT_EQ(window->ShownPage().imageSerialNumberLabel->text(), "No Device");
    ASSERT_TRUE(sim->SetFaults(kSecond, "silent=0"));
}

TEST_F(ModuleChoice, ASilentModuleIsShownAsSilentAndItsPageIsReadAgainWhenItAnswers)
{
    window->SetStatusPollPause(std::chrono::milliseconds(500));
    const DevicePage& page = window->ShownPage();
    ASSERT_TRUE(sim->SetFaults(kFirst, "silent=1"));
    ASSERT_TRUE(WindowDriver::WaitFor([] { return Status(*window).startsWith("Module is not answering"); }, 15000));
    // The page does not claim a link state it could not read.
    EXPECT_NE(page.control.lanStatusLabel->text(), "Connected");
    // A name set while the module is silent fails, and the page refreshed then says what it could
    // not read instead of showing it blank.
    page.infoNameLineEdit->setText("While Silent");
    page.infoSetNamePushButton->click();
    EXPECT_FALSE(page.imageSerialNumberLabel->text().contains("Version:  Sn:"))
        << page.imageSerialNumberLabel->text().toStdString();
    EXPECT_TRUE(page.imageSerialNumberLabel->text().endsWith(QString("Sn: ") + kFirst))
        << page.imageSerialNumberLabel->text().toStdString();

    ASSERT_TRUE(sim->SetParam(kFirst, "name", "Back Again"));
    ASSERT_TRUE(sim->SetFaults(kFirst, "silent=0"));
    EXPECT_TRUE(WindowDriver::WaitFor([] { return Status(*window) == "Connected to module"; }, 15000));
    EXPECT_TRUE(WindowDriver::WaitFor([&] { return page.infoNameLineEdit->text() == "Back Again"; }, 5000));
    // Read again without F5.
    EXPECT_EQ(page.updateCurrVersionLineEdit->text(), QString::fromStdString(sim->GetParam(kFirst, "fw")));
    EXPECT_EQ(page.control.lanStatusLabel->text(), "Connected");
    EXPECT_TRUE(page.imageSerialNumberLabel->text().contains(QString("Sn: ") + kFirst));
    EXPECT_FALSE(page.imageSerialNumberLabel->text().contains("unknown"));
    sim->SetParam(kFirst, "name", "Rack HDMI");
    window->SetStatusPollPause(std::chrono::milliseconds(10000));
}
