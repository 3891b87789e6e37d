#pragma once

#include <QString>
#include <functional>

class MainWindow;
class QAction;
class QWidget;

// Helpers that drive the main window from outside, as a user would: wait for it to settle, choose
// a module in the combo box, find the modal box that is open.
namespace WindowDriver {

// Processes events until condition() holds or timeoutMs passed; returns the last condition().
bool WaitFor(const std::function<bool()>& condition, int timeoutMs);

// Waits for the first discovery to end and the window to be shown.
bool WaitShown(MainWindow& window, int timeoutMs = 20000);

// Waits until no discovery runs and none is pending.
bool WaitIdle(MainWindow& window, int timeoutMs = 20000);

// Chooses combo entry index as the user would (the combo's activated signal) and waits for the
// page of the module to be refreshed.
bool SelectEntry(MainWindow& window, int index, int timeoutMs = 10000);

// Runs the status refresh a few times so the page shows the module's live values.
void Settle(MainWindow& window, int ms = 1500);

// The open modal widget, if any.
QWidget* ActiveModal();

// The window's menu action with this text, or nullptr.
QAction* MenuAction(MainWindow& window, const QString& text);

} // namespace WindowDriver
