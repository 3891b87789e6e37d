#pragma once

// Exit status of qlixctl.
enum eExitCode_t : int {
    eExitOk = 0,
    eExitModuleFailed = 1, // the module refused or an operation on it failed
    eExitUsage = 2,        // usage error or bad input; nothing was sent to any module
    eExitNoModule = 3,     // no module found, or the chosen one is absent
    eExitBusy = 4,         // the chosen module's port is in use by another program
};
