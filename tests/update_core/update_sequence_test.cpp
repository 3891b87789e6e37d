// The firmware update sequence against simulated modules: the whole successful update, every
// refusal before the upload and every failure after it, with the module's update state and upload
// lock afterwards.

#include "cmd_engine.h"
#include "fixed_port_source.h"
#include "linux_serial_if.h"
#include "module_link.h"
#include "pending_resets.h"
#include "short_update_timing.h"
#include "sim_fixture.h"
#include "update_sequence.h"
#include "update_test_listener.h"
#include "ylos_image.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

const QString kSerial = "UPD00042";
// Short module timings keep the successful paths quick; the sequence's waits are shortened through
// its timing (one test runs at the real values).
const std::string kQuick = "verifyms=300,commitms=1200,rebootms=1500";

// A link on the simulated ports only (no USB ports are listed).
std::unique_ptr<CSerialIF> SimulatedPorts()
{
    return std::make_unique<CLinuxSerialIF>(std::make_unique<FixedPortSource>(std::vector<UsbTtyDevice>{}));
}

QString WriteImage(const QTemporaryDir& dir, const QString& name, const std::string& version, size_t size)
{
    std::vector<uint8_t> payload(size);
    std::mt19937 random(7);
    for (uint8_t& byte : payload)
        byte = uint8_t(random());
    const std::vector<uint8_t> image = MakeYlosImage(version, payload);
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(reinterpret_cast<const char*>(image.data()), qint64(image.size()));
    return path;
}

// Reads the sequence's progress every 5 ms on a thread of its own, as the window's timer does.
class ProgressSamples
{
public:
    explicit ProgressSamples(CUpdateSequence& sequence)
        : mThread([this, &sequence] {
              while (!mStop.load()) {
                  const double value = sequence.Progress();
                  if (mValues.empty() || mValues.back() != value)
                      mValues.push_back(value);
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          })
    {
    }
    ~ProgressSamples() { Stop(); }
    // The distinct values read, in order.
    std::vector<double> Stop()
    {
        mStop.store(true);
        if (mThread.joinable())
            mThread.join();
        return mValues;
    }

private:
    std::atomic<bool> mStop{false};
    std::vector<double> mValues;
    std::thread mThread;
};

std::string Join(const std::vector<double>& values)
{
    std::string text;
    for (double v : values)
        text += std::to_string(v) + " ";
    return text;
}

// One module, an engine connected to it, a listener and the sequence; the image is valid unless a
// test replaces the path.
class UpdateTest : public ::testing::Test
{
protected:
    // others: further modules attached beside the one updated.
    void Start(const std::string& spec, const std::vector<std::string>& others = {})
    {
        ASSERT_TRUE(mImageDir.isValid());
        std::vector<std::string> specs{"serial=" + kSerial.toStdString() + "," + spec};
        specs.insert(specs.end(), others.begin(), others.end());
        mSim = std::make_unique<SimFixture>(specs);
        ASSERT_TRUE(mSim->Start()) << mSim->Error();
        ASSERT_TRUE(mLink.Reconnect(kSerial));
        mListener.firmwareFile = WriteImage(mImageDir, "fw.ylos", "3.0.0", 48 * 1024);
        mListener.reconnect = [this](const QString& serialNumber) { return mLink.Reconnect(serialNumber); };
        mListener.conflictPorts = [this] { return mLink.ConflictPorts(); };
        mSequence.SetPendingResetsPath(PendingResetsPath());
    }

    QString PendingResetsPath() const { return mImageDir.filePath("pending-resets.json"); }

    // The module's own view of its update state and upload lock; -1 when it has no value.
    long long ModuleValue(const char* id)
    {
        const std::string value = mSim->GetParam(kSerial.toStdString(), id);
        return value.empty() ? -1 : std::stoll(value);
    }
    long long ModuleUpdateState() { return ModuleValue("518"); }
    long long ModuleUploadLock() { return ModuleValue("526"); }

