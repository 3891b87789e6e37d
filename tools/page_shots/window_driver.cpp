/*
 * Drives MainWindow by pumping the Qt event loop from the calling thread, so the window's own
 * timers and signals keep running while a helper waits. WaitShown, WaitIdle and SelectEntry are
 * conditions handed to WaitFor, while Settle pumps for a fixed time.
 */
#include "window_driver.h"

#include "main_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QMenuBar>
#include <QThread>

namespace WindowDriver {

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        // One last check, as the final round of events may have fulfilled the condition.
        if (deadline.hasExpired())
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

bool WaitShown(MainWindow& window, int timeoutMs)
{
    return WaitFor([&] { return window.isVisible(); }, timeoutMs);
}

bool WaitIdle(MainWindow& window, int timeoutMs)
{
    return WaitFor([&] { return !window.IsDiscovering() && !window.IsDiscoveryPending(); }, timeoutMs);
}

bool SelectEntry(MainWindow& window, int index, int timeoutMs)
{
    QComboBox* combo = window.GlobalDeviceComboBox();
    if (index < 0 || index >= combo->count())
        return false;
    combo->setCurrentIndex(index);
    // Qt emits activated only for a user's choice, so setCurrentIndex alone would not trigger it.
    emit combo->activated(index);
    return WaitFor([&] { return window.CmdEngine()->IsConnected(); }, timeoutMs);
}

void Settle(MainWindow& window, int ms)
{
    (void)window;
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

QWidget* ActiveModal()
{
    return QApplication::activeModalWidget();
}

QAction* MenuAction(MainWindow& window, const QString& text)
{
    // The search is recursive and reaches submenus; the text must match exactly, including any "&"
    // mnemonic.
    for (QAction* action : window.menuBar()->findChildren<QAction*>())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace WindowDriver
