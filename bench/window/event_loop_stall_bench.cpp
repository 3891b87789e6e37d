// bench_event_loop_stall: the longest stall of the window's event loop, measured as the lateness
// of a timer posted every 10 ms, in three situations against simulated modules:
//  - status polling of a healthy two-LAN module (10 s, after the page has settled),
//  - a full firmware update from the window (file dialog to the module's return),
//  - a module that goes silent while it is polled (25 s, the default back-off of 10 s).
// Prints one line per situation: the longest stall, the number of stalls over 100 ms and the
// number of module requests sent meanwhile. Needs qlix-sim; runs offscreen.
#include "main_window.h"
#include "modal_responder.h"
#include "sim_fixture.h"
#include "window_driver.h"
#include "ylos_image.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

const char kZorSerial[] = "STALL001";
const char kZarnSerial[] = "STALL002";

// Lateness of a 10 ms timer while it runs.
class StallMeter
{
public:
    StallMeter()
    {
        QObject::connect(&mTimer, &QTimer::timeout, [this] { Tick(); });
        mClock.start();
        mTimer.start(kPeriodMs);
    }
    qint64 Longest() const { return mLongest; }
    int Over(qint64 ms) const
    {
        return int(std::count_if(mStalls.begin(), mStalls.end(), [ms](qint64 s) { return s > ms; }));
    }

private:
    static constexpr int kPeriodMs = 10;
    void Tick()
    {
        const qint64 now = mClock.elapsed();
        const qint64 late = std::max<qint64>(0, now - mLast - kPeriodMs);
        mLast = now;
        mLongest = std::max(mLongest, late);
        if (late > 20)
            mStalls.push_back(late);
    }
    QTimer mTimer;
    QElapsedTimer mClock;
    qint64 mLast = 0;
    qint64 mLongest = 0;
    std::vector<qint64> mStalls;
};

int Requests(const SimFixture& sim, const char* serial)
{
    int count = 0;
    for (const std::string& line : sim.TranscriptLines())
        count += line.find("\"request\"") != std::string::npos && line.find(serial) != std::string::npos;
    return count;
}

bool Select(MainWindow& window, const char* serial)
{
    QComboBox* combo = window.GlobalDeviceComboBox();
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).endsWith(serial))
            return WindowDriver::SelectEntry(window, i);
    return false;
}

void Report(const char* what, const StallMeter& meter, int requests)
{
    std::printf("%-28s longest stall %5lld ms, stalls over 100 ms: %3d, module requests: %d\n", what,
                (long long)meter.Longest(), meter.Over(100), requests);
    std::fflush(stdout);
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

int Run()
{
    SimFixture sim({std::string("type=ZORLINK,rebootms=3000,serial=") + kZorSerial,
                    std::string("type=DRAVENIK,serial=") + kZarnSerial});
    if (!sim.Start()) {
        std::fprintf(stderr, "simulator: %s\n", sim.Error().c_str());
        return 1;
    }
    MainWindow window;
    if (!WindowDriver::WaitShown(window) || !WindowDriver::WaitIdle(window))
        return 1;

    // Healthy polling, once the page shows the module (the selection itself reads the whole page).
    if (!Select(window, kZarnSerial))
        return 1;
    WindowDriver::Settle(window, 3000);
    {
        const int before = Requests(sim, kZarnSerial);
        StallMeter meter;
        WindowDriver::Settle(window, 10000);
        Report("polling, healthy module", meter, Requests(sim, kZarnSerial) - before);
    }

    // A full update.
    QTemporaryDir images;
    const QString image = WriteImage(images);
    if (image.isEmpty() || !Select(window, kZorSerial))
        return 1;
    {
        const int before = Requests(sim, kZorSerial);
        StallMeter meter;
        ModalResponder boxes({"file:" + image, "&Confirm", "&Confirm", "&Reboot"}, nullptr, 300);
        QElapsedTimer clock;
        clock.start();
        window.ShownPage().updatePushButton->click();
        WindowDriver::WaitFor([&] { return !window.HasUpdateWorkers() && !window.IsUpdating(); }, 180000);
        Report("full update", meter, Requests(sim, kZorSerial) - before);
        std::printf("%-28s %lld ms, boxes answered %s\n", "  update took", (long long)clock.elapsed(),
                    boxes.Done() ? "all" : "not all");
    }

    // A module that goes silent.
    WindowDriver::WaitIdle(window);
    if (!Select(window, kZarnSerial))
        return 1;
    WindowDriver::Settle(window, 1500);
    {
        sim.SetFaults(kZarnSerial, "silent=1");
        const int before = Requests(sim, kZarnSerial);
        StallMeter meter;
        WindowDriver::Settle(window, 25000);
        Report("silent module, 25 s", meter, Requests(sim, kZarnSerial) - before);
        sim.SetFaults(kZarnSerial, "silent=0");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("YLO");
    QCoreApplication::setApplicationName("YLO Qlix-Setup");
    return Run();
}
