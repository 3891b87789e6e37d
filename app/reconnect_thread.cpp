/*
 * Forwards the reconnect step and the news of the module's return to the update sequence.
 */
#include "reconnect_thread.h"

#include "main_window.h"
#include "update_sequence.h"

void ReconnectThread::RunStep(CUpdateSequence& sequence)
{
    sequence.RunReconnect();
}

void ReconnectThread::HandleUpdatedDeviceReconnected()
{
    MainWindow* window = Window();
    // Without a window or current sequence the notice is dropped.
    if (CUpdateSequence* sequence = window ? window->CurrentUpdateSequence() : nullptr)
        sequence->NotifyModuleReturned();
}
