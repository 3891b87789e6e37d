#include "cli_signals.h"

#include "update_sequence.h"

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// How long the put-backs may wait, together, for the running steps to leave their engines free
// (a file transfer holds its engine until it ends: its module is left to the recorded put-back).
constexpr int kPutBackWaitMs = 5000;

int gPipe[2] = {-1, -1};
std::mutex gMutex;
std::vector<CUpdateSequence*> gUpdates; // guarded by gMutex

void OnSignal(int signal)
{
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = write(gPipe[1], &number, 1);
    errno = saved;
}

void PutBackAndEnd(int signal)
{
    std::lock_guard<std::mutex> guard(gMutex);
    // Each engine stays held until the end, so that no update writes to its module any more.
    std::vector<std::unique_lock<std::recursive_mutex>> held;
    QElapsedTimer clock;
    clock.start();
    for (CUpdateSequence* sequence : gUpdates) {
        std::unique_lock<std::recursive_mutex> lock;
        const int waitMs = int(std::max<qint64>(0, kPutBackWaitMs - clock.elapsed()));
        const QString serial = sequence->GetModuleSerialNumber();
        QString text;
        if (sequence->PutBackNow(waitMs, lock))
            text = QStringLiteral("the update of %1 was stopped; nothing of it is left on the module").arg(serial);
        else
            text = QStringLiteral("the update of %1 was stopped. %2").arg(serial, sequence->LockedText());
        std::fprintf(stderr, "qlixctl: %s\n", qPrintable(text));
        held.push_back(std::move(lock));
    }
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(128 + signal);
}

void Watch()
{
    unsigned char number = 0;
    for (;;) {
        const ssize_t got = read(gPipe[0], &number, 1);
        if (got == 1)
            break;
        if (got < 0 && errno == EINTR)
            continue;
        return;
    }
    PutBackAndEnd(number);
}

} // namespace

void CCliSignals::Install()
{
    if (gPipe[0] >= 0 || pipe2(gPipe, O_CLOEXEC) != 0)
        return;
    std::thread(Watch).detach();
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

void CCliSignals::Register(CUpdateSequence* sequence)
{
    std::lock_guard<std::mutex> guard(gMutex);
    gUpdates.push_back(sequence);
}

void CCliSignals::Unregister(CUpdateSequence* sequence)
{
    std::lock_guard<std::mutex> guard(gMutex);
    gUpdates.erase(std::remove(gUpdates.begin(), gUpdates.end(), sequence), gUpdates.end());
}
