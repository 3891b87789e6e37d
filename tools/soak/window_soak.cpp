// window_soak: the window against simulated modules under random timing faults. Each run picks a
// module, gives it a random answer delay (around the 1250 ms packet search), damaged Kermit
// acknowledgements and noise, and either updates its firmware or changes its control LAN address,
// while Refresh is pressed and the module is unplugged and plugged again at random moments. After
// each run the faults are lifted, the module is chosen again and the invariants are checked:
//   - nothing the window reports is a value the module does not hold (a reported update success
//     means the module runs the new firmware; a reported network change means the module holds
//     the address; the page shows the module's firmware version, name and address in use);
//   - every run ends within its bound (no hang);
//   - after a failed update the module's update state and upload lock are put back, at the latest
//     when it is connected again.
//
//   window_soak [--runs N] [--seed N] [--max-delay MS]
//
// Not part of CTest (tools/soak/window_soak.sh runs it). Exit status 0 only without violations.
#include "main_window.h"
#include "modal_responder.h"
#include "scratch_window_environment.h"
#include "sim_fixture.h"
#include "window_driver.h"
#include "ylos_image.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

struct Options {
    int runs = 20;
    unsigned seed = 1;
    int maxDelayMs = 1600;
};

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const char* value = argv[i + 1];
        if (key == "--runs")
            options.runs = std::atoi(value);
        else if (key == "--seed")
            options.seed = unsigned(std::strtoul(value, nullptr, 10));
        else if (key == "--max-delay")
            options.maxDelayMs = std::atoi(value);
        else
            return false;
    }
    return (argc % 2) == 1;
}

const std::vector<std::string> kSerials = {"SOAKW001", "SOAKW002", "SOAKW003"};
const std::string kTimings = ",verifyms=800,commitms=2000,rebootms=3000";
// An update ends within the sequence's own limits (about three minutes at most); a network change
// within a few transactions.
constexpr int kRunLimitMs = 240000;

QString WriteImage(const QTemporaryDir& dir, const std::string& version, std::mt19937& random)
{
    std::vector<uint8_t> payload(24 * 1024);
    for (uint8_t& byte : payload)
        byte = uint8_t(random());
    const QString path = dir.filePath(QString("fw-%1.ylos").arg(QString::fromStdString(version)));
    return WriteYlosImage(path.toStdString(), version, payload) ? path : QString();
}

class Soak
{
public:
    Soak(SimFixture& sim, MainWindow& window, const QTemporaryDir& images, const Options& options)
        : mSim(sim), mWindow(window), mImages(images), mOptions(options), mRandom(options.seed)
    {
    }

