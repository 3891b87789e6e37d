#pragma once

#include "app_if.h"
#include "main_window.h"
#include "window_driver.h"

#include <QString>
#include <memory>

// Per-process scratch folders: the window settings (XDG_CONFIG_HOME) and the single-instance
// lock and socket (XDG_RUNTIME_DIR) never touch the user's own.
QString TestConfigHome();
QString TestRuntimeDir();

// A window started the way the program starts it, waited for until its first discovery ended.
std::unique_ptr<MainWindow> StartWindow(int operatingMode = 0);

// Clears the persisted window settings.
void ClearSettings();
