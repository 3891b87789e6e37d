// The window under rude timings: a module chosen while a scan runs, selections, Refresh and USB
// events while an update starts, and a module that never comes back while Refresh finds others.
#include "modal_responder.h"
#include "short_update_timing.h"
#include "sim_window_suite.h"
#include "update_history.h"
#include "window_driver.h"
#include "ylos_image.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const char kFirst[] = "UPT00001";
const char kSecond[] = "UPT00002";
const char kGone[] = "UPT00003";
const char kSpare[] = "UPT00004";
const char* const kAll[] = {kFirst, kSecond, kGone, kSpare};

QString WriteImage(const QTemporaryDir& dir)
{
    const QString path = dir.filePath("fw-3.0.0.ylos");
    return WriteYlosImage(path.toStdString(), "3.0.0", std::vector<uint8_t>(16 * 1024, 0x5a)) ? path : QString();
}

} // namespace

class WindowTiming : public SimWindowSuite
{
protected:
    static void SetUpTestSuite()
    {
        std::vector<std::string> specs;
        for (const char* serial : kAll)
            specs.push_back(std::string("type=ZORLINK,serial=") + serial + kQuickModuleTimings +
                            (serial == kGone ? ",noreturn=1" : ""));
        StartSuite(specs);
        if (HasFatalFailure())
            return;
        image = WriteImage(*images);
        ASSERT_FALSE(image.isEmpty());
        window->SetUpdateTiming(ShortWindowUpdateTiming());
    }
    static void TearDownTestSuite() { StopSuite(); }
    void SetUp() override
    {
        SimWindowSuite::SetUp();
        if (IsSkipped())
            return;
        for (const char* serial : kAll)
            ResetUpdateState(serial);
    }

