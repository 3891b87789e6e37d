// Race canary: a counter shared between a QThread worker and a slot on the main thread, and between
// two std::threads. The "planted" cases share a plain int without any ordering; the "synced" twins
// use the project's own means: std::mutex, std::atomic, and ThreadHandoff with QueuedCallHandoff
// around the steps that pass through Qt (the worker's start, a blocking queued call, the end seen
// through wait()). Under the project's ThreadSanitizer options the planted races must be reported
// and the twins must report nothing.
#include "queued_call_handoff.h"
#include "thread_handoff.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kSlotRuns = 20;
constexpr int kThreadRounds = 2000;

// The planted races: read and written by both threads without any ordering.
int gUnorderedCount = 0;
int gUnorderedThreadCount = 0;

// The twin: the same counter under a lock, and a batch handed over through Qt.
std::mutex gCountMutex;
int gLockedCount = 0;
std::vector<int> gBatch;
std::vector<int> gWorkerResult;

__attribute__((noinline)) void PlantedRaceWorkerStep()
{
    ++gUnorderedCount;
}

__attribute__((noinline)) void PlantedRaceSlot()
{
    gUnorderedCount += kSlotRuns;
}

void SyncedWorkerStep(int round)
{
    {
        std::lock_guard<std::mutex> lock(gCountMutex);
        ++gLockedCount;
    }
    // A batch made here is read by the main thread through a blocking queued call.
    gBatch.assign(4, round);
    ThreadHandoff::ReleaseToMainThread(); // QueuedCallHandoff acquires it on the main thread
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            int sum = 0;
            for (int value : gBatch)
                sum += value;
            gBatch.clear();
            (void)sum;
            ThreadHandoff::Release(&gBatch);
        },
        Qt::BlockingQueuedConnection);
    ThreadHandoff::Acquire(&gBatch);
}

void SyncedSlot()
{
    std::lock_guard<std::mutex> lock(gCountMutex);
    ++gLockedCount;
}

class CountingWorker : public QThread
{
public:
    explicit CountingWorker(bool planted) : mPlanted(planted) {}
    void Stop() { mStop = true; }

protected:
    void run() override
    {
        ThreadHandoff::Acquire(this);
        int round = 0;
        while (!mStop.load()) {
            if (mPlanted)
                PlantedRaceWorkerStep();
            else
                SyncedWorkerStep(round);
            ++round;
            QThread::usleep(200);
        }
        gWorkerResult.assign(8, round);
        ThreadHandoff::Release(this);
    }

private:
    const bool mPlanted;
    std::atomic<bool> mStop{false};
};

int RunQThreadCase(int argc, char** argv, bool planted)
{
    QCoreApplication app(argc, argv);
    QueuedCallHandoff::Install();
    CountingWorker worker(planted);
    gWorkerResult.clear(); // written here before the start, by the worker at its end
    ThreadHandoff::Release(&worker);
    worker.start();
    int slotRuns = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &app, [&] {
        if (planted)
            PlantedRaceSlot();
        else
            SyncedSlot();
        if (++slotRuns == kSlotRuns)
            app.quit();
    });
    timer.start(2);
    app.exec();
    worker.Stop();
    worker.wait();
    ThreadHandoff::Acquire(&worker);
    std::printf("canary: worker made %zu results\n", gWorkerResult.size());
    return 0;
}

__attribute__((noinline)) void PlantedRaceThreadStep()
{
    ++gUnorderedThreadCount;
}

int RunStdThreadCase(bool planted)
{
    std::atomic<int> atomicCount{0};
    auto body = [&] {
        for (int i = 0; i < kThreadRounds; ++i) {
            if (planted) {
                PlantedRaceThreadStep();
                continue;
            }
            atomicCount.fetch_add(1);
            std::lock_guard<std::mutex> lock(gCountMutex);
            ++gLockedCount;
        }
    };
    std::thread first(body);
    std::thread second(body);
    first.join();
    second.join();
    std::printf("canary: counted %d\n", planted ? gUnorderedThreadCount : atomicCount.load());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    int status = 2;
    if (mode == "qthread-planted" || mode == "qthread-synced")
        status = RunQThreadCase(argc, argv, mode == "qthread-planted");
    else if (mode == "threads-planted" || mode == "threads-synced")
        status = RunStdThreadCase(mode == "threads-planted");
    else
        std::fprintf(stderr, "usage: race_canary qthread-planted|qthread-synced|threads-planted|threads-synced\n");
    if (status == 0)
        std::printf("canary: done\n");
    return status;
}
