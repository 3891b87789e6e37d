// update_soak: repeated firmware updates of one simulated module, with the simulator's answer
// delay changed at random before every run. Counts the outcomes; every run must end in success or
// in a reported failure that leaves the module's update state put back, within a time limit.
//
//   update_soak --control SOCKET --serial SERIAL --image FILE [--runs N] [--max-delay MS] [--seed N]
//
// The simulator is started by tools/soak/update_soak.sh with QLIX_VIRTUAL_PORT_DIR set.

#include "cmd_engine.h"
#include "linux_serial_if.h"
#include "module_link.h"
#include "update_listener_if.h"
#include "update_sequence.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace {

struct Options {
    std::string control;
    QString serial;
    QString image;
    int runs = 50;
    int maxDelayMs = 400;
    unsigned seed = 1;
};

// One request line to the simulator's control socket; the reply line, or "" on failure.
std::string SimCommand(const std::string& socketPath, const std::string& line)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return "";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
    std::string reply;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
        const std::string request = line + "\n";
        if (write(fd, request.data(), request.size()) == ssize_t(request.size())) {
            char c = 0;
            while (read(fd, &c, 1) == 1 && c != '\n')
                reply += c;
        }
    }
    close(fd);
    return reply;
}

// Retries for a while: after a failed reboot request the module may still be on its way back.
bool WaitForModule(CModuleLink& link, const QString& serialNumber)
{
    for (int attempt = 0; attempt < 60; ++attempt) {
        if (link.Reconnect(serialNumber))
            return true;
        QThread::msleep(500);
    }
    return false;
}

class SoakListener : public CUpdateListenerIF
{
public:
    SoakListener(CModuleLink* link, QString image) : mLink(link), mImage(std::move(image)) {}
    void UpdateStatusMessage(const QString&) override {}
    void UpdateProgressMessage(const QString& message) override { mLast = message; }
    void ResetUpdateProgress(int) override {}
    QString ChooseFirmwareFile() override { return mImage; }
    bool ConfirmUpdate(const QString&, const QString&) override { return true; }
    bool ConfirmCommit(const QString&, const QString&) override { return true; }
    void AnnounceReboot(const QString&, const QString&) override {}
    bool PollModuleReturn(const QString& serialNumber) override { return mLink->Reconnect(serialNumber); }
    QString LastMessage() const { return mLast; }

private:
    CModuleLink* mLink;
    QString mImage;
    QString mLast;
};

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const char* value = argv[i + 1];
        if (key == "--control")
            options.control = value;
        else if (key == "--serial")
            options.serial = value;
        else if (key == "--image")
            options.image = value;
        else if (key == "--runs")
            options.runs = std::atoi(value);
        else if (key == "--max-delay")
            options.maxDelayMs = std::atoi(value);
        else if (key == "--seed")
            options.seed = unsigned(std::strtoul(value, nullptr, 10));
        else
            return false;
    }
    return !options.control.empty() && !options.serial.isEmpty() && !options.image.isEmpty();
}

// A whole update (the sequence's own limits end it in under three minutes) on a thread of its
// own, so that a hang is seen and counted instead of stopping the soak.
constexpr auto kRunLimit = std::chrono::minutes(4);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: update_soak --control SOCKET --serial SERIAL --image FILE [--runs N] "
                             "[--max-delay MS] [--seed N]\n");
        return 2;
    }
    std::mt19937 random(options.seed);
    std::map<QString, int> outcomes;
    int notPutBack = 0;
    int hangs = 0;

    for (int run = 1; run <= options.runs; ++run) {
        const int delayMs = std::uniform_int_distribution<int>(0, options.maxDelayMs)(random);
        SimCommand(options.control, "fault " + options.serial.toStdString() + " delay=" + std::to_string(delayMs));

        auto link = std::make_unique<CModuleLink>(std::make_unique<CLinuxSerialIF>());
        CCmdEngine* engine = link->Engine();
        auto listener = std::make_unique<SoakListener>(link.get(), options.image);
        auto sequence = std::make_unique<CUpdateSequence>(engine, listener.get());
        QElapsedTimer clock;
        clock.start();
        if (!WaitForModule(*link, options.serial)) {
            outcomes["module not found"]++;
            std::printf("run %d: module not found\n", run);
            continue;
        }
        auto done = std::async(std::launch::async, [&] { return sequence->Run(); });
        if (done.wait_for(kRunLimit) != std::future_status::ready) {
            // The objects stay alive for the stuck thread; the soak cannot go on with this module.
            ++hangs;
            std::printf("run %d: HANG (delay %d ms), last message \"%s\"\n", run, delayMs,
                        qPrintable(listener->LastMessage()));
            (void)link.release();
            (void)listener.release();
            (void)sequence.release();
            break;
        }
        const int result = done.get();
        QString key = result == 0 ? QString("succeeded") : "failed: " + CUpdateSequence::UpdateResultText(result);

        // The module's update state after the run: back at 0 (failure or reboot) with the lock free,
        // or a reset waiting for the next connection, which is applied here as the window would.
        SimCommand(options.control, "fault " + options.serial.toStdString() + " delay=0");
        bool putBack = engine->IsConnected() || WaitForModule(*link, options.serial);
        if (putBack) {
            sequence->ApplyDeferredReset(options.serial);
            unsigned state = 99, lock = 99;
            putBack = engine->GetUpdateState(state) == 0 && engine->GetUploadLock(lock) == 0 && lock == 0 &&
                      (state == 0 || state == 8);
        }
        if (!putBack) {
            ++notPutBack;
            key += " (NOT put back)";
        }
        outcomes[key]++;
        std::printf("run %d: %s in %.1f s (delay %d ms)\n", run, qPrintable(key), clock.elapsed() / 1000.0, delayMs);
        std::fflush(stdout);
    }

    std::printf("\noutcomes:\n");
    for (const auto& [key, count] : outcomes)
        std::printf("  %4d  %s\n", count, qPrintable(key));
    std::printf("  %4d  hangs\n  %4d  not put back\n", hangs, notPutBack);
    return hangs == 0 && notPutBack == 0 ? 0 : 1;
}
