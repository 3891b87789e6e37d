// bench_event_loop_stall [RUNS]: how long the window's event loop stalls in each situation a user
// meets, measured as the lateness of a precise 10 ms timer (stall_meter.h), against simulated
// modules with their real timing (qlix-sim; runs offscreen). The window is driven as a user drives
// it: keys, clicks and the File menu, each box answered 300 ms after it opened. Situations, each
// run RUNS times (default 3) unless said:
//  - status polling of a healthy two-LAN module, 10 s once the page has settled (once),
//  - choosing a one-LAN module, and a two-LAN module, in the module list (Ctrl+D, arrow key),
//  - Apply of static values on the LAN and on the media LAN of the two-LAN module,
//  - the switch to DHCP, from Apply until the offered address is shown (offer after 3 s),
//  - File > Open Settings of a file with static values for both LANs,
//  - F5: the rescan and the reconnection of the module shown,
//  - the polled module unplugged, until the window says so; and its return,
//  - a second module arriving while one is polled,
//  - a full firmware update from the window, 256 KiB image (once),
//  - a module that goes silent while it is polled, 25 s with the back-off of 10 s (once).
// A run starts with the user's action and ends 250 ms after the window shows its outcome: the
// status line and the values on the page (a module connected: its page with the address modes
// read anew, which after a rescan is the first status poll). The module timing is the simulator's
// default (DHCP offer 3 s, verification 1.5 s, commit 2 s) except the reboot after the update (3 s,
// spent on a worker thread).
// Prints one line per situation: the longest stall of all runs and the range of each run's
// longest, the number of stalls over 16 ms (one frame) and over 100 ms in all runs, and the
// module requests of a run (all modules, from the simulator's transcript). A run that does not
// reach its end is reported and makes the exit status 1.
#include "main_window.h"
#include "modal_responder.h"
#include "scratch_window_environment.h"
#include "sim_fixture.h"
#include "stall_meter.h"
#include "window_driver.h"
#include "ylos_image.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

namespace {

struct Module {
    const char* serial;
    const char* name;
};
// Two modules are attached from the start; the third arrives during the benchmark.
const Module kZor{"STALL001", "Desk Zor"};    // one LAN
const Module kZarn{"STALL002", "Stage ZARN"}; // two LANs
const Module kVark{"STALL003", "Rack Vark"};  // one LAN, the arriving module

constexpr int kAnswerDelayMs = 300; // a user reads a box before answering it
constexpr int kTailMs = 250;        // a run goes on this long after its end, for what follows it
constexpr int kSettleMs = 1000;     // between runs: the page shows the module's values again

const char kConnected[] = "Connected to module";

// The figures of one situation over its runs.
class Situation
{
public:
    explicit Situation(const char* what) : mWhat(what) {}

    void Add(const StallMeter& meter, int requests, bool ended)
    {
        ++mRuns;
        mFailures += ended ? 0 : 1;
        mLongest = std::max(mLongest, meter.Longest());
        mLeastLongest = mRuns == 1 ? meter.Longest() : std::min(mLeastLongest, meter.Longest());
        mOver16 += meter.Over(StallMeter::kRecordedMs);
        mOver100 += meter.Over(100);
        mFewestRequests = mRuns == 1 ? requests : std::min(mFewestRequests, requests);
        mMostRequests = std::max(mMostRequests, requests);
    }
    bool Failed() const { return mFailures > 0; }
    const char* What() const { return mWhat; }

    void Print() const
    {
        std::printf("%-40s %2d run%s  longest %5lld ms (runs %5lld to %5lld)  over 16 ms: %3d  over 100 ms: %3d  "
                    "requests a run: %d to %d%s\n",
                    mWhat, mRuns, mRuns == 1 ? " " : "s", (long long)mLongest, (long long)mLeastLongest,
                    (long long)mLongest, mOver16, mOver100, mFewestRequests, mMostRequests,
                    mFailures > 0 ? "  NOT ENDED IN SOME RUNS" : "");
        std::fflush(stdout);
    }

private:
    const char* mWhat;
    int mRuns = 0;
    int mFailures = 0;
    qint64 mLongest = 0;
    qint64 mLeastLongest = 0;
    int mOver16 = 0;
    int mOver100 = 0;
    int mFewestRequests = 0;
    int mMostRequests = 0;
};

// Runs the event loop (a real one, as the application's) until condition() holds or timeoutMs passed.
bool RunUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QEventLoop loop;
    QTimer check;
    check.setTimerType(Qt::PreciseTimer);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    check.start(5);
    loop.exec();
    return condition();
}

void RunFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// True once ms have passed since the call.
std::function<bool()> After(int ms)
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    return [clock, ms] { return clock->elapsed() >= ms; };
}

QString WriteImage(const QTemporaryDir& dir)
{
    std::vector<uint8_t> payload(256 * 1024);
    std::mt19937 random(7);
    for (uint8_t& byte : payload)
        byte = uint8_t(random());
    const QString path = dir.filePath("fw-3.0.0.ylos");
    return WriteYlosImage(path.toStdString(), "3.0.0", payload) ? path : QString();
}

double LoadAverage()
{
    QFile file("/proc/loadavg");
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : -1.0;
}

class StallBench
{
public:
    StallBench(SimFixture& sim, int runs) : mSim(sim), mRuns(runs) {}

    bool Start();
    void Polling();
    void Choosing();
    void StaticApply();
    void SettingsFileOpen();
    void DhcpSwitch();
    void Rescan();
    void UnplugAndReturn();
    void Arrival();
    void FullUpdate();
    void SilentModule();
    bool Failed() const { return mFailed; }

private:
    // One run: the meter starts, act() runs from the event loop as the user's input does, and the
    // run ends kTailMs after ended() holds; the boxes that open meanwhile get the answers.
    void Measure(Situation& situation, const std::function<void()>& act, const std::function<bool()>& ended,
                 int timeoutMs, const QStringList& answers = {});
    void Report(const Situation& situation);
    int Requests() const;
    QString Status() const { return mWindow->GlobalStatusLabel()->text(); }
    const DevicePage& Page() const { return mWindow->ShownPage(); }
    // The window shows this module's page, connected.
    bool Connected(const Module& module) const;
    // The same, the status line says that the connection was just made, and the page shows the
    // module's addressing again (after ForgetShownValues).
    bool Shows(const Module& module) const;
    // Clears the status line and the address modes every page shows, so that a run sees when the
    // window has shown them anew.
    void ForgetShownValues();
    int EntryOf(const Module& module) const;
    // Unmeasured steps between runs.
    bool Choose(const Module& module);
    void Settle();
    // What the user does.
    void PressOnWindow(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void StepTo(QComboBox* combo, int index);
    void ShowTabOf(const QWidget* widget);
    void Type(QLineEdit* edit, const QString& text);
    void Click(QPushButton* button);
    void FillStatic(const NetworkTab& tab, const QString& address, const QString& mask, const QString& gateway);
    QString AppliedText(bool media, const QString& address) const;

    SimFixture& mSim;
    int mRuns;
    std::unique_ptr<MainWindow> mWindow;
    QTemporaryDir mFiles;
    bool mFailed = false;
};

bool StallBench::Start()
{
    if (!mSim.Unplug(kVark.serial)) {
        std::fprintf(stderr, "module %s could not be unplugged before the start\n", kVark.serial);
        return false;
    }
    mWindow = std::make_unique<MainWindow>();
    if (!WindowDriver::WaitShown(*mWindow) || !WindowDriver::WaitIdle(*mWindow)) {
        std::fprintf(stderr, "the window did not start\n");
        return false;
    }
    // The shortcuts (F5, Ctrl+D, the menu's Alt+F) act in the active window only.
    mWindow->activateWindow();
    if (!QTest::qWaitForWindowActive(mWindow.get())) {
        std::fprintf(stderr, "the window did not become the active window\n");
        return false;
    }
    return Choose(kZarn);
}

void StallBench::Measure(Situation& situation, const std::function<void()>& act, const std::function<bool()>& ended,
                         int timeoutMs, const QStringList& answers)
{
    const int before = Requests();
    ModalResponder boxes(answers, nullptr, kAnswerDelayMs);
    QObject context;
    bool acted = !act;
    StallMeter meter;
    if (act)
        QTimer::singleShot(0, &context, [&] {
            act();
            acted = true;
        });
    const bool reached = RunUntil([&] { return acted && ended(); }, timeoutMs);
    RunFor(kTailMs);
    meter.Stop();
    const bool answered = boxes.Done();
    situation.Add(meter, Requests() - before, reached && answered);
    if (reached && answered)
        return;
    mFailed = true;
    std::fprintf(stderr, "%s: a run did not end as it should (%s; boxes seen: %s; status line: %s)\n", situation.What(),
                 reached ? "boxes left unanswered" : "no end within the time", qUtf8Printable(boxes.titles.join(", ")),
                 qUtf8Printable(Status()));
}

void StallBench::Report(const Situation& situation)
{
    situation.Print();
    mFailed = mFailed || situation.Failed();
}

int StallBench::Requests() const
{
    int count = 0;
    for (const std::string& line : mSim.TranscriptLines())
        count += line.find("\"request\"") != std::string::npos;
    return count;
}

bool StallBench::Connected(const Module& module) const
{
    return mWindow->LastConnectedSerialNumber() == module.serial && Page().infoNameLineEdit->text() == module.name;
}

bool StallBench::Shows(const Module& module) const
{
    const auto shown = [](const NetworkTab& tab) { return !tab.exists() || !tab.modeStatus->text().isEmpty(); };
    return Connected(module) && Status() == kConnected && shown(Page().control) && shown(Page().media);
}

void StallBench::ForgetShownValues()
{
    mWindow->GlobalStatusLabel()->clear();
    for (int type = 0; type < kModuleTypeCount; ++type) {
        for (const NetworkTab* tab : {&mWindow->Page(type).control, &mWindow->Page(type).media})
            if (tab->exists())
                tab->modeStatus->clear();
    }
}

int StallBench::EntryOf(const Module& module) const
{
    const QComboBox* combo = mWindow->GlobalDeviceComboBox();
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).endsWith(module.serial))
            return i;
    return -1;
}

