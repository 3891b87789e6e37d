// What each module receives when it falls silent while polled and comes back, and when it is
// pulled out while polled and plugged in again.
#include "golden_window.h"

#include <QComboBox>
#include <QLabel>

#include <chrono>

class GoldenFaults : public GoldenWindow
{
protected:
    static void SetUpTestSuite()
    {
        StartSuite();
        if (window)
            window->SetStatusPollPause(std::chrono::milliseconds(1500));
    }
    static void TearDownTestSuite() { StopSuite(); }
};

TEST_F(GoldenFaults, SilentModuleBackOff)
{
    for (const GoldenModule* module : {&kOneLan, &kTwoLan}) {
        ASSERT_TRUE(Select(*module));
        Record("silent_back_off", *module, [&] {
            ASSERT_TRUE(sim->SetFaults(module->serial, "silent=1"));
            // The poll ends at its first time-out; the next waits the pause.
            ASSERT_TRUE(WaitFor([] { return Status().startsWith("Module is not answering"); }, 10000));
            ASSERT_TRUE(sim->SetFaults(module->serial, "silent=0"));
            EXPECT_TRUE(WaitFor([] { return Status() == "Connected to module"; }, 10000)) << Status().toStdString();
        });
    }
}

TEST_F(GoldenFaults, UnplugWhilePolled)
{
    for (const GoldenModule* module : {&kTwoLan, &kOneLan}) {
        ASSERT_TRUE(Select(*module));
        Record("unplug_while_polled", *module, [&] {
            ASSERT_TRUE(sim->Unplug(module->serial));
            ASSERT_TRUE(WaitFor([&] { return EntryOf(*module) < 0; }, 15000));
            ASSERT_TRUE(sim->Plug(module->serial));
            ASSERT_TRUE(WaitFor([&] { return EntryOf(*module) >= 0; }, 15000));
        });
    }
}
