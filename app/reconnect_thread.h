#pragma once

#include "update_worker_thread.h"

// Reboots the updated module and waits for discovery to find it again (the update sequence's
// reconnect step).
class ReconnectThread : public UpdateWorkerThread
{
    Q_OBJECT
public:
    using UpdateWorkerThread::UpdateWorkerThread;

public slots:
    // The discovery found the updated module again and the window connected it (GUI thread).
    void HandleUpdatedDeviceReconnected();

protected:
    void RunStep(CUpdateSequence& sequence) override;
};
