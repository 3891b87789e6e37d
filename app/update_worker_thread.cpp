#include "update_worker_thread.h"

#include "main_window.h"
#include "update_sequence.h"

void UpdateWorkerThread::run()
{
    MainWindow* window = Window();
    RunStep(*window->mUpdateSequence);
    window->mUpdateListener.SyncWindowFlags();
}
