// Firmware updates started from the window against simulated modules: the whole successful update
// as the user sees it (messages, boxes, progress bar, the module's return with its new firmware,
// the window back to normal), the refusals and failures the window adds to the sequence's own, and
// a module that never comes back, with the reset of its update state on its next connection.
#include "modal_responder.h"
#include "pending_resets.h"
#include "short_update_timing.h"
#include "sim_window_suite.h"
#include "update_history.h"
#include "window_driver.h"
#include "ylos_image.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

const char kOkSerial[] = "UPW00001";
const char kRefuseSerial[] = "UPW00002";
const char kBadImageSerial[] = "UPW00003";
const char kGoneSerial[] = "UPW00004";
const char kPulledSerial[] = "UPW00005";
const char kSilentSerial[] = "UPW00006";
const char kNewVersion[] = "3.0.0";

QString WriteImage(const QTemporaryDir& dir, const std::string& version, size_t size = 48 * 1024)
{
    std::vector<uint8_t> payload(size);
    std::mt19937 random(11);
    for (uint8_t& byte : payload)
        byte = uint8_t(random());
    const QString path = dir.filePath(QString("fw-%1.ylos").arg(QString::fromStdString(version)));
    return WriteYlosImage(path.toStdString(), version, payload) ? path : QString();
}

int IndexOf(const QStringList& log, const QString& entry, int from = 0)
{
    return int(log.indexOf(entry, from));
}

} // namespace

class UpdateWindow : public SimWindowSuite
{
protected:
    static void SetUpTestSuite()
    {
        const std::string quick = kQuickModuleTimings;
        StartSuite(
            {std::string("type=ZORLINK,name=Upd Ok,serial=") + kOkSerial + quick,
             std::string("type=ZORLINK,name=Upd Refuse,serial=") + kRefuseSerial + quick,
             std::string("type=ZORLINK,name=Upd Bad,serial=") + kBadImageSerial + quick + ",verify=fail",
             std::string("type=ZORLINK,name=Upd Gone,serial=") + kGoneSerial + quick + ",noreturn=1",
             std::string("type=ZORLINK,name=Upd Pulled,serial=") + kPulledSerial + quick + ",unplug=verification",
             std::string("type=ZORLINK,name=Upd Silent,serial=") + kSilentSerial + quick + ",mute=verification"});
        if (HasFatalFailure())
            return;
        // The window's update runs at shortened intervals; the real ones are covered by the update
        // sequence's own real-timing test.
        window->SetUpdateTiming(ShortWindowUpdateTiming());
        image = WriteImage(*images, kNewVersion);
        ASSERT_FALSE(image.isEmpty());
        Record();
    }
    static void TearDownTestSuite() { StopSuite(); }

    // Every message the workers post, every status line text they post and every value of the
    // page's progress bar, in the order the window receives them; boxes are added by ModalResponder.
    static void Record()
    {
        auto message = [](QString text, int) { log.append("msg:" + text); };
        auto status = [](QString text) { log.append("status:" + text); };
        QObject::connect(&window->FirmwareWorker(), &UpdateFirmwareThread::PostUpdateProgressMessage, window, message);
        QObject::connect(&window->ReconnectWorker(), &ReconnectThread::PostUpdateProgressMessage, window, message);
        QObject::connect(&window->CleanupWorker(), &UpdateCleanupThread::PostUpdateProgressMessage, window, message);
        QObject::connect(&window->ReconnectWorker(), &ReconnectThread::PostAppStatusMessage, window, status);
        QObject::connect(&window->CleanupWorker(), &UpdateCleanupThread::PostAppStatusMessage, window, status);
        QObject::connect(window->Page(1).updateProgressBar, &QProgressBar::valueChanged, window,
                         [](int value) { log.append(QString("bar:%1").arg(value)); });
    }

    // Clicks the Update button of the shown page, answering the boxes with actions, and waits until
    // the window is idle again (no worker left).
    static void Click(ModalResponder& answerer, int timeoutMs = 60000)
    {
        QPushButton* button = window->ShownPage().updatePushButton;
        ASSERT_TRUE(button->isEnabled());
        button->click();
        ASSERT_TRUE(WaitUpdateOver(timeoutMs));
        EXPECT_TRUE(answerer.Done()) << "boxes answered: " << log.filter("box:").join(", ").toStdString();
    }

