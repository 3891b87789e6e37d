// bench_window_start [RUNS]: starts a process that builds the main window RUNS times (default 5)
// against two simulated modules and reports, per run and as the median:
//  - the time from the process start to the window being shown (the first discovery includes a
//    3 s settle pause; the time above it is printed separately),
//  - the resident memory of the window after it has been idle for 3 s (status polling running).
#include "main_window.h"
#include "sim_fixture.h"
#include "window_driver.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

const char kStartEnv[] = "QLIX_BENCH_START_NS";

long long MonotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

long ResidentKb()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// One measured start: prints "shown_ms rss_kb application_ms constructed_ms".
int Child(int argc, char** argv)
{
    const long long startNs = qgetenv(kStartEnv).toLongLong();
    const auto sinceStart = [startNs] { return double(MonotonicNs() - startNs) / 1e6; };
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("YLO");
    QCoreApplication::setApplicationName("YLO Qlix-Setup");
    const double appMs = sinceStart();
    MainWindow window;
    const double builtMs = sinceStart();
    if (!WindowDriver::WaitShown(window, 30000))
        return 1;
    const double shownMs = sinceStart();
    WindowDriver::Settle(window, 3000);
    std::printf("%.1f %ld %.1f %.1f\n", shownMs, ResidentKb(), appMs, builtMs);
    return 0;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--child")
        return Child(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    QCoreApplication app(argc, argv);
    SimFixture sim({"type=ZORLINK,name=Bench Zor,serial=40000001", "type=DRAVENIK,name=Bench ZARN,serial=40000002"});
    if (!sim.Start()) {
        std::fprintf(stderr, "simulator: %s\n", sim.Error().c_str());
        return 1;
    }
    QTemporaryDir config;

    std::vector<double> shown;
    std::vector<double> rss;
    for (int i = 0; i < runs; ++i) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", config.path());
        if (!env.contains("QT_QPA_PLATFORM"))
            env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert(kStartEnv, QString::number(MonotonicNs()));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(), {"--child"});
        if (!child.waitForFinished(60000) || child.exitCode() != 0) {
            std::fprintf(stderr, "run %d failed\n", i + 1);
            return 1;
        }
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        shown.push_back(fields.value(0).toDouble());
        rss.push_back(fields.value(1).toDouble());
        std::printf("run %d: window shown after %.0f ms (%.0f ms above the 3000 ms settle; application object "
                    "after %.0f ms, window constructed after %.0f ms), idle RSS %.1f MiB\n",
                    i + 1, shown.back(), shown.back() - 3000.0, fields.value(2).toDouble(), fields.value(3).toDouble(),
                    rss.back() / 1024.0);
    }
    const double medianShown = Median(shown);
    std::printf("median of %d: window shown after %.0f ms (%.0f ms above the settle), idle RSS %.1f MiB\n", runs,
                medianShown, medianShown - 3000.0, Median(rss) / 1024.0);
    return 0;
}
