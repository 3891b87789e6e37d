#pragma once

#include <QThread>
#include <atomic>

class MainWindow;

// Reboots the updated module and waits for discovery to find it again (the update sequence's
// reconnect step), reporting through its signals.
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
    // The discovery found the updated module again and the window connected it (GUI thread).
    void HandleUpdatedDeviceReconnected();

protected:
    void run() override;

private:
    std::atomic<MainWindow*> mMainWindow{nullptr};
    std::atomic<bool> mReconnected{false};
};
