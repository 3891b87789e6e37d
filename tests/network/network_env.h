#pragma once

#include "main_window.h"
#include "sim_window_suite.h"
#include "window_driver.h"

#include <QLabel>
#include <QString>
#include <gtest/gtest.h>

// Serial numbers of the two simulated modules: a Zor-Link (one LAN) and a ZARN-HDMI (two LANs).
inline constexpr char kZorSerial[] = "20000001";
inline constexpr char kZarnSerial[] = "20000002";
inline constexpr char kZorName[] = "Desk Zor";
inline constexpr char kZarnName[] = "Stage ZARN";

// One window against the simulator, shared by the tests of a suite (each window start sits through
// the 3 s discovery settle).
class NetworkWindow : public SimWindowSuite
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite() { StopSuite(); }

    // Connects the module with this serial number (unless it is connected) and lets the page
    // show its live values; clears the modified flags as every new connection does.
    static bool Select(const char* serial);
    static QString Sim(const char* serial, const char* param);
    static bool SetSim(const char* serial, const char* param, const QString& value);
    static const DevicePage& Page() { return window->ShownPage(); }
    static QString Status() { return window->GlobalStatusLabel()->text(); }
    static QAction* MenuAction(const QString& text) { return WindowDriver::MenuAction(*window, text); }
    // Waits until the simulator's parameter reads value.
    static bool WaitSim(const char* serial, const char* param, const QString& value, int timeoutMs = 5000);
};