bool StallBench::Choose(const Module& module)
{
    if (!Connected(module)) {
        PressOnWindow(Qt::Key_D, Qt::ControlModifier);
        StepTo(mWindow->GlobalDeviceComboBox(), EntryOf(module));
    }
    const bool shown = RunUntil([&] { return Connected(module); }, 10000);
    if (!shown) {
        mFailed = true;
        std::fprintf(stderr, "module %s could not be chosen; status line: %s\n", module.serial,
                     qUtf8Printable(Status()));
    }
    Settle();
    return shown;
}

void StallBench::Settle()
{
    RunFor(kSettleMs);
}

void StallBench::PressOnWindow(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // A box that closed may leave no window active: the user clicks the window first.
    if (!mWindow->isActiveWindow()) {
        mWindow->activateWindow();
        if (!QTest::qWaitForWindowActive(mWindow.get(), 1000))
            std::fprintf(stderr, "the window did not become the active window again\n");
    }
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == mWindow.get() ? focus : mWindow.get(), key, modifiers);
}

void StallBench::StepTo(QComboBox* combo, int index)
{
    // Each arrow key chooses the next entry, as the combo's activation does.
    combo->setFocus(Qt::OtherFocusReason);
    while (index >= 0 && combo->currentIndex() != index) {
        const int before = combo->currentIndex();
        QTest::keyClick(combo, combo->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
        if (combo->currentIndex() == before)
            return; // the entry cannot be chosen (another program holds its port)
    }
}

void StallBench::ShowTabOf(const QWidget* widget)
{
    QTabWidget* tabs = Page().groupBox;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(widget))
            tabs->setCurrentIndex(i);
}

