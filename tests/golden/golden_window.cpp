/*
 * Drives a real main window against two simulated modules and checks the requests they received
 * during an action against a golden file. Positions passed between the helpers are line indexes in
 * the simulator's transcript, and npos stands for none found. Record finds a status poll to start
 * from and hands its line to RecordFrom, which runs the action, waits for two further polls and
 * compares the lines between. Simulator and window are shared by a suite's tests, so StartSuite
 * must come before the other helpers.
 */
#include "golden_window.h"

#include "app_if.h"
#include "golden_file.h"
#include "request_sequence.h"
#include "window_driver.h"

#include <QComboBox>
#include <QLabel>

#include <cstdio>

namespace {

// Quick module timings (verification, commit, reboot) and a DHCP offer soon after the switch.
const std::string kModuleTimings = ",verifyms=300,commitms=1200,rebootms=1500,dhcpdelay=200";

} // namespace

// Other() tells the modules apart by address, so pass these objects by reference: given a copy of
// kOneLan it would return kOneLan.
const GoldenModule GoldenWindow::kOneLan{"one_lan", "31000001", "one-LAN module (Zor-Link)", "ZORLINK"};
const GoldenModule GoldenWindow::kTwoLan{"two_lan", "31000002", "two-LAN module (ZARN-HDMI)", "DRAVENIK"};
const GoldenModule* const GoldenWindow::kModules[2] = {&kOneLan, &kTwoLan};
SimFixture* GoldenWindow::sim = nullptr;
bool GoldenWindow::writesOnly = false;
MainWindow* GoldenWindow::window = nullptr;

// A failed ASSERT leaves only this function: when the simulator does not start, window stays null
// and SetUp skips the tests.
void GoldenWindow::StartSuite(int operatingMode)
{
    gOperatingMode = operatingMode;
    sim = new SimFixture({std::string("type=ZORLINK,name=Golden Zor,serial=") + kOneLan.serial + kModuleTimings,
                          std::string("type=DRAVENIK,name=Golden ZARN,serial=") + kTwoLan.serial + kModuleTimings});
    ASSERT_TRUE(sim->Start()) << sim->Error();
    window = new MainWindow;
    ASSERT_TRUE(WaitFor([] { return window->isVisible(); }, 20000));
}

void GoldenWindow::StopSuite()
{
    delete window;
    window = nullptr;
    delete sim;
    sim = nullptr;
    gOperatingMode = 0;
}

void GoldenWindow::SetUp()
{
    if (!window || !window->isVisible())
        GTEST_SKIP() << "the window did not start";
}

bool GoldenWindow::WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    return WindowDriver::WaitFor(condition, timeoutMs);
}

QString GoldenWindow::Status()
{
    return window->GlobalStatusLabel()->text();
}

QAction* GoldenWindow::MenuAction(const QString& text)
{
    return WindowDriver::MenuAction(*window, text);
}

void GoldenWindow::ChooseMode(const NetworkTab& tab, int index)
{
    tab.modeComboBox->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt sends only for a choice by the user, so it
    // is sent by hand.
    emit tab.modeComboBox->activated(index);
}

int GoldenWindow::EntryOf(const GoldenModule& module)
{
    QComboBox* combo = window->GlobalDeviceComboBox();
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).endsWith(module.serial))
            return i;
    return -1;
}

bool GoldenWindow::Choose(const GoldenModule& module)
{
    // A choice made while a scan runs is refused (the scan picks the module itself): the user
    // chooses once the list is complete.
    if (!WaitFor([&] { return !window->IsDiscovering(); }, 15000))
        return false;
    const int index = EntryOf(module);
    if (index < 0)
        return false;
    QComboBox* combo = window->GlobalDeviceComboBox();
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    return true;
}

bool GoldenWindow::Select(const GoldenModule& module)
{
    // The module shown already (and settled by the scenario before) is left as it is.
    if (window->GlobalDeviceComboBox()->currentIndex() == EntryOf(module) && LastPollStart(module) != std::string::npos)
        return true;
    return Choose(module) && Settle(module) != std::string::npos;
}

size_t GoldenWindow::Settle(const GoldenModule& module)
{
    // These are two separate waits: each call starts from the transcript size at that moment, so
    // the second returns the end of a later poll. A timeout in either gives npos.
    return NextPollEnd(module) == std::string::npos ? std::string::npos : NextPollEnd(module);
}

size_t GoldenWindow::LastPollStart(const GoldenModule& module)
{
    const RequestSequence requests(sim->TranscriptLines(), module.serial);
    size_t last = std::string::npos;
    for (size_t start = 0, end = 0; requests.PollAfter(end, &start, &end);)
        last = start;
    return last;
}

size_t GoldenWindow::NextPoll(const GoldenModule& module, bool end, int timeoutMs)
{
    // Only a poll whose first request is at or past this line counts. On a timeout start and stop
    // keep npos, since PollAfter writes them only when it succeeds.
    const size_t after = TranscriptSize();
    size_t start = std::string::npos, stop = std::string::npos;
    WaitFor([&] { return RequestSequence(sim->TranscriptLines(), module.serial).PollAfter(after, &start, &stop); },
            timeoutMs);
    return end ? stop : start;
}

size_t GoldenWindow::NextPollStart(const GoldenModule& module, int timeoutMs)
{
    return NextPoll(module, false, timeoutMs);
}

size_t GoldenWindow::NextPollEnd(const GoldenModule& module, int timeoutMs)
{
    return NextPoll(module, true, timeoutMs);
}

