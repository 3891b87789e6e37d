#pragma once

#include <QLoggingCategory>

// Diagnostics the user never sees, one category per area ("qlix.protocol", "qlix.serial", ...).
// Texts that must reach the standard error stream as they are do not go through these.
Q_DECLARE_LOGGING_CATEGORY(lcProtocol)
Q_DECLARE_LOGGING_CATEGORY(lcSerial)
Q_DECLARE_LOGGING_CATEGORY(lcKermit)
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)
Q_DECLARE_LOGGING_CATEGORY(lcDiscovery)
Q_DECLARE_LOGGING_CATEGORY(lcWindow)
