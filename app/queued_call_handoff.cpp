/*
 * One object, made on first use as a child of the application, serves both ends: its slot,
 * connected directly to a sender's signals, releases on the emitting thread, and its event filter
 * acquires before a queued call is delivered.
 */
#include "queued_call_handoff.h"

#include "thread_handoff.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaMethod>
#include <QPointer>

namespace {
QPointer<QueuedCallHandoff> gInstance;
} // namespace

QueuedCallHandoff* QueuedCallHandoff::Instance()
{
    if constexpr (!ThreadHandoff::kEnabled)
        return nullptr;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    // The QPointer turns null when an application deletes its child, so a later application gets a
    // new filter.
    if (gInstance && gInstance->parent() == app)
        return gInstance;
    gInstance = new QueuedCallHandoff(app);
    app->installEventFilter(gInstance);
    return gInstance;
}

void QueuedCallHandoff::Install()
{
    Instance();
}

void QueuedCallHandoff::ReleaseOnEverySignal(QObject* sender)
{
    QueuedCallHandoff* handoff = Instance();
    if (!handoff)
        return;
    const QMetaMethod release =
        handoff->metaObject()->method(handoff->metaObject()->indexOfSlot("ReleaseToMainThread()"));
    const QMetaObject* meta = sender->metaObject();
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        // Direct, so the release runs inside the emit; a queued one would itself need the
        // hand-over.
        if (method.methodType() == QMetaMethod::Signal)
            QObject::connect(sender, method, handoff, release, Qt::DirectConnection);
    }
}

bool QueuedCallHandoff::eventFilter(QObject* /*watched*/, QEvent* event)
{
    if (event->type() == QEvent::MetaCall)
        ThreadHandoff::Acquire(ThreadHandoff::MainQueue());
    // False lets the event go on to its receiver.
    return false;
}

void QueuedCallHandoff::ReleaseToMainThread()
{
    ThreadHandoff::ReleaseToMainThread();
}