bool GoldenWindow::WaitRequest(const GoldenModule& module, const std::string& text, size_t from, int timeoutMs)
{
    return WaitFor(
        [&] {
            const RequestSequence requests(sim->TranscriptLines(), module.serial, from);
            for (const std::string& line : requests.Lines())
                if (line.find(text) != std::string::npos)
                    return true;
            return false;
        },
        timeoutMs);
}

std::string GoldenWindow::LastRequests(size_t count)
{
    std::string text;
    const std::vector<std::string> transcript = sim->TranscriptLines();
    for (const GoldenModule* module : kModules) {
        const RequestSequence requests(transcript, module->serial);
        const std::vector<std::string>& lines = requests.Lines();
        text += std::string("[") + module->title + "]\n";
        // The sizes are compared before subtracting because size_t would wrap: with a count of 20,
        // 50 lines start at 30 and 8 lines at 0.
        for (size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i)
            text += lines[i] + "\n";
    }
    return text;
}

// Both modules are listed whichever one the scenario acts on, so a request that strays to the
// other shows up as a difference.
std::vector<std::string> GoldenWindow::GoldenLines(const std::string& name, const GoldenModule& module, size_t from,
                                                   size_t to)
{
    std::vector<std::string> lines = {"# " + name + ", " + module.title};
    if (writesOnly)
        lines.push_back("# writes only: the DHCP wait's thread races the window's reads");
    const std::vector<std::string> transcript = sim->TranscriptLines();
    for (const GoldenModule* each : kModules) {
        lines.push_back("");
        lines.push_back(std::string("[") + each->title + "]");
        const RequestSequence sequence(transcript, each->serial, from, to);
        const std::vector<std::string> requests = writesOnly ? sequence.Writes() : sequence.Normalised();
        if (requests.empty())
            lines.push_back("(nothing)");
        lines.insert(lines.end(), requests.begin(), requests.end());
    }
    return lines;
}

const GoldenModule* GoldenWindow::WaitFirstPoll()
{
    const GoldenModule* polled = nullptr;
    WaitFor(
        [&] {
            const std::vector<std::string> transcript = sim->TranscriptLines();
            size_t start = 0, end = 0;
            // There is no break: if both modules have been polled by the time of a check, the
            // later one in kModules is returned. A timeout returns nullptr.
            for (const GoldenModule* module : kModules)
                if (RequestSequence(transcript, module->serial).PollAfter(0, &start, &end))
                    polled = module;
            return polled != nullptr;
        },
        20000);
    return polled;
}

void GoldenWindow::Record(const std::string& name, const GoldenModule& module, const std::function<void()>& action,
                          const GoldenModule* polledAfter, const GoldenModule* polledBefore)
{
    // The action follows a poll at once, so that the next poll comes after its boxes: the poll
    // that has just ended (nothing came after it), or else the next.
    const GoldenModule& first = polledBefore ? *polledBefore : module;
    size_t from = std::string::npos, end = std::string::npos;
    const size_t after = LastPollStart(first);
    const std::vector<std::string> transcript = sim->TranscriptLines();
    // True only while the poll's last request is the very last transcript line: with end at 200
    // the transcript must hold 200 lines. Any later line, even an answer, means waiting for the
    // next poll.
    const bool justEnded = after != std::string::npos &&
                           RequestSequence(transcript, first.serial).PollAfter(after, &from, &end) &&
                           transcript.size() == end;
    if (!justEnded) {
        const size_t now = TranscriptSize();
        // The check above may have filled this with the start of an older poll; clearing it lets
        // the assertion below catch a timeout.
        from = std::string::npos;
        WaitFor([&] { return RequestSequence(sim->TranscriptLines(), first.serial).PollAfter(now, &from, &end); },
                15000);
    }
    ASSERT_NE(from, std::string::npos) << first.title << " is not polled before " << name;
    RecordFrom(from, name, module, action, polledAfter);
}

void GoldenWindow::RecordFrom(size_t from, const std::string& name, const GoldenModule& module,
                              const std::function<void()>& action, const GoldenModule* polledAfter)
{
    action();
    // A failed ASSERT inside the action leaves only the lambda or helper it stands in, so it has
    // to be looked up here.
    if (::testing::Test::HasFatalFailure())
        return;
    const GoldenModule& last = polledAfter ? *polledAfter : module;
    // Polls of this module set the end, but the lines of both up to there are compared. A scenario
    // whose own module stays away after a reboot must name the other one, or this wait runs out.
    const size_t to = Settle(last);
    ASSERT_NE(to, std::string::npos) << last.title << " is not polled after " << name << "; status line \""
                                     << Status().toStdString() << "\"; the modules received last:\n"
                                     << LastRequests(20);
    const std::string title = "scenario " + name + ", " + module.title;
    if (qEnvironmentVariableIntValue("QLIX_GOLDEN_RAW") == 1) {
        const std::vector<std::string> transcript = sim->TranscriptLines();
        for (size_t i = from; i < to && i < transcript.size(); ++i)
            if (transcript[i].find("\"request\"") != std::string::npos)
                std::printf("%s\n", transcript[i].c_str());
    }
    const std::string difference =
        GoldenFile(name + "." + module.role + ".txt").Check(GoldenLines(name, module, from, to), title);
    // Not fatal, so a test that loops over both modules still records the second after a
    // difference in the first.
    EXPECT_TRUE(difference.empty()) << difference;
}