void StallBench::Type(QLineEdit* edit, const QString& text)
{
    edit->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void StallBench::Click(QPushButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

void StallBench::FillStatic(const NetworkTab& tab, const QString& address, const QString& mask, const QString& gateway)
{
    ShowTabOf(tab.applyPushButton);
    StepTo(tab.modeComboBox, 1); // "Static"
    Type(tab.ipAddressLineEdit, address);
    Type(tab.subnetMaskLineEdit, mask);
    Type(tab.gatewayIpLineEdit, gateway);
}

QString StallBench::AppliedText(bool media, const QString& address) const
{
    return QString("%1 of module \"%2\" (serial number %3) set to address %4.")
        .arg(media ? "Media LAN" : "LAN", Page().infoNameLineEdit->text(), mWindow->LastConnectedSerialNumber(),
             address);
}

void StallBench::Polling()
{
    Situation polling("polling, healthy two-LAN module, 10 s");
    Measure(polling, {}, After(10000), 15000);
    Report(polling);
}

void StallBench::Choosing()
{
    Situation oneLan("choosing a one-LAN module");
    Situation twoLan("choosing a two-LAN module");
    for (int run = 0; run < mRuns; ++run) {
        for (const Module* module : {&kZor, &kZarn}) {
            ForgetShownValues();
            Measure(
                module == &kZor ? oneLan : twoLan,
                [&] {
                    PressOnWindow(Qt::Key_D, Qt::ControlModifier);
                    StepTo(mWindow->GlobalDeviceComboBox(), EntryOf(*module));
                },
                [&] { return Shows(*module); }, 10000);
            Settle();
        }
    }
    Report(oneLan);
    Report(twoLan);
}

void StallBench::StaticApply()
{
    Situation situations[] = {Situation("Apply, static, LAN"), Situation("Apply, static, media LAN")};
    if (!Choose(kZarn))
        return;
    for (int run = 0; run < mRuns; ++run) {
        for (bool media : {false, true}) {
            const NetworkTab& tab = media ? Page().media : Page().control;
            const QString address = QString(media ? "10.20.0.%1" : "192.168.50.%1").arg(10 + run);
            FillStatic(tab, address, media ? "255.255.0.0" : "255.255.255.0", media ? "" : "192.168.50.1");
            ForgetShownValues();
            const QString done = AppliedText(media, address);
            Measure(
                situations[media], [&] { Click(tab.applyPushButton); },
                [&] { return Status() == done && tab.ipAddressStatus->text() == address; }, 10000, {"&Confirm"});
            Settle();
        }
    }
    for (const Situation& situation : situations)
        Report(situation);
}

void StallBench::SettingsFileOpen()
{
    Situation open("File > Open Settings, both LANs static");
    if (!Choose(kZarn))
        return;
    for (int run = 0; run < mRuns; ++run) {
        const QString path = mFiles.filePath(QString("site-%1.ini").arg(run));
        const QString address = QString("192.168.77.%1").arg(10 + run);
        const QString mediaAddress = QString("10.77.0.%1").arg(10 + run);
        {
            QSettings file(path, QSettings::IniFormat);
            file.beginGroup("DRAVENIK");
            file.setValue("_ipMode", "2");
            file.setValue("_ipAddress", address);
            file.setValue("_subnetMask", "255.255.255.0");
            file.setValue("_gatewayAddress", "192.168.77.1");
            file.setValue("_mediaIpMode", "2");
            file.setValue("_mediaIpAddress", mediaAddress);
            file.setValue("_mediaSubnetMask", "255.255.0.0");
            file.setValue("_mediaGatewayAddress", "");
        }
        ForgetShownValues();
        const QString done = AppliedText(false, address);
        Measure(
            open,
            [&] {
                PressOnWindow(Qt::Key_F, Qt::AltModifier);
                if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                    QTest::keyClick(menu, Qt::Key_O);
            },
            [&] {
                return Status() == done && Page().control.ipAddressStatus->text() == address &&
                       Page().media.ipAddressStatus->text() == mediaAddress;
            },
            15000, {"file:" + path, "&Confirm", "&Confirm"});
        Settle();
    }
    Report(open);
}

void StallBench::DhcpSwitch()
{
    Situation dhcp("DHCP switch, Apply to address shown");
    if (!Choose(kZarn))
        return;
    const NetworkTab& tab = Page().control;
    for (int run = 0; run < mRuns; ++run) {
        // The module starts from static addressing each time.
        mSim.SetParam(kZarn.serial, "mode", "2");
        RunUntil([&] { return tab.modeStatus->text() == "Static"; }, 5000);
        ShowTabOf(tab.applyPushButton);
        StepTo(tab.modeComboBox, 0); // "DHCP"
        ForgetShownValues();
        Measure(
            dhcp, [&] { Click(tab.applyPushButton); },
            [&] { return Status().endsWith("(from DHCP)") && tab.modeStatus->text() == "DHCP"; }, 45000, {"&Confirm"});
        Settle();
    }
    mSim.SetParam(kZarn.serial, "mode", "2");
    Report(dhcp);
}

void StallBench::Rescan()
{
    Situation rescan("F5, rescan and reconnection");
    if (!Choose(kZarn))
        return;
    for (int run = 0; run < mRuns; ++run) {
        ForgetShownValues();
        Measure(
            rescan, [&] { PressOnWindow(Qt::Key_F5); }, [&] { return Shows(kZarn); }, 20000);
        Settle();
    }
    Report(rescan);
}

void StallBench::UnplugAndReturn()
{
    Situation unplug("polled module unplugged");
    Situation back("unplugged module returning");
    if (!Choose(kZarn))
        return;
    const QString gone = QString("Module \"%1\" (serial number %2) was disconnected").arg(kZarn.name, kZarn.serial);
    for (int run = 0; run < mRuns; ++run) {
        ForgetShownValues();
        mSim.Unplug(kZarn.serial);
        Measure(
            unplug, {}, [&] { return Status().startsWith(gone); }, 20000);
        RunFor(kSettleMs);
        ForgetShownValues();
        mSim.Plug(kZarn.serial);
        Measure(
            back, {}, [&] { return Shows(kZarn); }, 20000);
        Settle();
    }
    Report(unplug);
    Report(back);
}

void StallBench::Arrival()
{
    Situation arrival("second module arriving");
    if (!Choose(kZarn))
        return;
    for (int run = 0; run < mRuns; ++run) {
        ForgetShownValues();
        mSim.Plug(kVark.serial);
        Measure(
            arrival, {}, [&] { return EntryOf(kVark) >= 0 && Shows(kZarn); }, 20000);
        Settle();
        // Unmeasured: the module leaves again.
        ForgetShownValues();
        mSim.Unplug(kVark.serial);
        RunUntil([&] { return EntryOf(kVark) < 0 && Shows(kZarn); }, 20000);
        Settle();
    }
    Report(arrival);
}

void StallBench::FullUpdate()
{
    Situation update("full update, one-LAN module");
    const QString image = WriteImage(mFiles);
    if (image.isEmpty()) {
        mFailed = true;
        std::fprintf(stderr, "the firmware image could not be written\n");
        return;
    }
    if (!Choose(kZor))
        return;
    ShowTabOf(Page().updatePushButton);
    QElapsedTimer clock;
    clock.start();
    Measure(
        update, [&] { Click(Page().updatePushButton); },
        [&] { return !mWindow->IsUpdating() && Page().updateCurrVersionLineEdit->text() == "3.0.0"; }, 180000,
        {"file:" + image, "&Confirm", "&Confirm", "&Reboot"});
    Report(update);
    std::printf("  the update took %lld ms\n", (long long)clock.elapsed());
}

void StallBench::SilentModule()
{
    Situation silent("silent module, 25 s");
    if (!Choose(kZarn))
        return;
    mSim.SetFaults(kZarn.serial, "silent=1");
    Measure(silent, {}, After(25000), 30000);
    mSim.SetFaults(kZarn.serial, "silent=0");
    Report(silent);
}

int Run(int runs)
{
    SimFixture sim({std::string("type=ZORLINK,rebootms=3000,name=") + kZor.name + ",serial=" + kZor.serial,
                    std::string("type=DRAVENIK,name=") + kZarn.name + ",serial=" + kZarn.serial,
                    std::string("type=VARK,name=") + kVark.name + ",serial=" + kVark.serial});
    if (!sim.Start()) {
        std::fprintf(stderr, "simulator: %s\n", sim.Error().c_str());
        return 1;
    }
    StallBench bench(sim, runs);
    if (!bench.Start())
        return 1;
    std::printf("load average at the start: %.2f\n", LoadAverage());
    bench.Polling();
    bench.Choosing();
    bench.StaticApply();
    bench.SettingsFileOpen();
    bench.DhcpSwitch();
    bench.Rescan();
    bench.UnplugAndReturn();
    bench.Arrival();
    bench.FullUpdate();
    bench.SilentModule();
    std::printf("load average at the end: %.2f\n", LoadAverage());
    return bench.Failed() ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    ScratchWindowEnvironment environment;
    QApplication app(argc, argv);
    ScratchWindowEnvironment::ConfigureApplication();
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    return Run(runs);
}
