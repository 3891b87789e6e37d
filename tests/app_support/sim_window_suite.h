#pragma once

#include "main_window.h"
#include "sim_fixture.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// Short module timings (verification, commit, reboot) that keep the update paths quick; the waits
// of the update sequence itself are unchanged.
extern const char kQuickModuleTimings[];

// One window per test suite, started against simulated modules and shared by the suite's tests,
// with a scratch folder for firmware images.
class SimWindowSuite : public ::testing::Test
{
protected:
    // Starts the simulator with one module per description string and the window, and waits until the window is
    // shown and its first scan is over.
    static void StartSuite(const std::vector<std::string>& specs);
    static void StopSuite();
    // Skips the test when the window did not start.
    void SetUp() override;

    // The selector entry whose text ends with serial, or -1.
    static int EntryOf(const char* serial);
    // Selects the module with this serial number as the user would, once no scan runs, and waits
    // for its connection.
    static bool Select(const char* serial);
    // Waits until no update worker is left and the update has ended.
    static bool WaitUpdateOver(int timeoutMs);
    // Puts the module's update state and upload lock back to 0.
    static void ResetUpdateState(const char* serial);

    static SimFixture* sim;
    static QTemporaryDir* images;
    static QString image;
    static MainWindow* window;
};
