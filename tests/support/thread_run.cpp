#include "thread_run.h"

#include "thread_handoff.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

bool RunThreadToEnd(QThread& thread, int timeoutMs)
{
    QEventLoop loop;
    QObject::connect(
        &thread, &QThread::finished, &loop, [&loop] { loop.exit(0); }, Qt::QueuedConnection);
    // On the worker, after finished() has been dispatched: pairs with the acquire after wait().
    QObject::connect(
        &thread, &QThread::finished, &thread, [&thread] { ThreadHandoff::Release(&thread); }, Qt::DirectConnection);
    QTimer::singleShot(timeoutMs, &loop, [&loop] { loop.exit(1); });
    thread.start();
    if (loop.exec() != 0)
        return false;
    // finished() arrives while the worker is still inside its emission: the thread object may only
    // go once the thread has ended.
    thread.wait();
    ThreadHandoff::Acquire(&thread);
    return true;
}
