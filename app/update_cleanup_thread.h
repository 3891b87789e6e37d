#pragma once

#include "update_worker_thread.h"

// Reports the outcome of an update, puts the module's update state back after a failure and
// returns the window to normal operation (the update sequence's cleanup step).
class UpdateCleanupThread : public UpdateWorkerThread
{
    Q_OBJECT
public:
    using UpdateWorkerThread::UpdateWorkerThread;

signals:
    void StopUpdateTimer();
    void StartStatusTimer();

protected:
    void RunStep(CUpdateSequence& sequence) override;
};