    int Run()
    {
        QElapsedTimer total;
        total.start();
        for (int run = 1; run <= mOptions.runs && mHangs == 0; ++run)
            OneRun(run);
        std::printf("\n%d runs in %.0f s, seed %u\noutcomes:\n", mOptions.runs, total.elapsed() / 1000.0,
                    mOptions.seed);
        for (const auto& [key, count] : mOutcomes)
            std::printf("  %4d  %s\n", count, key.c_str());
        std::printf("  %4d  hangs\n  %4d  invariant violations\n", mHangs, int(mViolations.size()));
        for (const std::string& violation : mViolations)
            std::printf("        %s\n", violation.c_str());
        return mHangs == 0 && mViolations.empty() ? 0 : 1;
    }

private:
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(mRandom); }

    // Keeps the simulator's transcript so far next to the soak, for the analysis of the run.
    void Violation(int run, const std::string& text)
    {
        mViolations.push_back("run " + std::to_string(run) + ": " + text);
        const QString copy = QString("window_soak-seed%1-run%2.jsonl").arg(mOptions.seed).arg(run);
        QFile::remove(copy);
        QFile::copy(QString::fromStdString(mSim.TranscriptPath()), copy);
        std::printf("run %d: VIOLATION %s (transcript: %s)\n", run, text.c_str(), qPrintable(copy));
    }

    std::string Param(const std::string& serial, const char* name) { return mSim.GetParam(serial, name); }

    bool Idle() const { return !mWindow.HasUpdateWorkers() && !mWindow.IsUpdating(); }

    int EntryOf(const std::string& serial) const
    {
        QComboBox* combo = mWindow.GlobalDeviceComboBox();
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemText(i).endsWith(QString::fromStdString(serial)))
                return i;
        return -1;
    }

    // Refresh until the module is listed, then choose it.
    bool Choose(const std::string& serial)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            // A choice made while a scan runs is ignored: wait for the scan's own choice first.
            WindowDriver::WaitIdle(mWindow, 90000);
            if (EntryOf(serial) < 0) {
                mWindow.Refresh();
                WindowDriver::WaitIdle(mWindow, 90000);
            }
            const int entry = EntryOf(serial);
            if (entry >= 0 && WindowDriver::SelectEntry(mWindow, entry) &&
                mWindow.LastConnectedSerialNumber() == QString::fromStdString(serial))
                return true;
        }
        return false;
    }

    // What the window shows when a module cannot be chosen.
    std::string WindowState() const
    {
        QStringList entries;
        for (int i = 0; i < mWindow.GlobalDeviceComboBox()->count(); ++i)
            entries << mWindow.GlobalDeviceComboBox()->itemText(i);
        return " [status \"" + mWindow.GlobalStatusLabel()->text().toStdString() + "\", entries " +
               entries.join(" | ").toStdString() + "]";
    }

    void SetFaults(const std::string& serial, int delayMs, int corrupt, int noise)
    {
        mSim.SetFaults(serial, "delay=" + std::to_string(delayMs) + ",kcorrupt=" + std::to_string(corrupt) +
                                   ",noise=" + std::to_string(noise));
    }

    // Refresh presses and an unplug with a later plug, at random moments of the run.
    void ScheduleDisturbances(QObject* scope, const std::string& serial, bool& unplugged, std::string& log)
    {
        for (int presses = Uniform(0, 2); presses > 0; --presses) {
            const int at = Uniform(0, 25000);
            log += " refresh@" + std::to_string(at);
            QTimer::singleShot(at, scope, [this] { mWindow.Refresh(); });
        }
        if (Uniform(0, 99) >= 35)
            return;
        const int at = Uniform(0, 30000);
        const int away = Uniform(300, 12000);
        log += " unplug@" + std::to_string(at) + "+" + std::to_string(away);
        QTimer::singleShot(at, scope, [this, scope, serial, away, &unplugged] {
            unplugged = mSim.Unplug(serial);
            QTimer::singleShot(away, scope, [this, serial, &unplugged] {
                if (mSim.Plug(serial))
                    unplugged = false;
            });
        });
    }

    void OneRun(int run)
    {
        const std::string serial = kSerials[size_t(Uniform(0, int(kSerials.size()) - 1))];
        const bool update = Uniform(0, 99) < 60;
        QElapsedTimer clock;
        clock.start();
        if (!Choose(serial)) {
            ++mOutcomes["module not chosen"];
            std::printf("run %d: %s not chosen%s\n", run, serial.c_str(), WindowState().c_str());
            return;
        }
        // Half the runs answer a little late, half around the packet search's limit.
        const int delayMs =
            Uniform(0, 1) == 0 ? Uniform(0, 600) : Uniform(std::min(900, mOptions.maxDelayMs), mOptions.maxDelayMs);
        const int corrupt = std::vector<int>{0, 0, 3, 7}[size_t(Uniform(0, 3))];
        const int noise = Uniform(0, 3) == 0 ? 8 : 0;
        std::string log = " delay=" + std::to_string(delayMs) + " kcorrupt=" + std::to_string(corrupt) +
                          " noise=" + std::to_string(noise);
        SetFaults(serial, delayMs, corrupt, noise);

        auto scope = std::make_unique<QObject>();
        bool unplugged = false;
        ScheduleDisturbances(scope.get(), serial, unplugged, log);

        std::string outcome;
        const std::string version = "4.0." + std::to_string(run);
        QString address;
        bool reportedDone = false;
        if (update) {
            const QString image = WriteImage(mImages, version, mRandom);
            ModalResponder answerer({"file:" + image, "&Confirm", "&Confirm", "&Reboot"});
            mWindow.ShownPage().updatePushButton->click();
            if (!WindowDriver::WaitFor([this] { return Idle(); }, kRunLimitMs)) {
                ++mHangs;
                std::printf("run %d: HANG during the update of %s,%s\n", run, serial.c_str(), log.c_str());
                return;
            }
            const QString label = mWindow.ShownPage().updateProgressMessageLabel->text();
            reportedDone = label == "Update Succeeded";
            outcome = "update: " + (label.isEmpty() ? std::string("not started") : label.toStdString());
        } else {
            address = QString("10.%1.%2.%3").arg(Uniform(1, 250)).arg(Uniform(0, 250)).arg(Uniform(2, 250));
            const NetworkTab& tab = mWindow.ShownPage().control;
            tab.modeComboBox->setCurrentIndex(1);
            emit tab.modeComboBox->activated(1);
            tab.ipAddressLineEdit->setText(address);
            tab.subnetMaskLineEdit->setText("255.0.0.0");
            tab.gatewayIpLineEdit->setText("10.0.0.1");
            ModalResponder answerer({"&Confirm"});
            tab.applyPushButton->click();
            const QString status = mWindow.GlobalStatusLabel()->text();
            reportedDone = status == "Connected to module";
            outcome = "network: " + status.toStdString();
        }
        // Let the disturbances of this run happen, then lift every fault.
        WindowDriver::WaitFor([&] { return false; }, Uniform(0, 3000));
        scope.reset();
        SetFaults(serial, 0, 0, 0);
        if (unplugged)
            mSim.Plug(serial);
        if (!WindowDriver::WaitFor([this] { return Idle(); }, kRunLimitMs) ||
            !WindowDriver::WaitIdle(mWindow, 120000)) {
            ++mHangs;
            std::printf("run %d: HANG after the run on %s\n", run, serial.c_str());
            return;
        }
        ++mOutcomes[outcome];
        std::printf("run %d: %s %s in %.1f s,%s\n", run, serial.c_str(), outcome.c_str(), clock.elapsed() / 1000.0,
                    log.c_str());
        std::fflush(stdout);
        Check(run, serial, update, reportedDone, version, address);
    }

    void Check(int run, const std::string& serial, bool update, bool reportedDone, const std::string& version,
               const QString& address)
    {
        if (update && reportedDone && Param(serial, "fw") != version)
            Violation(run, "update reported as succeeded, module runs " + Param(serial, "fw"));
        if (!update && reportedDone && Param(serial, "staticaddress") != address.toStdString())
            Violation(run, "network change reported, module holds " + Param(serial, "staticaddress"));
        // The module chosen again: a put-back still pending is applied on this connection.
        if (!Choose(serial)) {
            Violation(run, "module not found again after the run" + WindowState());
            return;
        }
        WindowDriver::Settle(mWindow, 2500);
        const std::string state = Param(serial, "updatestate");
        const std::string lock = Param(serial, "lock");
        if (lock != "0" || (state != "0" && state != "8"))
            Violation(run, "update state " + state + ", lock " + lock + " left behind");
        if (mWindow.IsResetPending(QString::fromStdString(serial)))
            Violation(run, "put-back still pending after the module was connected again");
        const DevicePage& page = mWindow.ShownPage();
        if (page.updateCurrVersionLineEdit->text().toStdString() != Param(serial, "fw"))
            Violation(run, "page shows firmware " + page.updateCurrVersionLineEdit->text().toStdString() +
                               ", module runs " + Param(serial, "fw"));
        if (page.infoNameLineEdit->text().toStdString() != Param(serial, "name"))
            Violation(run, "page shows name " + page.infoNameLineEdit->text().toStdString());
        if (Param(serial, "mode") == "2" &&
            page.control.ipAddressStatus->text().toStdString() != Param(serial, "address"))
            Violation(run, "page shows address " + page.control.ipAddressStatus->text().toStdString() +
                               ", module uses " + Param(serial, "address"));
    }

    SimFixture& mSim;
    MainWindow& mWindow;
    const QTemporaryDir& mImages;
    Options mOptions;
    std::mt19937 mRandom;
    std::map<std::string, int> mOutcomes;
    std::vector<std::string> mViolations;
    int mHangs = 0;
};

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: window_soak [--runs N] [--seed N] [--max-delay MS]\n");
        return 2;
    }
    ScratchWindowEnvironment environment;
    QApplication app(argc, argv);
    ScratchWindowEnvironment::ConfigureApplication();

    std::vector<std::string> specs;
    const std::vector<std::string> types = {"ZORLINK", "DRAVENIK", "VARK"};
    for (size_t i = 0; i < kSerials.size(); ++i)
        specs.push_back("type=" + types[i] + ",serial=" + kSerials[i] + kTimings);
    SimFixture sim(specs);
    if (!sim.Start()) {
        std::fprintf(stderr, "simulator: %s\n", sim.Error().c_str());
        return 2;
    }
    QTemporaryDir images;
    auto window = std::make_unique<MainWindow>();
    if (!WindowDriver::WaitShown(*window) || !WindowDriver::WaitIdle(*window, 60000)) {
        std::fprintf(stderr, "the window did not start\n");
        return 2;
    }
    Soak soak(sim, *window, images, options);
    const int status = soak.Run();
    window.reset();
    return status;
}
