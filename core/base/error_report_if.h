#pragma once

#include <QString>

// Receiver of error texts from the core.
class CErrorReportIF
{
public:
    virtual ~CErrorReportIF() = default;
    virtual void ReportError(const QString& message) = 0;
};
