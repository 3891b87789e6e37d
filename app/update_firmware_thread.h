#pragma once

#include "update_worker_thread.h"

// Transfers the firmware image, then has the module verify and commit it (the update sequence's
// firmware step).
class UpdateFirmwareThread : public UpdateWorkerThread
{
    Q_OBJECT
public:
    using UpdateWorkerThread::UpdateWorkerThread;

signals:
    void DisplayUpdateConfirmDialog(QString title, QString message);
    void DisplayRebootDialog();

protected:
    void RunStep(CUpdateSequence& sequence) override;
};