    static std::string Param(const char* serial, const char* name) { return sim->GetParam(serial, name); }
    static QString Label() { return window->ShownPage().updateProgressMessageLabel->text(); }
    static QString Status() { return window->GlobalStatusLabel()->text(); }

    // The label shows all of its text: no line of it falls outside the label.
    static bool ShowsWholeText(QLabel* label)
    {
        label->ensurePolished();
        const QRect room = label->contentsRect();
        const QRect needed =
            label->fontMetrics().boundingRect(room, int(label->alignment()) | Qt::TextWordWrap, label->text());
        return label->wordWrap() && needed.height() <= room.height() && needed.width() <= room.width();
    }
    // The update's last message stands out from the other messages.
    static bool StandsOut(QLabel* label)
    {
        label->ensurePolished();
        return label->font().bold() &&
               label->palette().color(QPalette::WindowText) != window->palette().color(QPalette::WindowText);
    }
    static QList<int> BarValues()
    {
        QList<int> values;
        for (const QString& entry : log.filter(QRegularExpression("^bar:")))
            values << entry.mid(4).toInt();
        return values;
    }

    // The window is back to normal operation.
    static void ExpectIdle()
    {
        EXPECT_FALSE(window->HasUpdateWorkers());
        EXPECT_FALSE(window->IsUpdating());
        EXPECT_FALSE(window->IsReconnecting());
        EXPECT_FALSE(window->IsRebootPending());
        EXPECT_TRUE(window->IsStatusPolling());
        EXPECT_FALSE(window->UpdateProgressTimer()->isActive());
        EXPECT_TRUE(window->GlobalDeviceComboBox()->isEnabled());
    }

    static QStringList log;
};

QStringList UpdateWindow::log;

