#include "cli_link.h"

#include "error_report_if.h"
#include "linux_serial_if.h"

#include <cstdio>

namespace {

// The scan's notices as qlixctl's own lines on standard error.
class CliErrorReport : public CErrorReportIF
{
public:
    void ReportError(const QString& message) override { std::fprintf(stderr, "qlixctl: %s\n", qPrintable(message)); }
};

} // namespace

CModuleLink NewCliLink()
{
    static CliErrorReport report;
    return CModuleLink(std::make_unique<CLinuxSerialIF>(), &report);
}
