#include "update_worker_thread.h"

#include "main_window.h"
#include "thread_handoff.h"
#include "update_sequence.h"

void UpdateWorkerThread::run()
{
    RunStep(*Window()->CurrentUpdateSequence());
    // The window starts the next step from finished(): this step's work comes before it.
    ThreadHandoff::ReleaseToMainThread();
}
