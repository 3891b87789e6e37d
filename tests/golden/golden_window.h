#pragma once

#include "main_window.h"
#include "request_sequence.h"
#include "sim_fixture.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class QAction;
struct NetworkTab;

// One of the two simulated modules every golden scenario runs against.
struct GoldenModule {
    const char* role;   // the golden file's suffix: "one_lan", "two_lan"
    const char* serial; // also its port name in the simulator
    const char* title;  // the heading of its requests in a golden file
    const char* group;  // the settings-file group of its type
};

// A window against a Zor-Link (one LAN) and a ZARN-HDMI (two LANs), one per test suite, driven
// only as a user drives it: the selector, the page widgets, the menus and answers to its boxes.
// What the modules received is read from the simulator's transcript and compared, per scenario
// and module, with a golden file (RequestSequence, GoldenFile).
//
// A scenario is recorded from the start of the module's status poll just before the action up to
// the end of the second status poll after it. The first poll after an action may find changed
// values and refresh the page; the second finds none. So a recording opens and closes with one
// quiet "status poll" line, however many quiet polls the timing puts before and after the action.
class GoldenWindow : public ::testing::Test
{
protected:
    static const GoldenModule kOneLan;
    static const GoldenModule kTwoLan;
    static const GoldenModule* const kModules[2];
    static const GoldenModule& Other(const GoldenModule& module) { return &module == &kOneLan ? kTwoLan : kOneLan; }

    // Starts the simulator and the window (operating mode: 0 end user, 1 manufacturing) and
    // waits until it is shown and polls the module it connected.
    static void StartSuite(int operatingMode = 0);
    static void StopSuite();
    void SetUp() override;

    // Runs action as scenario name of module (which is connected and polled), and checks the
    // requests of every module against data/<name>.<role>.txt. The recording ends with the first
    // status poll of polledAfter (default: module) after the action; it starts with a poll of
    // polledBefore (default: module).
    static void Record(const std::string& name, const GoldenModule& module, const std::function<void()>& action,
                       const GoldenModule* polledAfter = nullptr, const GoldenModule* polledBefore = nullptr);
    // The same from transcript line from (the window's start: 0).
    static void RecordFrom(size_t from, const std::string& name, const GoldenModule& module,
                           const std::function<void()>& action, const GoldenModule* polledAfter = nullptr);
    // Waits for the first status poll of whichever module the window connected at its start.
    static const GoldenModule* WaitFirstPoll();

    // Chooses the module in the selector as the user does; Select also settles.
    static bool Choose(const GoldenModule& module);
    static bool Select(const GoldenModule& module);
    // Waits until the module has had two complete status polls from now on: the first may find
    // what changed, the second finds nothing new. Returns the transcript line past the second.
    static size_t Settle(const GoldenModule& module);
    static int EntryOf(const GoldenModule& module);
    // Transcript line of the start of the module's next complete status poll that starts after
    // now, or of its end; npos when none came within timeoutMs.
    static size_t NextPollStart(const GoldenModule& module, int timeoutMs = 15000);
    static size_t NextPollEnd(const GoldenModule& module, int timeoutMs = 15000);
    // Transcript line of the start of the module's last complete status poll; npos when none.
    static size_t LastPollStart(const GoldenModule& module);
    static size_t TranscriptSize() { return sim->TranscriptLines().size(); }
    // Waits until a request of the module from transcript line from on contains text.
    static bool WaitRequest(const GoldenModule& module, const std::string& text, size_t from, int timeoutMs = 15000);

    static const DevicePage& Page() { return window->ShownPage(); }
    static QString Status();
    static QAction* MenuAction(const QString& text);
    static bool WaitFor(const std::function<bool()>& condition, int timeoutMs);
    // Chooses an address mode (0 DHCP, 1 static) as the user does.
    static void ChooseMode(const NetworkTab& tab, int index);

    static SimFixture* sim;
    static MainWindow* window;
    // The golden files keep only the writes (and what happened to the modules): for scenarios in
    // which a worker thread and the window's thread talk to the module at once.
    static bool writesOnly;

private:
    static size_t NextPoll(const GoldenModule& module, bool end, int timeoutMs);
    // The last count lines of every module's requests, for a failure message.
    static std::string LastRequests(size_t count);
    static std::vector<std::string> GoldenLines(const std::string& name, const GoldenModule& module, size_t from,
                                                size_t to);
};