    std::unique_ptr<SimFixture> mSim;
    QTemporaryDir mImageDir;
    CModuleLink mLink{SimulatedPorts()};
    UpdateTestListener mListener{mLink.Engine()};
    CUpdateSequence mSequence{mLink.Engine(), &mListener, ShortUpdateTiming()};
};

TEST_F(UpdateTest, FullUpdateBringsTheModuleBackWithTheNewFirmware)
{
    Start("type=ZORLINK,fw=2.1.0," + kQuick);
    // An image large enough that the transfer lasts many samples, even on a fast line.
    mListener.firmwareFile = WriteImage(mImageDir, "fw.ylos", "3.0.0", 1024 * 1024);
    ProgressSamples progress(mSequence);

    EXPECT_EQ(mSequence.Run(), eUpdateSucceeded);
    const std::vector<double> samples = progress.Stop();

    const QStringList messages = mListener.FoldedMessages();
    ASSERT_EQ(messages.size(), 10) << messages.join(" | ").toStdString();
    EXPECT_EQ(messages.mid(0, 7),
              (QStringList{"Transferring file... ", "File transfer succeeded", "Verifying firmware image",
                           "Firmware image verified", "Committing firmware image", "Firmware image committed",
                           "Reconnecting..."}));
    EXPECT_TRUE(messages[7].startsWith("Rebooting the module...")) << messages[7].toStdString();
    EXPECT_EQ(messages[8], "Connected to the module.");
    EXPECT_EQ(messages[9], "Update Succeeded");
    EXPECT_EQ(mListener.dialogs,
              (QStringList{"Software Update Confirmation|Update the Zor-Link with fw.ylos?\n\nThe update should take "
                           "about 30 seconds and will require a reboot.",
                           "Confirm Update|Commit Uploaded File?", "Zor-Link|The Zor-Link must now reboot."}));
    EXPECT_EQ(mListener.StatusMessages(),
              (QStringList{"Waiting for reboot to complete", "Zor-Link UPD00042: Update Succeeded"}));

    // Progress reached the top in both phases; the display was reset for the transfer, the commit
    // and the reconnection.
    EXPECT_FLOAT_EQ(mListener.progressAfterTransfer, 1.0f);
    EXPECT_FLOAT_EQ(mListener.progressAtCommitted, 1.0f);
    EXPECT_EQ(mListener.progressResets, (QList<int>{2, 2, 2}));
    // The whole update's progress moved through every phase and never went back; it was full only
    // once the module was back.
    EXPECT_TRUE(std::is_sorted(samples.begin(), samples.end())) << Join(samples);
    ASSERT_FALSE(samples.empty());
    // Full only once the update has succeeded: the sampler may still read the final value.
    const size_t beforeEnd = samples.back() == 1.0 ? samples.size() - 1 : samples.size();
    for (size_t i = 0; i < beforeEnd; ++i)
        EXPECT_LE(samples[i], CUpdateProgress::kBelowComplete) << Join(samples);
    for (int phase : {CUpdateProgress::eVerification, CUpdateProgress::eCommit, CUpdateProgress::eReturn})
        EXPECT_TRUE(std::any_of(samples.begin(), samples.end(),
                                [phase](double v) {
                                    return v >= CUpdateProgress::PhaseStart(phase) &&
                                           v < CUpdateProgress::PhaseStart(phase + 1);
                                }))
            << "phase " << phase << ": " << Join(samples);
    EXPECT_TRUE(std::any_of(samples.begin(), samples.end(),
                            [](double v) { return v > 0 && v < CUpdateProgress::PhaseStart(1); }))
        << "the transfer moves the bar: " << Join(samples);
    EXPECT_EQ(mSequence.Progress(), 1.0);

    EXPECT_TRUE(mListener.ended);
    EXPECT_TRUE(mListener.endedSucceeded);
    EXPECT_TRUE(mSequence.Succeeded());
    EXPECT_FALSE(mSequence.IsUpdating());
    EXPECT_FALSE(mSequence.GetResetUpdateOnReconnect());

    ASSERT_TRUE(mLink.Engine()->IsConnected());
    QString version;
    EXPECT_EQ(mLink.Engine()->GetFirmwareVersion(version), 0);
    EXPECT_EQ(version, "3.0.0");
    EXPECT_EQ(ModuleUpdateState(), 0);
    EXPECT_EQ(ModuleUploadLock(), 0);
}

TEST_F(UpdateTest, FileNameOutsideAsciiIsVerifiedUnderTheNameTheModuleReceived)
{
    Start("type=ZORLINK,fw=2.1.0," + kQuick);
    mListener.firmwareFile = WriteImage(mImageDir, QString::fromUtf8("fw-\u00e9t\u00e9-\u20ac.ylos"), "3.0.0", 4096);
    ASSERT_FALSE(mListener.firmwareFile.isEmpty());

    EXPECT_EQ(mSequence.Run(), eUpdateSucceeded) << mListener.FoldedMessages().join(" | ").toStdString();
}

// As the window runs it: each step on a worker thread of its own, one after the other, while
// the caller's thread finds the rebooted module and announces its return.
TEST_F(UpdateTest, StepsOnWorkerThreadsWithTheReturnAnnounced)
{
    Start("type=VARK," + kQuick);
    mListener.reconnect = nullptr;
    ASSERT_EQ(mSequence.Begin(kSerial), eUpdateSucceeded);

    std::atomic<bool> chainDone{false};
    std::thread chain([&] {
        for (void (CUpdateSequence::*step)() :
             {&CUpdateSequence::RunFirmware, &CUpdateSequence::RunReconnect, &CUpdateSequence::RunCleanup})
            std::thread(step, &mSequence).join();
        chainDone.store(true);
    });
    // The module goes away after the reboot request and comes back on a new port.
    bool announced = false;
    for (int i = 0; i < 600 && !chainDone.load() && !announced; ++i) {
        if (mSequence.IsReconnecting() && mSim->WaitRemoved(kSerial.toStdString(), 100) &&
            mSim->WaitPublished(kSerial.toStdString(), 20000) && mLink.Reconnect(kSerial)) {
            mSequence.NotifyModuleReturned();
            announced = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    chain.join();

    EXPECT_TRUE(announced);
    EXPECT_TRUE(mSequence.Succeeded());
    EXPECT_EQ(mListener.LastMessage(), "Update Succeeded");
    EXPECT_TRUE(mListener.Messages().contains("Connected to the module."));
    QString version;
    EXPECT_EQ(mLink.Engine()->GetFirmwareVersion(version), 0);
    EXPECT_EQ(version, "3.0.0");
}

TEST_F(UpdateTest, SecondBeginWhileUpdatingIsIgnored)
{
    Start("type=ZORLINK,verify=fail");
    ASSERT_EQ(mSequence.Begin(), eUpdateSucceeded);
    EXPECT_TRUE(mSequence.IsUpdating());
    EXPECT_EQ(mSequence.GetUpdateSerialNumber(), kSerial);
    EXPECT_EQ(mSequence.Begin(), CUpdateSequence::kIgnored);
    EXPECT_EQ(ModuleUpdateState(), 1);
    EXPECT_EQ(ModuleUploadLock(), 1);
    mSequence.RunFirmware();
    mSequence.RunReconnect();
    mSequence.RunCleanup();
    EXPECT_FALSE(mSequence.IsUpdating());
    EXPECT_EQ(mListener.LastMessage(), "Update Failed: Image verification failed");
}

// ---------------------------------------------------------------------------------------------
// Refusals before the upload: a status line message, no update message, and what the module holds.

struct Refusal {
    const char* name;
    std::string spec;
    int presetLock;   // written before the update; -1: none
    const char* file; // null: the valid image; "": no file chosen
    bool confirm;
    int result;
    const char* status; // empty: no status message
    long long state;    // the module's update state afterwards
    long long lock;     // and its upload lock
};

class RefusalTest : public UpdateTest, public ::testing::WithParamInterface<Refusal>
{
};

TEST_P(RefusalTest, RefusesWithItsMessageAndLeavesTheModuleReleased)
{
    const Refusal& c = GetParam();
    Start(c.spec);
    if (c.presetLock >= 0) {
        ASSERT_EQ(mLink.Engine()->SetUploadLock(c.presetLock), 0);
    }
    if (c.file)
        mListener.firmwareFile = c.file;
    mListener.confirmUpdate = c.confirm;

    EXPECT_EQ(mSequence.Run(), c.result);

    EXPECT_EQ(mSequence.GetResult(), c.result);
    EXPECT_TRUE(mSequence.IsFinished());
    EXPECT_FALSE(mSequence.IsUpdating());
    EXPECT_EQ(mListener.StatusMessages(), QString(c.status).isEmpty() ? QStringList{} : QStringList{c.status});
    EXPECT_TRUE(mListener.Messages().isEmpty()) << mListener.Messages().join(" | ").toStdString();
    EXPECT_FALSE(mListener.ended);
    EXPECT_EQ(ModuleUpdateState(), c.state);
    EXPECT_EQ(ModuleUploadLock(), c.lock);
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusalTest,
                         ::testing::Values(Refusal{"BusyVark", "type=VARK,busy=1", -1, nullptr, true, 1,
                                                   "The device is busy.  Update ignored.", 0, 0},
                                           Refusal{"LockHeld", "type=VARK", 1, nullptr, true, 1,
                                                   "Another system is updating the device. Update ignored.", 0, 1},
                                           Refusal{"LockUnreadable", "type=ZORLINK,status=526:1", -1, nullptr, true, 1,
                                                   "Device upload space unavailable.", 0, 0},
                                           Refusal{"NoUploadLocation", "type=DRAVENIK,noloc=1", -1, nullptr, true, 1,
                                                   "Could not get upload location.", 8, 0},
                                           Refusal{"NoFileChosen", "type=DRAVENIK-SDI", -1, "", true, 9, "", 8, 0},
                                           Refusal{"FirstConfirmationRefused", "type=ZORLINK", -1, nullptr, false, 9,
                                                   "", 8, 0},
                                           Refusal{"FileCannotBeOpened", "type=ZORLINK", -1, "/nonexistent/dir/fw.ylos",
                                                   true, 2, "Could not open firmware file.", 8, 0},
                                           Refusal{"UnknownModuleType", "type=TOASTER", -1, nullptr, true, 1,
                                                   "Firmware update is not available for this module.", 0, 0}),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(UpdateTest, NotConnectedRefusesWithoutModuleTraffic)
{
    Start("type=ZORLINK");
    mLink.Engine()->ClearConnected();
    EXPECT_EQ(mSequence.Run(), eUpdateNotConnected);
    EXPECT_EQ(mListener.StatusMessages(), QStringList{"Not Connected"});
    ASSERT_TRUE(mLink.Reconnect(kSerial));
    EXPECT_EQ(ModuleUpdateState(), 0);
    EXPECT_EQ(ModuleUploadLock(), 0);
}

// ---------------------------------------------------------------------------------------------
// Failures after the upload has started: the last message of the step that failed, the outcome
// message, and the module's update state and lock put back by the cleanup.

struct Failure {
    const char* name;
    std::string spec;
    bool confirmCommit;
    int result;
    const char* failMessage; // the message before the outcome; empty: the step's last progress message
    const char* lastStep;    // the last progress message of the sequence before the failure
};

class FailureTest : public UpdateTest, public ::testing::WithParamInterface<Failure>
{
};

TEST_P(FailureTest, ReportsTheFailureAndPutsTheModuleBack)
{
    const Failure& c = GetParam();
    Start(c.spec);
    mListener.confirmCommit = c.confirmCommit;

    EXPECT_EQ(mSequence.Run(), c.result);

    const QStringList messages = mListener.Messages();
    ASSERT_GE(messages.size(), 2);
    EXPECT_EQ(messages.last(), "Update Failed: " + CUpdateSequence::UpdateResultText(c.result));
    if (QString(c.failMessage).isEmpty()) {
        EXPECT_EQ(messages[messages.size() - 2], c.lastStep);
    } else {
        EXPECT_EQ(messages[messages.size() - 2], c.failMessage);
        EXPECT_TRUE(messages.contains(c.lastStep)) << messages.join(" | ").toStdString();
    }
    EXPECT_FALSE(messages.contains("Firmware image committed"));
    EXPECT_TRUE(mListener.ended);
    EXPECT_FALSE(mListener.endedSucceeded);
    EXPECT_EQ(mListener.endedResult, c.result);
    EXPECT_FALSE(mSequence.IsUpdating());
    EXPECT_FALSE(mSequence.GetResetUpdateOnReconnect());
    EXPECT_EQ(mListener.reconnectPolls, 0);

    // The module was not rebooted: the same connection reads it.
    ASSERT_TRUE(mLink.Engine()->IsConnected());
    EXPECT_EQ(ModuleUpdateState(), 0);
    EXPECT_EQ(ModuleUploadLock(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailureTest,
    ::testing::Values(
        Failure{"KermitErrorPacket", "type=ZORLINK,kerror=3", true, 3, "File transfer aborted",
                "Transferring file... "},
        // The sender ends a file the module cancels as a completed transfer; the
        // module's verification of what arrived fails.
        Failure{"ModuleCancelsTransfer", "type=VARK,verifyms=300,kcancel=X:2", true, 4, "", "Verifying firmware image"},
        Failure{"VerificationFails", "type=ZORLINK,verifyms=300,verify=fail", true, 4, "", "Verifying firmware image"},
        Failure{"CommitConfirmationRefused", "type=DRAVENIK," + kQuick, false, 9, "", "Firmware image verified"},
        Failure{"CommitFails", "type=ZORLINK," + kQuick + ",commit=fail", true, 5, "Firmware update FAILED!",
                "Committing firmware image"},
        // A refused write leaves the module connected: it is put back at once.
        Failure{"VerifyNameRefused", "type=ZORLINK," + kQuick + ",status=525:2", true, 4,
                "File verification request failed", "Verifying firmware image"},
        Failure{"CommitRequestRefused", "type=ZORLINK," + kQuick + ",status=521:2", true, 5,
                "Failed to commit firmware image", "Committing firmware image"}),
    [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });

// The module stays in its in-progress state until the sequence's limit (15 polls) runs out.
INSTANTIATE_TEST_SUITE_P(StuckFailures, FailureTest,
                         ::testing::Values(Failure{"VerificationStuck", "type=ZORLINK,verify=stuck", true, 4, "",
                                                   "Verifying firmware image"},
                                           Failure{"CommitStuckAt1", "type=ZORLINK,verifyms=300,commit=stuck1", true, 5,
                                                   "Firmware update FAILED!", "Committing firmware image"}),
                         [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });

// A commit state that stays 0 through every poll, and an update state that never
// reaches 6, still count as committed; the module is rebooted and found again.
TEST_F(UpdateTest, CommitStateThatStaysZeroCountsAsCommitted)
{
    Start("type=ZORLINK," + kQuick + ",commit=stuck0");

    EXPECT_EQ(mSequence.Run(), eUpdateSucceeded);

    const QStringList messages = mListener.FoldedMessages();
    EXPECT_TRUE(messages.contains("Firmware image committed")) << messages.join(" | ").toStdString();
    EXPECT_FALSE(messages.contains("Firmware update FAILED!"));
    EXPECT_EQ(messages.last(), "Update Succeeded");
    EXPECT_NE(mSim->WaitForTranscript({"\"reboot\""}, 1000), "");
}

// A put-back that could not be written while the module stayed connected is applied when the next
// update of the same module starts, instead of that update finding the old lock.
TEST_F(UpdateTest, PendingPutBackIsAppliedWhenTheNextUpdateStarts)
{
    Start("type=ZORLINK," + kQuick);
    mListener.confirmCommit = false;
    mListener.beforeCommitAnswer = [this] {
        ASSERT_TRUE(mSim->SetFaults(kSerial.toStdString(), "status=518:2,status=526:2"));
    };
    EXPECT_EQ(mSequence.Run(kSerial), eUpdateAborted);
    EXPECT_TRUE(mSequence.GetResetUpdateOnReconnect());
    EXPECT_TRUE(mSequence.IsResetPending(kSerial));
    ASSERT_TRUE(mSim->SetFaults(kSerial.toStdString(), "status=518:0,status=526:0"));
    EXPECT_EQ(ModuleUploadLock(), 1);

    // Another module's connection leaves it pending.
    EXPECT_FALSE(mSequence.ApplyDeferredReset("SOMEONE-ELSE"));
    EXPECT_TRUE(mSequence.IsResetPending(kSerial));

    mListener.beforeCommitAnswer = nullptr;
    mListener.confirmUpdate = false;
    EXPECT_EQ(mSequence.Begin(kSerial), eUpdateAborted);
    EXPECT_FALSE(mSequence.GetResetUpdateOnReconnect());
    EXPECT_FALSE(mSequence.IsResetPending(kSerial));
    EXPECT_EQ(ModuleUpdateState(), 8);
    EXPECT_EQ(ModuleUploadLock(), 0);
    EXPECT_EQ(mListener.dialogs.filter("Software Update Confirmation").size(), 2);
}

// Another module found while the updated one stays away is no return: the update fails, and
// nothing is written to the other module (shortened wait).
TEST_F(UpdateTest, AnotherModuleFoundDuringTheWaitIsNoReturn)
{
    const std::string other = "UPD00043";
    Start("type=ZORLINK," + kQuick + ",noreturn=1", {"type=ZORLINK,serial=" + other});
    mSim->SetParam(other, "updatestate", "5");
    mSim->SetParam(other, "lock", "1");
    mListener.reconnect = [this, other](const QString&) { return mLink.Reconnect(QString::fromStdString(other)); };
    CUpdateTiming timing = ShortUpdateTiming();
    timing.reconnectPolls = 4;
    mSequence.SetTiming(timing);

    EXPECT_EQ(mSequence.Run(kSerial), eUpdateReconnectFailed);

    const QStringList messages = mListener.FoldedMessages();
    EXPECT_FALSE(messages.contains("Connected to the module.")) << messages.join(" | ").toStdString();
    EXPECT_EQ(messages.last(), "Update Failed: Could not reconnect with module");
    EXPECT_EQ(mListener.reconnectPolls, 4);
    EXPECT_FALSE(mListener.endedSucceeded);
    EXPECT_EQ(mSim->GetParam(other, "updatestate"), "5");
    EXPECT_EQ(mSim->GetParam(other, "lock"), "1");
    EXPECT_TRUE(mSequence.IsResetPending(kSerial));
    EXPECT_FALSE(mSequence.IsResetPending(QString::fromStdString(other)));
}

TEST_F(UpdateTest, RefusedRebootIsPutBackWhenTheModuleConnectsAgain)
{
    Start("type=ZORLINK," + kQuick + ",status=524:1");

    EXPECT_EQ(mSequence.Run(), eUpdateRebootFailed);

    const QStringList messages = mListener.Messages();
    ASSERT_GE(messages.size(), 3);
    EXPECT_EQ(messages[messages.size() - 3], "Reconnecting...");
    EXPECT_EQ(messages[messages.size() - 2], "Module update failed.");
    EXPECT_EQ(messages.last(), "Update Failed: Could not reboot module");
    EXPECT_FALSE(mLink.Engine()->IsConnected());
    EXPECT_EQ(mSequence.GetUpdateSerialNumber(), QString());
    // The module was left in its reboot state: the reset waits for its next connection.
    EXPECT_TRUE(mSequence.GetResetUpdateOnReconnect());

    ASSERT_TRUE(mLink.Reconnect(kSerial));
    EXPECT_EQ(ModuleUpdateState(), 7);
    EXPECT_EQ(ModuleUploadLock(), 1);
    EXPECT_FALSE(mSequence.ApplyDeferredReset("SOMEONE-ELSE"));
    EXPECT_TRUE(mSequence.ApplyDeferredReset(kSerial));
    EXPECT_EQ(ModuleUpdateState(), 8);
    EXPECT_EQ(ModuleUploadLock(), 0);
    EXPECT_FALSE(mSequence.GetResetUpdateOnReconnect());
    EXPECT_FALSE(mSequence.ApplyDeferredReset(kSerial));
}

// The module reboots and never comes back: 45 checks (at shortened intervals).
TEST_F(UpdateTest, ModuleThatNeverComesBackFailsAfterTheWait)
{
    Start("type=ZORLINK," + kQuick + ",noreturn=1");

    EXPECT_EQ(mSequence.Run(), eUpdateReconnectFailed);

    const QStringList messages = mListener.FoldedMessages();
    ASSERT_GE(messages.size(), 2);
    EXPECT_EQ(messages[messages.size() - 2], "Rebooting the module..." + QString(45, '.'));
    EXPECT_EQ(messages.last(), "Update Failed: Could not reconnect with module");
    EXPECT_EQ(mListener.reconnectPolls, 45);
    EXPECT_FALSE(mSequence.IsUpdating());
    EXPECT_FALSE(mSequence.IsReconnecting());
    // The module is gone: its reset waits for it to connect again.
    EXPECT_TRUE(mSequence.GetResetUpdateOnReconnect());
    EXPECT_FALSE(mLink.Reconnect(kSerial));
    EXPECT_EQ(ModuleUpdateState(), 7);
    EXPECT_EQ(ModuleUploadLock(), 1);
}

// REAL TIMING: the one update test at the sequence's real waits. A verification that never ends is
// polled 15 times a second apart before it fails.
TEST_F(UpdateTest, RealTimingVerificationStuckIsPolledFifteenSeconds)
{
    Start("type=ZORLINK,verify=stuck");
    mSequence.SetTiming(CUpdateTiming{});
    QElapsedTimer clock;
    clock.start();

    EXPECT_EQ(mSequence.Run(), eUpdateVerifyFailed);

    EXPECT_GE(clock.elapsed(), 15000);
    EXPECT_EQ(mListener.LastMessage(), "Update Failed: Image verification failed");
    EXPECT_EQ(ModuleUpdateState(), 0);
    EXPECT_EQ(ModuleUploadLock(), 0);
}

// A module pulled out during verification and plugged in again only after the program has ended:
// the put-back recorded by that run is applied by the next one (a new sequence, as a new program
// would make), exactly once, and the next update goes through.
TEST_F(UpdateTest, PutBackRecordedByOneRunIsAppliedByTheNext)
{
    Start("type=ZORLINK," + kQuick + ",unplug=verification");

    EXPECT_EQ(mSequence.Run(kSerial), eUpdateVerifyFailed);
    EXPECT_EQ(mSequence.FailureCause(), "the module was disconnected during verification");
    EXPECT_TRUE(mSequence.IsResetPending(kSerial));

    ASSERT_TRUE(mSim->Plug(kSerial.toStdString()));
    EXPECT_EQ(ModuleUpdateState(), 3);
    EXPECT_EQ(ModuleUploadLock(), 1);
    ASSERT_TRUE(mLink.Reconnect(kSerial));

    UpdateTestListener listener{mLink.Engine()};
    listener.firmwareFile = mListener.firmwareFile;
    listener.reconnect = mListener.reconnect;
    CUpdateSequence next(mLink.Engine(), &listener, ShortUpdateTiming());
    next.SetPendingResetsPath(PendingResetsPath());
    ASSERT_TRUE(next.IsResetPending(kSerial));
    EXPECT_EQ(next.Run(kSerial), eUpdateSucceeded) << listener.FoldedMessages().join(" | ").toStdString();
    EXPECT_FALSE(next.IsResetPending(kSerial));
    EXPECT_FALSE(CPendingResets(PendingResetsPath()).Find(kSerial).has_value());

    // Put back once (518 := 8, 526 := 0) before the new update took the lock.
    EXPECT_EQ(mSim->CountWrites(kSerial.toStdString(), 518, 8), 1);
    EXPECT_EQ(mSim->CountWrites(kSerial.toStdString(), 526, 0), 1);
}

// A module that goes away or stops answering in the middle of a phase: the outcome names what
// happened instead of a failed step, on the update message and on the status line (which names the
// module and how it is left), and the progress stops where it was.
struct GoneCase {
    const char* name;
    const char* fault;
    int result;
    const char* cause;
};

class GoneTest : public UpdateTest, public ::testing::WithParamInterface<GoneCase>
{
};

TEST_P(GoneTest, NamesTheCause)
{
    const GoneCase& c = GetParam();
    Start("type=ZORLINK," + kQuick + "," + c.fault);

    EXPECT_EQ(mSequence.Run(kSerial), c.result);

    EXPECT_EQ(mSequence.FailureCause(), c.cause);
    EXPECT_EQ(mListener.LastMessage(), QString("Update Failed: ") + c.cause);
    EXPECT_EQ(mListener.StatusMessages().value(mListener.StatusMessages().size() - 1),
              QString("Zor-Link UPD00042: Update Failed: ") + c.cause + ". " + CUpdateSequence::StillLockedText());
    EXPECT_LT(mSequence.Progress(), CUpdateProgress::PhaseStart(CUpdateProgress::eReturn));
    EXPECT_GE(mSequence.Progress(), CUpdateProgress::PhaseStart(CUpdateProgress::eVerification));
}

INSTANTIATE_TEST_SUITE_P(
    Causes, GoneTest,
    ::testing::Values(GoneCase{"PulledDuringVerification", "unplug=verification", eUpdateVerifyFailed,
                               "the module was disconnected during verification"},
                      GoneCase{"SilentDuringVerification", "mute=verification", eUpdateVerifyFailed,
                               "the module stopped answering during verification"},
                      GoneCase{"SilentDuringCommit", "mute=commit", eUpdateCommitFailed,
                               "the module stopped answering during commit"}),
    [](const ::testing::TestParamInfo<GoneCase>& info) { return std::string(info.param.name); });

// A module that shows an update this host did not start (its lock taken after the put-back was
// recorded) is left alone, and its entry is dropped.
TEST_F(UpdateTest, PendingPutBackLeavesAnotherHostsUpdateAlone)
{
    Start("type=ZORLINK");
    CPendingResets(PendingResetsPath()).Record({kSerial, 1u << 3, QDateTime::currentDateTimeUtc()});
    mSim->SetParam(kSerial.toStdString(), "updatestate", "2");
    mSim->SetParam(kSerial.toStdString(), "lock", "1");
    const size_t before = mSim->TranscriptLines().size();

    EXPECT_FALSE(mSequence.ApplyDeferredReset(kSerial));

    EXPECT_EQ(ModuleUpdateState(), 2);
    EXPECT_EQ(ModuleUploadLock(), 1);
    EXPECT_FALSE(mSequence.IsResetPending(kSerial));
    EXPECT_EQ(mSim->CountAllWrites(kSerial.toStdString(), before), 0);
}

// The module refuses its unlock while the update is given up (the user declines the file or the
// commit): the update state is written, the lock stays. The put-back is kept with every state this
// update wrote, including the one written just before the refused unlock, so the next connection
// recognises the module as this host's and releases it; the user is told it stays locked.
struct RefusedUnlock {
    const char* name;
    bool declineFile; // else the commit is declined
    int result;
    long long stateLeft; // the module's update state with the lock still held
};

class RefusedUnlockTest : public UpdateTest, public ::testing::WithParamInterface<RefusedUnlock>
{
};

TEST_P(RefusedUnlockTest, PutBackKeptWithTheLastStateAndAppliedOnReconnection)
{
    const RefusedUnlock& c = GetParam();
    Start("type=ZORLINK," + kQuick);
    auto refuseUnlock = [this] { ASSERT_TRUE(mSim->SetFaults(kSerial.toStdString(), "status=526:1")); };
    if (c.declineFile) {
        mListener.beforeFileAnswer = refuseUnlock;
        mListener.firmwareFile.clear();
    } else {
        mListener.beforeCommitAnswer = refuseUnlock;
        mListener.confirmCommit = false;
    }

    EXPECT_EQ(mSequence.Run(kSerial), c.result);

    EXPECT_EQ(ModuleUpdateState(), c.stateLeft);
    EXPECT_EQ(ModuleUploadLock(), 1);
    EXPECT_TRUE(mSequence.IsResetPending(kSerial));
    EXPECT_TRUE(mSequence.GetResetUpdateOnReconnect());
    const QStringList status = mListener.StatusMessages();
    EXPECT_TRUE(!status.isEmpty() && status.last().endsWith(CUpdateSequence::StillLockedText()))
        << status.join(" | ").toStdString();

    ASSERT_TRUE(mSim->SetFaults(kSerial.toStdString(), "status=526:0"));
    ASSERT_TRUE(mLink.Reconnect(kSerial));
    EXPECT_TRUE(mSequence.ApplyDeferredReset(kSerial));
    EXPECT_EQ(ModuleUpdateState(), 8);
    EXPECT_EQ(ModuleUploadLock(), 0);
    EXPECT_FALSE(mSequence.IsResetPending(kSerial));
}

INSTANTIATE_TEST_SUITE_P(Declined, RefusedUnlockTest,
                         ::testing::Values(RefusedUnlock{"FileChoice", true, eUpdateAborted, 8},
                                           RefusedUnlock{"CommitConfirmation", false, eUpdateAborted, 0}),
                         [](const ::testing::TestParamInfo<RefusedUnlock>& info) {
                             return std::string(info.param.name);
                         });

// A second module that reports the updated module's serial number makes the return ambiguous:
// whether the updated module comes back or not, the serial number answering on the other module's
// port (alone or beside the updated module's) is no return. The update fails, naming the ports, and
// the other module is left alone.
struct SerialTwice {
    const char* name;
    std::string faults;
    bool returns;
};

class SerialTwiceTest : public UpdateTest, public ::testing::WithParamInterface<SerialTwice>
{
};

TEST_P(SerialTwiceTest, IsNoReturn)
{
    const std::string other = "UPD00043";
    Start("type=ZORLINK," + kQuick + GetParam().faults, {"type=ZORLINK,serial=" + other});
    ASSERT_TRUE(mSim->SetParam(other, "serial", kSerial.toStdString()));
    // The front end knows the other module's port from the list the update was started from.
    mLink.SetOtherModulePorts({QString::fromStdString(mSim->PortPath(other))});
    mSim->SetParam(other, "updatestate", "5");
    mSim->SetParam(other, "lock", "1");
    CUpdateTiming timing = ShortUpdateTiming();
    timing.reconnectPolls = 6;
    mSequence.SetTiming(timing);

    EXPECT_EQ(mSequence.Run(kSerial), eUpdateReconnectFailed)
        << mListener.FoldedMessages().join(" | ").toStdString() << mListener.StatusMessages().join(" | ").toStdString();

    EXPECT_FALSE(mListener.FoldedMessages().contains("Connected to the module."));
    const QString cause = mSequence.FailureCause();
    EXPECT_TRUE(cause.contains(QString::fromStdString(mSim->PortPath(other)))) << cause.toStdString();
    EXPECT_EQ(cause.contains(QString::fromStdString(mSim->PortPath(kSerial.toStdString()))), GetParam().returns)
        << cause.toStdString();
    EXPECT_EQ(mSim->GetParam(other, "updatestate"), "5");
    EXPECT_EQ(mSim->GetParam(other, "lock"), "1");
}

INSTANTIATE_TEST_SUITE_P(Conflict, SerialTwiceTest,
                         ::testing::Values(SerialTwice{"UpdatedModuleReturns", "", true},
                                           SerialTwice{"UpdatedModuleStaysAway", ",noreturn=1", false}),
                         [](const ::testing::TestParamInfo<SerialTwice>& info) {
                             return std::string(info.param.name);
                         });

// A successful update names the versions before and after; one that leaves the version as it was
// says so, since the user may have chosen the wrong image.
struct VersionCase {
    const char* name;
    std::string moduleVersion;
    bool changed;
};

class VersionTest : public UpdateTest, public ::testing::WithParamInterface<VersionCase>
{
};

TEST_P(VersionTest, SuccessSaysWhetherTheVersionChanged)
{
    Start("type=ZORLINK,fw=" + GetParam().moduleVersion + "," + kQuick);

    EXPECT_EQ(mSequence.Run(kSerial), eUpdateSucceeded);

    EXPECT_EQ(mSequence.FirmwareBefore(), QString::fromStdString(GetParam().moduleVersion));
    EXPECT_EQ(mSequence.FirmwareAfter(), "3.0.0");
    ASSERT_TRUE(mSequence.FirmwareChanged().has_value());
    EXPECT_EQ(*mSequence.FirmwareChanged(), GetParam().changed);
    const QString remark = "Update succeeded, but the firmware version of the Zor-Link " + kSerial +
                           " did not change: 3.0.0 before the update, 3.0.0 after it";
    EXPECT_EQ(mListener.StatusMessages().contains(remark), !GetParam().changed)
        << mListener.StatusMessages().join(" | ").toStdString();
    EXPECT_EQ(mListener.LastMessage(), "Update Succeeded");
}

INSTANTIATE_TEST_SUITE_P(Versions, VersionTest,
                         ::testing::Values(VersionCase{"NewVersion", "2.1.0", true},
                                           VersionCase{"SameVersion", "3.0.0", false}),
                         [](const ::testing::TestParamInfo<VersionCase>& info) {
                             return std::string(info.param.name);
                         });

// An unprogrammed module reports an empty serial number: a good update of it is a success (the
// module on the wire is the one that answers), and a failed one never promises a release it cannot
// record.
TEST_F(UpdateTest, EmptySerialNumberUpdateSucceeds)
{
    Start("type=ZORLINK,fw=2.1.0," + kQuick);
    ASSERT_TRUE(mSim->SetParam(kSerial.toStdString(), "serial", ""));
    ASSERT_TRUE(mLink.Reconnect(""));

    EXPECT_EQ(mSequence.Run(""), eUpdateSucceeded) << mListener.FoldedMessages().join(" | ").toStdString();

    EXPECT_EQ(mSim->GetParam(kSerial.toStdString(), "fw"), "3.0.0");
    EXPECT_EQ(ModuleUploadLock(), 0);
    for (const QString& status : mListener.StatusMessages())
        EXPECT_FALSE(status.contains(CUpdateSequence::StillLockedText())) << status.toStdString();
}

// The text about a module that went away during its update matches what was recorded: the promise
// of a release on its next connection only when its put-back is on record; otherwise that it stays
// locked (no serial number to record it by, or a state folder that cannot be written). A put-back
// that could not be recorded is still done when the module comes back while the program waits.
struct LockedText {
    const char* name;
    bool emptySerial;
    bool unwritable;
};

class LockedTextTest : public UpdateTest, public ::testing::WithParamInterface<LockedText>
{
};

TEST_P(LockedTextTest, NamesWhatWasRecorded)
{
    const LockedText& c = GetParam();
    Start("type=ZORLINK," + kQuick + ",unplug=verification");
    QString serial = kSerial;
    if (c.emptySerial) {
        serial.clear();
        ASSERT_TRUE(mSim->SetParam(kSerial.toStdString(), "serial", ""));
        ASSERT_TRUE(mLink.Reconnect(serial));
    }
    if (c.unwritable) {
        QFile blocker(mImageDir.filePath("not-a-folder"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        mSequence.SetPendingResetsPath(mImageDir.filePath("not-a-folder/pending-resets.json"));
    }
    const bool recorded = !c.emptySerial && !c.unwritable;

    EXPECT_EQ(mSequence.Run(serial), eUpdateVerifyFailed);

    EXPECT_TRUE(mSequence.GetResetUpdateOnReconnect());
    EXPECT_EQ(mSequence.IsPutBackRecorded(), recorded);
    const QString expected =
        recorded ? CUpdateSequence::StillLockedText() : CUpdateSequence::NotRecordedText("Zor-Link", serial);
    EXPECT_EQ(mSequence.PutBackText(), expected);
    const QStringList status = mListener.StatusMessages();
    ASSERT_FALSE(status.isEmpty());
    EXPECT_TRUE(status.last().endsWith(expected)) << status.last().toStdString();
    if (!recorded) {
        EXPECT_FALSE(status.last().contains(CUpdateSequence::StillLockedText())) << status.last().toStdString();
    }

    // Back while the program still waits: put back at once, recorded or not.
    ASSERT_TRUE(mSim->Plug(kSerial.toStdString()));
    EXPECT_TRUE(mSequence.AwaitReturnAndPutBack());
    EXPECT_EQ(ModuleUploadLock(), 0);
    EXPECT_EQ(ModuleUpdateState(), 8);
    EXPECT_TRUE(mSequence.PutBackText().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(PutBack, LockedTextTest,
                         ::testing::Values(LockedText{"Recorded", false, false},
                                           LockedText{"EmptySerialNumber", true, false},
                                           LockedText{"StateFolderNotWritable", false, true}),
                         [](const ::testing::TestParamInfo<LockedText>& info) { return std::string(info.param.name); });

// The put-back is on record from the moment the lock is taken, before the user is asked anything:
// a program that ends at either question (a signal, a crash, a closed window) leaves it to the
// next program that connects the module, which finds the module's state among the recorded ones.
struct Question {
    const char* name;
    bool atFileChoice;
};

class RecordedBeforeQuestionTest : public UpdateTest, public ::testing::WithParamInterface<Question>
{
};

TEST_P(RecordedBeforeQuestionTest, NextProgramPutsBack)
{
    Start("type=ZORLINK," + kQuick);
    bool checked = false;
    auto endHere = [this, &checked] {
        const std::optional<CPendingResets::Entry> entry = CPendingResets(PendingResetsPath()).Find(kSerial);
        ASSERT_TRUE(entry.has_value());
        const long long state = ModuleUpdateState();
        ASSERT_GE(state, 0);
        EXPECT_NE(entry->states & (1u << state), 0u) << "state " << state;
        // What the next program does on connecting the module.
        EXPECT_TRUE(CUpdateSequence::PutBackPending(mLink.Engine(), CPendingResets(PendingResetsPath()), kSerial));
        EXPECT_EQ(ModuleUploadLock(), 0);
        EXPECT_EQ(ModuleUpdateState(), 8);
        checked = true;
    };
    if (GetParam().atFileChoice) {
        mListener.beforeFileAnswer = endHere;
        mListener.firmwareFile.clear();
    } else {
        mListener.beforeCommitAnswer = endHere;
        mListener.confirmCommit = false;
    }

    EXPECT_EQ(mSequence.Run(kSerial), eUpdateAborted);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(mSequence.IsResetPending(kSerial));
}

INSTANTIATE_TEST_SUITE_P(Questions, RecordedBeforeQuestionTest,
                         ::testing::Values(Question{"FileChoice", true}, Question{"CommitConfirmation", false}),
                         [](const ::testing::TestParamInfo<Question>& info) { return std::string(info.param.name); });

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Nothing a test does reaches the user's own state files.
    QTemporaryDir scratch;
    qputenv("XDG_STATE_HOME", scratch.filePath("state").toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
