#pragma once

#include <QThread>
#include <atomic>

class CUpdateSequence;
class MainWindow;

// One step of a firmware update on its own thread: runs the step of the window's update sequence,
// whose state the window then reads. Workers never touch widgets; they report through these
// signals (and the ones of the derived steps).
class UpdateWorkerThread : public QThread
{
    Q_OBJECT
public:
    using QThread::QThread;

    void SetMainWindow(MainWindow* window) { mMainWindow = window; }

signals:
    void PostAppStatusMessage(QString message);
    void PostUpdateProgressMessage(QString message, int value);
    void ResetUpdateProgress(int progressMode);

protected:
    void run() final;
    virtual void RunStep(CUpdateSequence& sequence) = 0;
    MainWindow* Window() const { return mMainWindow.load(); }

private:
    std::atomic<MainWindow*> mMainWindow{nullptr};
};
