#include "update_firmware_thread.h"

#include "main_window.h"
#include "update_sequence.h"

void UpdateFirmwareThread::run()
{
    MainWindow* window = mMainWindow.load();
    window->mUpdateSequence->RunFirmware();
    window->mUpdateListener.SyncWindowFlags();
}
