#include "cli_signals.h"

#include "update_sequence.h"

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// How long the put-backs may wait, together, for the running steps to leave their engines free
// (a file transfer holds its engine until it ends: its module is left to the recorded put-back).
constexpr int kPutBackWaitMs = 5000;

bool gInstalled = false;
std::mutex gMutex;
std::vector<CUpdateSequence*> gUpdates; // guarded by gMutex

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

} // namespace

void CCliSignals::Install()
{
    if (gInstalled)
        return;
    gInstalled = true;
    // Blocked in every thread (the ones started later inherit the mask) and taken by one thread
    // of its own with sigwait: no code runs in a signal handler.
    sigset_t blocked;
    sigemptyset(&blocked);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&blocked, signal);
    if (pthread_sigmask(SIG_BLOCK, &blocked, nullptr) != 0)
        return;
    std::thread([blocked] {
        int signal = 0;
        if (sigwait(&blocked, &signal) == 0)
            PutBackAndEnd(signal);
    }).detach();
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
