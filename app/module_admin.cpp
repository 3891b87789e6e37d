// Module administration: system name, web authentication, factory revert.
// Placeholder bodies: filled in with the module administration work.
#include "main_window.h"

bool MainWindow::Revert()
{
    return true;
}

void MainWindow::QlixDisableAuthenticationPushButtonChanged() {}

void MainWindow::QlixInfoSetPushButtonChanged(QPushButton* /*button*/, QLineEdit* /*nameLineEdit*/) {}
