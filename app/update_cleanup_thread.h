#pragma once

#include <QThread>
#include <atomic>

class MainWindow;

// Reports the outcome of an update and returns the window to normal operation.
// Placeholder: the worker's run() is filled in with the firmware update work.
class UpdateCleanupThread : public QThread
{
    Q_OBJECT
public:
    using QThread::QThread;

    void SetMainWindow(MainWindow* window) { mMainWindow = window; }

signals:
    void PostAppStatusMessage(QString message);
    void PostUpdateProgressMessage(QString message, int value);
    void PostProgressValue(int percentValue);
    void ResetUpdateProgress(int progressMode);
    void StopUpdateTimer();
    void StartStatusTimer();

protected:
    void run() override;

private:
    std::atomic<MainWindow*> mMainWindow{nullptr};
};
