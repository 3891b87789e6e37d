#include "link_owner.h"

#include "thread_handoff.h"

LinkOwner::LinkOwner(QObject* parent) : QObject(parent)
{
    mThread.setObjectName("link owner");
    mContext = new QObject;
    mContext->moveToThread(&mThread);
    // Made before the thread starts: the slot's state is in place before the thread reads it. The
    // call waits in a mailbox: a functor handed to Qt's queue would be written here and read there
    // with only Qt's invisible lock between.
    connect(
        this, &LinkOwner::CallPosted, mContext, [this] { RunPosted(); }, Qt::QueuedConnection);
}

LinkOwner::~LinkOwner()
{
    Shutdown();
    delete mContext;
}

void LinkOwner::Run()
{
    mThread.start();
}

void LinkOwner::Shutdown(const std::function<void()>& released)
{
    if (!mThread.isRunning())
        return;
    Post([this] {
        mThread.quit();
        // What the thread did is seen by whoever waited for its end.
        ThreadHandoff::Release(this);
    });
    // The thread ends after the call it runs: at most one call's requests.
    while (!mThread.wait(20)) {
        if (released)
            released();
    }
    ThreadHandoff::Acquire(this);
}

void LinkOwner::Post(std::function<void()> call)
{
    mPosted.Put(std::move(call));
    emit CallPosted();
}

void LinkOwner::RunPosted()
{
    if (auto call = mPosted.Take())
        (*call)();
}
