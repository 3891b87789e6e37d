#include "reconnect_thread.h"

#include "main_window.h"
#include "update_sequence.h"

void ReconnectThread::run()
{
    MainWindow* window = mMainWindow.load();
    // An announcement from before the reboot request says nothing about the rebooted module.
    mReconnected = false;
    window->mUpdateSequence->RunReconnect();
    window->mUpdateListener.SyncWindowFlags();
}

void ReconnectThread::HandleUpdatedDeviceReconnected()
{
    mReconnected = true;
    MainWindow* window = mMainWindow.load();
    if (window && window->mUpdateSequence)
        window->mUpdateSequence->NotifyModuleReturned();
}