    // Chooses the entry as the user does, without waiting for a connection.
    static void Choose(const char* serial)
    {
        QComboBox* combo = window->GlobalDeviceComboBox();
        const int index = EntryOf(serial);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // Update state and lock of every module, as the modules hold them.
    static std::map<std::string, std::string> ModuleStates()
    {
        std::map<std::string, std::string> states;
        for (const char* serial : kAll)
            states[serial] = sim->GetParam(serial, "updatestate") + "/" + sim->GetParam(serial, "lock");
        return states;
    }
    static QString Label() { return window->ShownPage().updateProgressMessageLabel->text(); }
};

// A module chosen while the scan settles is not connected, and the scan greets every port itself:
// a silent port is not listed as a module.
TEST_F(WindowTiming, ChoiceDuringAScanIsIgnoredAndSilentPortsStayUnlisted)
{
    ASSERT_TRUE(Select(kFirst));
    ASSERT_TRUE(sim->SetFaults(kSpare, "silent=1"));
    window->Refresh();
    ASSERT_TRUE(window->IsDiscovering());
    Choose(kSecond);
    EXPECT_FALSE(window->CmdEngine()->IsConnected());
    ASSERT_TRUE(WindowDriver::WaitIdle(*window, 60000));

    QStringList entries;
    for (int i = 0; i < window->GlobalDeviceComboBox()->count(); ++i)
        entries << window->GlobalDeviceComboBox()->itemText(i);
    EXPECT_EQ(entries.size(), 3) << entries.join(", ").toStdString();
    EXPECT_EQ(entries.filter("Unknown Device").size(), 0) << entries.join(", ").toStdString();
    EXPECT_EQ(EntryOf(kSpare), -1);
    EXPECT_TRUE(window->CmdEngine()->IsConnected());
    EXPECT_EQ(window->LastConnectedSerialNumber(), kFirst);

    ASSERT_TRUE(sim->SetFaults(kSpare, "silent=0"));
    window->Refresh();
    ASSERT_TRUE(WindowDriver::WaitIdle(*window, 60000));
    EXPECT_GE(EntryOf(kSpare), 0);
}

// What happens while the update's start shows its file dialog; the start is then cancelled at the
// confirmation, which must release the module whose lock was taken and touch no other.
struct StartInterference {
    const char* name;
    enum Act { kChooseOther, kRefresh, kArrival, kRemoval } act;
};

void PrintTo(const StartInterference& c, std::ostream* os)
{
    *os << c.name;
}

class WindowTimingStart : public WindowTiming, public ::testing::WithParamInterface<StartInterference>
{
};

TEST_P(WindowTimingStart, KeepsTheModuleTheStartTalksTo)
{
    ASSERT_TRUE(WindowDriver::WaitIdle(*window, 60000));
    ASSERT_TRUE(Select(kFirst));
    sim->SetParam(kSecond, "updatestate", "5");
    const auto before = ModuleStates();

    bool acted = false;
    QTimer interfere;
    QObject::connect(&interfere, &QTimer::timeout, [&] {
        if (acted || !WindowDriver::ActiveModal())
            return;
        acted = true;
        switch (GetParam().act) {
        case StartInterference::kChooseOther:
            Choose(kSecond);
            break;
        case StartInterference::kRefresh:
            window->Refresh();
            break;
        case StartInterference::kArrival:
            window->DeviceAdded();
            break;
        case StartInterference::kRemoval:
            window->DeviceRemoved();
            break;
        }
    });
    interfere.start(50);
    ModalResponder answerer({"file:" + image, "&Cancel"}, nullptr, 1500);
    QPushButton* button = window->ShownPage().updatePushButton;
    ASSERT_TRUE(button->isEnabled());
    button->click();
    interfere.stop();
    EXPECT_TRUE(acted);
    EXPECT_TRUE(answerer.WaitDone(10000));
    ASSERT_TRUE(WaitUpdateOver(10000));
    ASSERT_TRUE(WindowDriver::WaitIdle(*window, 60000));

    EXPECT_EQ(window->GetUpdateResult(), int(eUpdateAborted));
    auto after = ModuleStates();
    EXPECT_EQ(after[kFirst], "8/0") << "the module whose lock was taken is released";
    after[kFirst] = before.at(kFirst);
    EXPECT_EQ(after, before) << "no other module was written";
    EXPECT_TRUE(window->CmdEngine()->IsConnected());
    EXPECT_EQ(window->LastConnectedSerialNumber(), kFirst);
    EXPECT_TRUE(window->GlobalDeviceComboBox()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(DuringTheFileDialog, WindowTimingStart,
                         ::testing::Values(StartInterference{"ChoiceOfAnotherModule", StartInterference::kChooseOther},
                                           StartInterference{"Refresh", StartInterference::kRefresh},
                                           StartInterference{"ModuleArrival", StartInterference::kArrival},
                                           StartInterference{"ModuleRemoval", StartInterference::kRemoval}),
                         [](const ::testing::TestParamInfo<StartInterference>& info) {
                             return std::string(info.param.name);
                         });

// The updated module never comes back while Refresh, pressed twice during the (shortened) wait,
// finds and connects the other modules: the update fails, no other module is written, and the
// updated module's put-back waits for its return.
TEST_F(WindowTiming, OtherModulesFoundDuringTheWaitAreNoReturn)
{
    ASSERT_TRUE(WindowDriver::WaitIdle(*window, 60000));
    ASSERT_TRUE(Select(kGone));
    // Two scans (3 s settle each) fit into the wait.
    CUpdateTiming timing = ShortWindowUpdateTiming();
    timing.reconnectPolls = 20;
    timing.reconnectPollMs = 1000;
    window->SetUpdateTiming(timing);
    for (const char* serial : {kFirst, kSecond, kSpare})
        sim->SetParam(serial, "updatestate", "5");
    const auto before = ModuleStates();

    int refreshes = 0;
    const QMetaObject::Connection waiting =
        QObject::connect(&window->ReconnectWorker(), &ReconnectThread::PostUpdateProgressMessage, window,
                         [&refreshes](QString text, int) {
                             if (refreshes > 0 || !text.startsWith("Rebooting the module..."))
                                 return;
                             refreshes = 2;
                             window->Refresh();
                             window->Refresh();
                         });
    ModalResponder answerer({"file:" + image, "&Confirm", "&Confirm", "&Reboot"});
    window->ShownPage().updatePushButton->click();
    ASSERT_TRUE(WaitUpdateOver(90000));
    QObject::disconnect(waiting);
    ASSERT_TRUE(WindowDriver::WaitIdle(*window, 60000));

    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(window->GetUpdateResult(), int(eUpdateReconnectFailed));
    EXPECT_EQ(Label(), "Update Failed: Could not reconnect with module");
    EXPECT_NE(window->LastConnectedSerialNumber(), kGone);
    // The last scan may still be on its way from the ended update when the window looks idle.
    EXPECT_TRUE(WindowDriver::WaitFor([] { return window->CmdEngine()->IsConnected(); }, 20000))
        << "another module was connected by the scans";
    auto after = ModuleStates();
    after[kGone] = before.at(kGone);
    EXPECT_EQ(after, before) << "no other module was written";
    EXPECT_TRUE(window->GetResetUpdateOnReconnect());

    // The updated module is put back when it is connected again.
    window->SetUpdateTiming(ShortWindowUpdateTiming());
    sim->SetParam(kGone, "updatestate", "7");
    sim->SetParam(kGone, "lock", "1");
    ASSERT_TRUE(sim->Plug(kGone));
    window->Refresh();
    ASSERT_TRUE(WindowDriver::WaitFor([] { return EntryOf(kGone) >= 0 && !window->IsDiscovering(); }, 60000));
    ASSERT_TRUE(WindowDriver::WaitIdle(*window, 60000));
    ASSERT_TRUE(Select(kGone));
    EXPECT_EQ(sim->GetParam(kGone, "updatestate"), "8");
    EXPECT_EQ(sim->GetParam(kGone, "lock"), "0");
    EXPECT_FALSE(window->GetResetUpdateOnReconnect());
}

// The updated module comes back while another program holds its port: the scan that the port's
// appearance starts finds it busy, and the window keeps looking until the port is free and finds
// it within the wait. The history has the version read from the updated module.
TEST_F(WindowTiming, ReturningModuleHeldByAnotherProgramIsFoundLater)
{
    ASSERT_TRUE(WindowDriver::WaitIdle(*window, 60000));
    ASSERT_TRUE(Select(kSecond));
    CUpdateTiming timing = ShortWindowUpdateTiming();
    timing.reconnectPolls = 30;
    timing.reconnectPollMs = 1000;
    window->SetUpdateTiming(timing);

    ModalResponder answerer({"file:" + image, "&Confirm", "&Confirm", "&Reboot"});
    window->ShownPage().updatePushButton->click();
    // Away for its reboot, then back: held at once, for longer than one scan.
    ASSERT_TRUE(WindowDriver::WaitFor([] { return !sim->WaitPublished(kSecond, 0); }, 60000));
    ASSERT_TRUE(WindowDriver::WaitFor([] { return sim->WaitPublished(kSecond, 0); }, 60000));
    const int held = ::open(sim->PortPath(kSecond).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    WindowDriver::WaitFor([] { return false; }, 5000);
    ::close(held);
    ASSERT_TRUE(WaitUpdateOver(90000));
    ASSERT_TRUE(WindowDriver::WaitIdle(*window, 60000));

    EXPECT_EQ(window->GetUpdateResult(), int(eUpdateSucceeded));
    EXPECT_EQ(window->LastConnectedSerialNumber(), kSecond);
    const QList<QJsonObject> history = CUpdateHistory().Read(kSecond);
    ASSERT_FALSE(history.isEmpty());
    EXPECT_EQ(history.last()["result"].toInt(), 0);
    EXPECT_EQ(history.last()["firmwareAfter"].toString(), "3.0.0");
}

// Two listed modules report one serial number: the update does not start on either, and the
// status line names both ports.
TEST_F(WindowTiming, SerialNumberListedTwiceIsNotUpdated)
{
    ASSERT_TRUE(WindowDriver::WaitIdle(*window, 60000));
    ASSERT_TRUE(sim->SetParam(kSpare, "serial", kFirst));
    window->Refresh();
    ASSERT_TRUE(WindowDriver::WaitIdle(*window, 60000));
    ASSERT_TRUE(Select(kFirst));
    const auto before = ModuleStates();

    ModalResponder answerer({"file:" + image, "&Confirm", "&Confirm", "&Reboot"});
    window->ShownPage().updatePushButton->click();
    const QString status = window->GlobalStatusLabel()->text();
    ASSERT_TRUE(WaitUpdateOver(90000));

    EXPECT_TRUE(status.startsWith(
        QString("Update refused: the serial number %1 is reported on more than one port").arg(kFirst)))
        << status.toStdString();
    EXPECT_TRUE(status.contains(QString::fromStdString(sim->PortPath(kFirst))) &&
                status.contains(QString::fromStdString(sim->PortPath(kSpare))))
        << status.toStdString();
    EXPECT_EQ(ModuleStates(), before);
    EXPECT_EQ(sim->GetParam(kFirst, "fw"), "2.1.0");
    EXPECT_EQ(sim->GetParam(kSpare, "fw"), "2.1.0");

    sim->SetParam(kSpare, "serial", kSpare);
    window->Refresh();
    ASSERT_TRUE(WindowDriver::WaitIdle(*window, 60000));
}

// While the updated module stays away, another listed module starts to report its serial number:
// that module is no return, and the update fails without writing to it.
TEST_F(WindowTiming, SerialNumberOnAnotherModulesPortIsNoReturn)
{
    ASSERT_TRUE(WindowDriver::WaitIdle(*window, 60000));
    ASSERT_TRUE(Select(kGone));
    CUpdateTiming timing = ShortWindowUpdateTiming();
    timing.reconnectPolls = 12;
    timing.reconnectPollMs = 1000;
    window->SetUpdateTiming(timing);
    sim->SetParam(kSpare, "updatestate", "5");
    sim->SetParam(kSpare, "lock", "1");

    bool changed = false;
    const QMetaObject::Connection waiting = QObject::connect(
        &window->ReconnectWorker(), &ReconnectThread::PostUpdateProgressMessage, window, [&changed](QString text, int) {
            if (changed || !text.startsWith("Rebooting the module..."))
                return;
            changed = true;
            sim->SetParam(kSpare, "serial", kGone);
        });
    ModalResponder answerer({"file:" + image, "&Confirm", "&Confirm", "&Reboot"});
    window->ShownPage().updatePushButton->click();
    ASSERT_TRUE(WaitUpdateOver(90000));
    QObject::disconnect(waiting);
    sim->SetParam(kSpare, "serial", kSpare);
    ASSERT_TRUE(WindowDriver::WaitIdle(*window, 60000));

    EXPECT_TRUE(changed);
    EXPECT_EQ(window->GetUpdateResult(), int(eUpdateReconnectFailed));
    EXPECT_EQ(sim->GetParam(kSpare, "updatestate"), "5");
    EXPECT_EQ(sim->GetParam(kSpare, "lock"), "1");
    ResetUpdateState(kSpare);
    sim->SetParam(kGone, "updatestate", "0");
    sim->SetParam(kGone, "lock", "0");
}
