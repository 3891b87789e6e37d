#pragma once

#include <QThread>
#include <atomic>

class MainWindow;

// Reports the outcome of an update, puts the module's update state back after a failure and
// returns the window to normal operation (the update sequence's cleanup step).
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
