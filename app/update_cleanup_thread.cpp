#include "update_cleanup_thread.h"

#include "main_window.h"
#include "update_sequence.h"

void UpdateCleanupThread::run()
{
    MainWindow* window = mMainWindow.load();
    window->mUpdateSequence->RunCleanup();
    window->mUpdateListener.SyncWindowFlags();
}
