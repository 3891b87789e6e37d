// The window stays responsive: nothing waits for a transfer that holds the module, and a module
// that stops answering is polled at a slower pace instead of blocking the window.
#include "modal_responder.h"
#include "network_env.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr char kRefused[] = "Changing Module data disabled during firmware update.";

// The longest lateness of a 10 ms timer while the events are processed for ms.
qint64 LongestStall(int ms)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last - 10);
        last = now;
    });
    tick.start(10);
    WindowDriver::WaitFor([] { return false; }, ms);
    return std::max(longest, clock.elapsed() - last - 10);
}

// Requests the simulator recorded for a module so far.
int RequestCount(const SimFixture& sim, const char* serial)
{
    int count = 0;
    for (const std::string& line : sim.TranscriptLines())
        count += line.find("\"request\"") != std::string::npos && line.find(serial) != std::string::npos;
    return count;
}

// Holds the engine's transaction lock on another thread, as a running transfer does.
class TransferHold
{
public:
    explicit TransferHold(CCmdEngine* engine)
        : mThread([this, engine] {
              auto lock = engine->LockTransactions();
              mHeld = true;
              while (!mRelease)
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
          })
    {
        while (!mHeld)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TransferHold()
    {
        mRelease = true;
        mThread.join();
    }

private:
    std::atomic<bool> mHeld{false};
    std::atomic<bool> mRelease{false};
    std::thread mThread;
};

} // namespace

class Responsiveness : public NetworkWindow
{
};

TEST_F(Responsiveness, ModuleActionsAndClosingDoNotWaitForARunningTransfer)
{
    ASSERT_TRUE(Select(kZarnSerial));
    QAction* revert = MenuAction("&Revert to Factory Settings");
    ASSERT_NE(revert, nullptr);
    // An update stops the status polling and holds the module for the whole transfer.
    window->StopStatusTimer();
    window->HoldAsUpdating(true);
    {
        TransferHold transfer(window->CmdEngine());
        const struct {
            const char* what;
            std::function<void()> act;
        } actions[] = {
            {"Open Web Page", [] { Page().control.openWebPagePushButton->click(); }},
            {"Open Media Web Page", [] { Page().media.openWebPagePushButton->click(); }},
            {"Info: Disable", [] { QMetaObject::invokeMethod(window, "QlixDisableAuthenticationPushButtonChanged"); }},
            {"File: Revert", [&] { revert->trigger(); }},
        };
        for (const auto& action : actions) {
            SCOPED_TRACE(action.what);
            window->GlobalStatusLabel()->clear();
            ModalResponder boxes({});
            QElapsedTimer clock;
            clock.start();
            action.act();
            EXPECT_LT(clock.elapsed(), 1000);
            WindowDriver::Settle(*window, 100);
            EXPECT_TRUE(boxes.titles.isEmpty()) << boxes.titles.join(", ").toStdString();
            EXPECT_EQ(Status(), kRefused);
        }
        // The test goes on with the window afterwards: closing it must not end the application.
        QApplication::setQuitOnLastWindowClosed(false);
        QElapsedTimer clock;
        clock.start();
        ModalResponder closing({"&Confirm"}); // closing during an update asks first
        window->close();
        EXPECT_LT(clock.elapsed(), 1000) << "closing waited for the transfer";
        EXPECT_EQ(closing.titles, QStringList{"Firmware Update Running"});
    }
    QApplication::setQuitOnLastWindowClosed(true);
    window->HoldAsUpdating(false);
    window->show();
    window->StartStatusTimer();
    EXPECT_TRUE(Select(kZarnSerial));
}

TEST_F(Responsiveness, SilentModuleIsPolledAtASlowerPaceAndResumesWhenItAnswers)
{
    ASSERT_TRUE(Select(kZorSerial));
    constexpr auto kPause = std::chrono::milliseconds(4000);
    window->SetStatusPollPause(kPause);
    ASSERT_TRUE(sim->SetFaults(kZorSerial, "silent=1"));

    // The first poll that meets the silence ends at its first time-out.
    ASSERT_TRUE(WindowDriver::WaitFor([] { return Status().startsWith("Module is not answering"); }, 10000));
    EXPECT_EQ(Status(), "Module is not answering; trying again in 4 s");
    const int requestsAtSilence = RequestCount(*sim, kZorSerial);
    // During the pause nothing is sent and the window does not wait: a request to the silent module
    // would hold it for its whole 2 s time-out, far above what a loaded sanitizer build adds.
    EXPECT_LT(LongestStall(3000), 1000);
    EXPECT_EQ(RequestCount(*sim, kZorSerial), requestsAtSilence);
    // Afterwards one request per pause: each ends at its time-out, which the window does not wait
    // for either.
    EXPECT_LT(LongestStall(2 * int(kPause.count())), 1000);
    EXPECT_LE(RequestCount(*sim, kZorSerial) - requestsAtSilence, 2);
    EXPECT_GE(RequestCount(*sim, kZorSerial) - requestsAtSilence, 1);

    // Once the module answers again the polling resumes within a pause and the page follows it.
    ASSERT_TRUE(sim->SetFaults(kZorSerial, "silent=0"));
    ASSERT_TRUE(SetSim(kZorSerial, "address", "172.20.3.4"));
    EXPECT_TRUE(WindowDriver::WaitFor([] { return Page().control.ipAddressStatus->text() == "172.20.3.4"; },
                                      int(kPause.count()) + 6000));
    EXPECT_EQ(Status(), "Connected to module");
    window->SetStatusPollPause(StatusPollBackoff::kDefaultPause);
}

TEST_F(Responsiveness, RefusedPasswordResetIsNotReportedAsSuccess)
{
    ASSERT_TRUE(Select(kZarnSerial));
    ASSERT_TRUE(SetSim(kZarnSerial, "webauth", "1"));
    ASSERT_TRUE(SetSim(kZarnSerial, "password", "secret3"));
    ASSERT_TRUE(sim->SetFaults(kZarnSerial, "status=0x7B020000:2"));
    ModalResponder boxes({"&Confirm", "&OK"});
    QMetaObject::invokeMethod(window, "QlixDisableAuthenticationPushButtonChanged");
    ASSERT_TRUE(sim->SetFaults(kZarnSerial, "status=0x7B020000:0"));
    EXPECT_EQ(boxes.titles, (QStringList{"Authentication Settings", "Web Access Authentication"}));
    EXPECT_EQ(boxes.texts.value(1), "Authentication disabled, but resetting the password failed with error 8.");
    EXPECT_EQ(Sim(kZarnSerial, "password"), "secret3");
}
