#pragma once

#include "module_link.h"

// qlixctl's link to a module: on this host's module ports, with the ports a scan was not allowed to
// open named on standard error.
CModuleLink NewCliLink();
