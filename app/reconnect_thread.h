#pragma once

#include <QThread>
#include <atomic>

class MainWindow;

// Reboots the updated module and waits for discovery to find it again.
// Placeholder: the worker's run() is filled in with the firmware update work.
class ReconnectThread : public QThread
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

public slots:
    void HandleUpdatedDeviceReconnected() { mReconnected = true; }

protected:
    void run() override;

private:
    std::atomic<MainWindow*> mMainWindow{nullptr};
    std::atomic<bool> mReconnected{false};
};