TEST_F(UpdateWindow, FullUpdateFromTheWindow)
{
    ASSERT_TRUE(Select(kOkSerial));
    ResetUpdateState(kOkSerial);
    log.clear();
    const int max = window->GetProgressMaxValue();
    EXPECT_EQ(max, 320);

    // Each box stays open a little over one update timer tick, as it would for a user.
    ModalResponder answerer({"file:" + image, "&Confirm", "&Confirm", "&Reboot"}, &log, 700);
    // A second click and a Refresh while the file goes over change nothing and open nothing.
    bool refreshedDuringUpdate = false;
    const QMetaObject::Connection transferring =
        QObject::connect(&window->FirmwareWorker(), &UpdateFirmwareThread::PostUpdateProgressMessage, window,
                         [&refreshedDuringUpdate](QString text, int) {
                             if (!text.startsWith("Transferring") || !window->IsUpdating() || window->IsReconnecting())
                                 return;
                             window->ShownPage().updatePushButton->click();
                             refreshedDuringUpdate = window->Refresh();
                         });
    Click(answerer);
    QObject::disconnect(transferring);
    EXPECT_TRUE(refreshedDuringUpdate);

    const QStringList messages = log.filter(QRegularExpression("^(msg|box):"));
    const QString rebooting = "msg:Rebooting the module...";
    const QStringList expected = {"box:Upload a file",
                                  "box:Software Update Confirmation",
                                  "msg:Transferring file... ",
                                  "msg:File transfer succeeded",
                                  "msg:Verifying firmware image",
                                  "msg:Firmware image verified",
                                  "box:Confirm Update",
                                  "msg:Committing firmware image",
                                  "msg:Firmware image committed",
                                  "box:Zor-Link",
                                  "msg:Reconnecting...",
                                  rebooting};
    ASSERT_GE(messages.size(), expected.size() + 2) << messages.join("\n").toStdString();
    EXPECT_EQ(messages.mid(0, expected.size()), expected) << messages.join("\n").toStdString();
    // One more full stop each second until the module is back, then the end.
    int i = int(expected.size());
    for (QString dots = rebooting + "."; i < messages.size() && messages[i] == dots; ++i, dots += ".") {
    }
    EXPECT_EQ(messages.mid(i), QStringList({"msg:Connected to the module.", "msg:Update Succeeded"}))
        << messages.join("\n").toStdString();
    EXPECT_EQ(Label(), "Update Succeeded");
    EXPECT_TRUE(log.contains("status:Waiting for reboot to complete"));

    // The boxes' texts.
    ASSERT_EQ(answerer.texts.size(), 4);
    EXPECT_EQ(answerer.titles.value(0), "Upload a file");
    EXPECT_EQ(answerer.texts[0], ".YLOS (*.ylos)");
    EXPECT_EQ(answerer.texts[1],
              "Update the Zor-Link with fw-3.0.0.ylos?\n\nThe update should take about 30 seconds and will require "
              "a reboot.\n\nModule: \"Upd Ok\" (serial number UPW00001)");
    EXPECT_EQ(answerer.texts[2], "Commit Uploaded File?\n\nModule: \"Upd Ok\" (serial number UPW00001)");
    EXPECT_EQ(answerer.texts[3], "The Zor-Link must now reboot.\n\nModule: \"Upd Ok\" (serial number UPW00001)");

    // One bar over the whole update: it moves during the transfer and again while the module
    // reboots, never goes back, and is full only once the module is back.
    const QList<int> bar = BarValues();
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end())) << log.filter("bar:").join(" ").toStdString();
    const int top = IndexOf(log, QString("bar:%1").arg(max));
    ASSERT_GE(top, 0) << log.join("\n").toStdString();
    EXPECT_GT(top, IndexOf(log, "msg:Connected to the module."));
    const int reconnecting = IndexOf(log, "msg:Reconnecting...");
    EXPECT_GT(reconnecting, 0);
    const int away = int(log.indexOf(QRegularExpression("bar:\\d+"), reconnecting));
    EXPECT_LT(away, top) << "moves while the module is away";
    EXPECT_GT(log.value(away).mid(4).toInt(), bar.value(0)) << log.filter("bar:").join(" ").toStdString();
    EXPECT_EQ(window->ShownPage().updateProgressBar->value(), max);
    EXPECT_EQ(window->GetProgressMode(), 0);
    // The outcome stands out and the status line says the same of the module.
    EXPECT_TRUE(StandsOut(window->ShownPage().updateProgressMessageLabel));
    EXPECT_EQ(Status(), QString("Zor-Link %1: Update Succeeded").arg(kOkSerial));

    // The module went away, came back with the new firmware and is connected again.
    EXPECT_NE(sim->WaitForTranscript({"\"reboot\"", kOkSerial}, 1000), "");
    EXPECT_EQ(Param(kOkSerial, "fw"), kNewVersion);
    EXPECT_TRUE(window->CmdEngine()->IsConnected());
    EXPECT_EQ(window->LastConnectedSerialNumber(), kOkSerial);
    EXPECT_EQ(window->GetUpdateResult(), 0);
    EXPECT_EQ(window->ShownPage().updateCurrVersionLineEdit->text(), kNewVersion);
    EXPECT_EQ(Param(kOkSerial, "lock"), "0");
    EXPECT_FALSE(window->IsUpdateFinished());
    ExpectIdle();
    // The update went into the update history.
    const QList<QJsonObject> history = CUpdateHistory().Read(kOkSerial);
    ASSERT_FALSE(history.isEmpty());
    EXPECT_EQ(history.last()["result"].toInt(-1), 0);
    EXPECT_FALSE(history.last()["firmwareBefore"].toString().isEmpty());
    EXPECT_EQ(history.last()["firmwareAfter"].toString(), kNewVersion);
    EXPECT_EQ(history.last()["imageFile"].toString(), QFileInfo(image).fileName());
    EXPECT_EQ(history.last()["imageSha256"].toString(), CUpdateHistory::FileSha256(image));
    // Status polling runs again: the page follows a change made on the module.
    sim->SetParam(kOkSerial, "link", "0");
    EXPECT_TRUE(WindowDriver::WaitFor(
        [] { return window->ShownPage().control.lanStatusLabel->text().contains("Disconnected"); }, 5000));
    sim->SetParam(kOkSerial, "link", "1");
}

