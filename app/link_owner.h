#pragma once

#include "mailbox.h"

#include <QObject>
#include <QThread>

#include <functional>

// The thread that owns the module link of the window: the calls posted to it run there one at a
// time, in the order they were posted, so the requests a module sees come in the order the window
// asked for them. The window never waits for a call; what a call finds goes back in a queued signal
// of its own. Post() is called on any thread; Shutdown() on the window's thread.
class LinkOwner : public QObject
{
    Q_OBJECT
public:
    explicit LinkOwner(QObject* parent = nullptr);
    ~LinkOwner() override;

    // Starts the owner's thread.
    void Run();
    // Ends the thread after the call it runs. While it waits, released() runs every 20 ms on the
    // caller's thread: a call that waits for the caller (a blocking signal) is let go there.
    void Shutdown(const std::function<void()>& released = {});

    void Post(std::function<void()> call);
    // An object living on the owner's thread, as the context of timers and connections there.
    QObject* Context() const { return mContext; }
    bool IsOwnerThread() const { return QThread::currentThread() == &mThread; }

signals:
    // A call waits in the mailbox (internal: runs RunPosted() on the owner's thread).
    void CallPosted();

private:
    void RunPosted();

    QThread mThread;
    QObject* mContext = nullptr; // lives on mThread
    Mailbox<std::function<void()>> mPosted;
};
