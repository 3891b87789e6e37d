/*
 * Puts together the module link of qlixctl from a Linux serial port and a reporter that prints to
 * standard error.
 */
#include "cli_link.h"

#include "error_report_if.h"
#include "linux_serial_if.h"

#include <cstdio>

namespace {

// The scan's notices as qlixctl's own lines on standard error.
class CliErrorLines : public CErrorReportIF
{
public:
    void ReportError(const QString& message) override { std::fprintf(stderr, "qlixctl: %s\n", qPrintable(message)); }
};

} // namespace

std::unique_ptr<CSerialIF> NewCliSerial()
{
    return std::make_unique<CLinuxSerialIF>();
}

CErrorReportIF* CliErrorReport()
{
    // Lives until the program ends, so callers may keep the pointer and must not delete it.
    static CliErrorLines report;
    return &report;
}

CModuleLink NewCliLink()
{
    return CModuleLink(NewCliSerial(), CliErrorReport());
}