// Refused before any worker starts: the status line says why (nothing for a cancel), nothing shows
// on the update label, and the module is released unless another system holds its lock.
struct Refusal {
    const char* name;
    const char* lock;    // upload lock before the click
    QStringList actions; // "IMAGE" stands for the image file
    int result;
    const char* status; // status line afterwards; nullptr: unchanged
    const char* stateAfter;
    const char* lockAfter;
};

void PrintTo(const Refusal& c, std::ostream* os)
{
    *os << c.name;
}

class UpdateWindowRefusal : public UpdateWindow, public ::testing::WithParamInterface<Refusal>
{
};

TEST_P(UpdateWindowRefusal, LeavesTheWindowIdle)
{
    const Refusal& c = GetParam();
    ASSERT_TRUE(Select(kRefuseSerial));
    ResetUpdateState(kRefuseSerial);
    sim->SetParam(kRefuseSerial, "lock", c.lock);
    log.clear();
    const QString statusBefore = Status();
    QStringList actions = c.actions;
    actions.replaceInStrings("IMAGE", image);
    ModalResponder answerer(actions, &log);
    Click(answerer, 15000);

    EXPECT_EQ(window->GetUpdateResult(), c.result);
    EXPECT_TRUE(window->IsUpdateFinished());
    EXPECT_EQ(Status(), c.status ? QString(c.status) : statusBefore);
    EXPECT_EQ(Label(), "");
    EXPECT_EQ(log.filter("msg:"), QStringList());
    EXPECT_EQ(Param(kRefuseSerial, "updatestate"), c.stateAfter);
    EXPECT_EQ(Param(kRefuseSerial, "lock"), c.lockAfter);
    EXPECT_TRUE(window->CmdEngine()->IsConnected());
    ExpectIdle();
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, UpdateWindowRefusal,
    ::testing::Values(
        Refusal{"CancelAtFileDialog", "0", {"Escape"}, 9, nullptr, "8", "0"},
        Refusal{"FirstConfirmationRefused", "0", {"file:IMAGE", "&Cancel"}, 9, nullptr, "8", "0"},
        Refusal{"FirstConfirmationEscaped", "0", {"file:IMAGE", "Escape"}, 9, nullptr, "8", "0"},
        Refusal{"LockHeldElsewhere", "1", {}, 1, "Another system is updating the device. Update ignored.", "0", "1"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// Failures after the workers started: the update label ends with the result, the reboot is never
// requested and the cleanup puts the module's update state and lock back.
struct Failure {
    const char* name;
    const char* serial;
    QStringList actions;
    const char* lastMessage;
};
// The status line after a failure names the module and says the same as the update message.

void PrintTo(const Failure& c, std::ostream* os)
{
    *os << c.name;
}

class UpdateWindowFailure : public UpdateWindow, public ::testing::WithParamInterface<Failure>
{
};

TEST_P(UpdateWindowFailure, ReportsAndResetsTheModule)
{
    const Failure& c = GetParam();
    ASSERT_TRUE(Select(c.serial));
    ResetUpdateState(c.serial);
    log.clear();
    QStringList actions = c.actions;
    actions.replaceInStrings("IMAGE", image);
    ModalResponder answerer(actions, &log);
    Click(answerer);

    EXPECT_EQ(Label(), c.lastMessage);
    EXPECT_EQ(Status(), QString("Zor-Link %1: %2").arg(c.serial, c.lastMessage));
    EXPECT_TRUE(StandsOut(window->ShownPage().updateProgressMessageLabel));
    EXPECT_TRUE(ShowsWholeText(window->ShownPage().updateProgressMessageLabel));
    EXPECT_LT(window->ShownPage().updateProgressBar->value(), window->GetProgressMaxValue()) << "full only on success";
    EXPECT_FALSE(log.contains("msg:Reconnecting..."));
    EXPECT_EQ(log.filter("box:").size(), c.actions.size()) << "no reboot box";
    EXPECT_EQ(Param(c.serial, "updatestate"), "0");
    EXPECT_EQ(Param(c.serial, "lock"), "0");
    EXPECT_FALSE(window->GetResetUpdateOnReconnect());
    EXPECT_FALSE(window->IsUpdateFinished());
    EXPECT_TRUE(window->CmdEngine()->IsConnected());
    ExpectIdle();
}

INSTANTIATE_TEST_SUITE_P(Failures, UpdateWindowFailure,
                         ::testing::Values(Failure{"CommitConfirmationRefused",
                                                   kRefuseSerial,
                                                   {"file:IMAGE", "&Confirm", "&Cancel"},
                                                   "Update Failed: Update aborted"},
                                           Failure{"VerificationFailed",
                                                   kBadImageSerial,
                                                   {"file:IMAGE", "&Confirm"},
                                                   "Update Failed: Image verification failed"}),
                         [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });

// The module is pulled out during verification and plugged in again: the failure names the cause
// and how the module is left, the module is put back once as soon as it is connected again, and
// the next click on Update goes through.
TEST_F(UpdateWindow, ModulePulledDuringVerificationIsPutBackAndUpdatesNextTime)
{
    ASSERT_TRUE(Select(kPulledSerial));
    ResetUpdateState(kPulledSerial);
    log.clear();
    {
        ModalResponder pulled({"file:" + image, "&Confirm"}, &log);
        Click(pulled, 120000);
    }

    EXPECT_EQ(Label(), "Update Failed: the module was disconnected during verification");
    EXPECT_TRUE(log.contains(QString("status:Zor-Link %1: Update Failed: the module was disconnected during "
                                     "verification. The module is still locked for updates; it is released when it "
                                     "is connected again")
                                 .arg(kPulledSerial)))
        << log.filter("status:").join(" | ").toStdString();
    EXPECT_TRUE(ShowsWholeText(window->ShownPage().updateProgressMessageLabel));
    EXPECT_TRUE(ShowsWholeText(window->GlobalStatusLabel()));
    EXPECT_EQ(Param(kPulledSerial, "updatestate"), "3");
    EXPECT_EQ(Param(kPulledSerial, "lock"), "1");
    EXPECT_TRUE(window->GetResetUpdateOnReconnect());
    ExpectIdle();

    ASSERT_TRUE(sim->Plug(kPulledSerial));
    ASSERT_TRUE(WindowDriver::WaitFor([] { return Param(kPulledSerial, "lock") == "0"; }, 60000))
        << "put back when connected again";
    EXPECT_EQ(Param(kPulledSerial, "updatestate"), "8");
    ASSERT_TRUE(WindowDriver::WaitIdle(*window, 60000));
    ASSERT_TRUE(window->LastConnectedSerialNumber() == kPulledSerial || Select(kPulledSerial));
    EXPECT_FALSE(window->GetResetUpdateOnReconnect());
    EXPECT_EQ(sim->CountWrites(kPulledSerial, 518, 8), 1);
    EXPECT_EQ(sim->CountWrites(kPulledSerial, 526, 0), 1);

    log.clear();
    ModalResponder next({"file:" + image, "&Confirm", "&Confirm", "&Reboot"}, &log);
    Click(next, 120000);
    EXPECT_EQ(Label(), "Update Succeeded") << log.join(" | ").toStdString();
    EXPECT_EQ(Param(kPulledSerial, "fw"), kNewVersion);
    EXPECT_EQ(sim->CountWrites(kPulledSerial, 526, 0), 1) << "nothing more to put back";
    ExpectIdle();
}

// The module stops answering during verification: the failure says so (not that the image failed
// verification), and the status line says the same of the module and how it is left.
TEST_F(UpdateWindow, ModuleThatStopsAnsweringIsReportedAsSuch)
{
    ASSERT_TRUE(Select(kSilentSerial));
    ResetUpdateState(kSilentSerial);
    log.clear();
    ModalResponder answerer({"file:" + image, "&Confirm"}, &log);
    Click(answerer, 120000);

    const QString outcome = "Update Failed: the module stopped answering during verification";
    EXPECT_EQ(Label(), outcome);
    EXPECT_TRUE(StandsOut(window->ShownPage().updateProgressMessageLabel));
    EXPECT_TRUE(log.contains(QString("status:Zor-Link %1: %2. The module is still locked for updates; it is released "
                                     "when it is connected again")
                                 .arg(kSilentSerial, outcome)))
        << log.filter("status:").join(" | ").toStdString();
    EXPECT_NE(Status(), "Connected to module");
    EXPECT_TRUE(ShowsWholeText(window->GlobalStatusLabel()));
    ExpectIdle();
    ASSERT_TRUE(sim->SetFaults(kSilentSerial, "silent=0"));
}

// Sits through the whole reconnect wait (45 checks at shortened intervals).
TEST_F(UpdateWindow, ModuleThatNeverComesBackIsResetOnItsNextConnection)
{
    ASSERT_TRUE(Select(kGoneSerial));
    ResetUpdateState(kGoneSerial);
    log.clear();
    ModalResponder answerer({"file:" + image, "&Confirm", "&Confirm", "Escape"}, &log);
    Click(answerer, 120000);

    EXPECT_EQ(Label(), "Update Failed: Could not reconnect with module");
    const QStringList waits = log.filter("msg:Rebooting the module...");
    ASSERT_FALSE(waits.isEmpty());
    EXPECT_EQ(waits.last(), "msg:Rebooting the module..." + QString(45, '.'));
    EXPECT_EQ(window->GetUpdateResult(), 7);
    EXPECT_NE(sim->WaitForTranscript({"\"reboot\"", kGoneSerial}, 1000), "") << "Escape still reboots";
    // The port was closed: the module's update state could not be put back, so it is deferred.
    EXPECT_TRUE(window->GetResetUpdateOnReconnect());
    ExpectIdle();

    // When the module shows up again, its update state and lock are put back on connection.
    sim->SetParam(kGoneSerial, "updatestate", "7");
    sim->SetParam(kGoneSerial, "lock", "1");
    ASSERT_TRUE(sim->Plug(kGoneSerial));
    ASSERT_TRUE(WindowDriver::WaitFor([] { return Param(kGoneSerial, "updatestate") == "8"; }, 20000));
    EXPECT_EQ(Param(kGoneSerial, "lock"), "0");
    EXPECT_TRUE(WindowDriver::WaitIdle(*window));
    EXPECT_FALSE(window->GetResetUpdateOnReconnect());
}

// Closing the window while an update runs asks first, naming the module and what becomes of it;
// a close the user confirms leaves the update recorded as interrupted.
const char kClosedSerial[] = "UPC00001";

class UpdateWindowClose : public SimWindowSuite
{
protected:
    static void SetUpTestSuite()
    {
        StartSuite({std::string("type=ZORLINK,name=Upd Close,serial=") + kClosedSerial + kQuickModuleTimings});
        if (HasFatalFailure())
            return;
        window->SetUpdateTiming(ShortWindowUpdateTiming());
        // Long enough that the transfer still runs while the window is closed.
        image = WriteImage(*images, kNewVersion, 1024 * 1024);
        ASSERT_FALSE(image.isEmpty());
    }
    static void TearDownTestSuite() { StopSuite(); }
};

TEST_F(UpdateWindowClose, ClosingDuringAnUpdateAsksAndRecordsTheUpdateAsInterrupted)
{
    ASSERT_TRUE(Select(kClosedSerial));
    const qsizetype entriesBefore = CUpdateHistory().Read(kClosedSerial).size();
    {
        ModalResponder start({"file:" + image, "&Confirm"});
        window->ShownPage().updatePushButton->click();
        ASSERT_TRUE(start.WaitDone(10000));
    }
    ASSERT_TRUE(WindowDriver::WaitFor([] { return window->IsUpdating(); }, 5000));
    QApplication::setQuitOnLastWindowClosed(false);
    const struct {
        const char* answer;
        bool closes;
    } cases[] = {{"&Cancel", false}, {"Enter", false}, {"&Confirm", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ASSERT_TRUE(window->IsUpdating()) << "the transfer ended before the window was closed";
        ModalResponder boxes({c.answer});
        window->close();
        ASSERT_EQ(boxes.titles, QStringList{"Firmware Update Running"});
        EXPECT_TRUE(boxes.texts.value(0).contains("the update is abandoned")) << boxes.texts.value(0).toStdString();
        EXPECT_TRUE(boxes.texts.value(0).endsWith("Module: \"Upd Close\" (serial number UPC00001)"))
            << boxes.texts.value(0).toStdString();
        EXPECT_EQ(window->isVisible(), !c.closes);
    }
    QApplication::setQuitOnLastWindowClosed(true);
    const QList<QJsonObject> history = CUpdateHistory().Read(kClosedSerial);
    ASSERT_EQ(history.size(), entriesBefore + 1);
    EXPECT_EQ(history.last()["result"].toInt(-1), 9);
    EXPECT_TRUE(history.last()["resultText"].toString().startsWith("Interrupted"))
        << history.last()["resultText"].toString().toStdString();
    // The rest of the update writes no second entry (its commit is refused here).
    ModalResponder rest({"&Cancel"});
    ASSERT_TRUE(WaitUpdateOver(120000));
    EXPECT_EQ(CUpdateHistory().Read(kClosedSerial).size(), entriesBefore + 1);
}

// A put-back that another program of this host recorded (qlixctl, say) is applied when the window
// connects the module, though this window never updated it; a module that shows an update this
// host never wrote is left alone and its entry dropped.
struct PendingPutBack {
    const char* name;
    const char* serial;
    const char* state; // the module's update state, with its lock held
    const char* stateAfter;
    const char* lockAfter;
};

const char kNeutralSerial[] = "UPP00001";
const char kOursSerial[] = "UPP00002";
const char kOtherHostSerial[] = "UPP00003";

class PendingPutBackWindow : public SimWindowSuite, public ::testing::WithParamInterface<PendingPutBack>
{
protected:
    static void SetUpTestSuite()
    {
        StartSuite({std::string("type=ZORLINK,name=Neutral,serial=") + kNeutralSerial,
                    std::string("type=ZORLINK,name=Left Locked,serial=") + kOursSerial,
                    std::string("type=ZORLINK,name=Other Host,serial=") + kOtherHostSerial});
    }
    static void TearDownTestSuite() { StopSuite(); }
};

TEST_P(PendingPutBackWindow, AppliedOnConnectionOnlyToThisHostsUpdate)
{
    const PendingPutBack& c = GetParam();
    ASSERT_TRUE(Select(kNeutralSerial));
    sim->SetParam(c.serial, "updatestate", c.state);
    sim->SetParam(c.serial, "lock", "1");
    // This host wrote the locked and the verifying states before the module went away.
    ASSERT_TRUE(CPendingResets().Record({c.serial, 1u << 1 | 1u << 3, QDateTime::currentDateTimeUtc()}));
    const size_t before = sim->TranscriptLines().size();

    ASSERT_TRUE(Select(c.serial));
    ASSERT_TRUE(WindowDriver::WaitIdle(*window));

    EXPECT_EQ(sim->GetParam(c.serial, "updatestate"), c.stateAfter);
    EXPECT_EQ(sim->GetParam(c.serial, "lock"), c.lockAfter);
    const bool ours = std::string(c.stateAfter) != c.state;
    EXPECT_EQ(sim->CountWrites(c.serial, 518, 8, before), ours ? 1 : 0);
    EXPECT_EQ(sim->CountWrites(c.serial, 526, 0, before), ours ? 1 : 0);
    EXPECT_FALSE(CPendingResets().Find(c.serial).has_value());
    EXPECT_FALSE(window->IsResetPending(c.serial));
}

INSTANTIATE_TEST_SUITE_P(Modules, PendingPutBackWindow,
                         ::testing::Values(PendingPutBack{"ThisHostsUpdate", kOursSerial, "3", "8", "0"},
                                           PendingPutBack{"AnotherHostsUpdate", kOtherHostSerial, "2", "2", "1"}),
                         [](const ::testing::TestParamInfo<PendingPutBack>& info) {
                             return std::string(info.param.name);
                         });
