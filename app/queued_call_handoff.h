#pragma once

#include <QObject>

// Makes the hand-over of a worker's signals to the main thread visible to ThreadSanitizer, as Qt's
// own, uninstrumented, event-queue lock orders it: each signal of a worker releases
// ThreadHandoff::MainQueue() on the emitting thread (after the signal's arguments are in place, before
// any queued or blocking delivery is posted), and the filter on the application acquires it before
// each queued call runs on the main thread. Active only in ThreadSanitizer builds; elsewhere both
// functions do nothing.
class QueuedCallHandoff : public QObject
{
    Q_OBJECT
public:
    // Installs the filter on the running application once (main thread).
    static void Install();
    // Releases the main queue on each emission of each of sender's own signals. Call it before
    // the receivers are connected: connections run in the order they were made.
    static void ReleaseOnEverySignal(QObject* sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void ReleaseToMainThread();

private:
    using QObject::QObject;
    static QueuedCallHandoff* Instance();
};
