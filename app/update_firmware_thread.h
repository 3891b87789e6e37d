#pragma once

#include <QThread>
#include <atomic>

class MainWindow;

// Transfers the firmware image, then has the module verify and commit it (the update sequence's
// firmware step), reporting through its signals.
class UpdateFirmwareThread : public QThread
{
    Q_OBJECT
public:
    using QThread::QThread;

    void SetMainWindow(MainWindow* window) { mMainWindow = window; }

signals:
    void PostAppStatusMessage(QString message);
    void PostUpdateProgressMessage(QString message, int value);
    void PostUpdateNextThread();
    void ResetUpdateProgress(int progressMode);
    void DisplayUpdateConfirmDialog(QString title, QString message);
    void DisplayRebootDialog();

protected:
    void run() override;

private:
    std::atomic<MainWindow*> mMainWindow{nullptr};
};
