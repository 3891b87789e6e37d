#pragma once

#include "module_link.h"

#include <memory>

class CErrorReportIF;
class CSerialIF;

// qlixctl's link to a module: on this host's module ports, with the ports a scan was not allowed to
// open named on standard error.
CModuleLink NewCliLink();
// The parts of that link: a port on this host's module ports, and the report that names on
// standard error the ports a scan was not allowed to open.
std::unique_ptr<CSerialIF> NewCliSerial();
CErrorReportIF* CliErrorReport();
