// Saving the connected module's network settings to a file and applying a saved file.
// Placeholder bodies: filled in with the device model work.
#include "main_window.h"

void MainWindow::Open() {}

bool MainWindow::Save()
{
    return false;
}
