/*
 * Defines the diagnostics categories once, so every source that includes the header shares them.
 */
#include "log_categories.h"

Q_LOGGING_CATEGORY(lcProtocol, "qlix.protocol")
Q_LOGGING_CATEGORY(lcSerial, "qlix.serial")
Q_LOGGING_CATEGORY(lcKermit, "qlix.kermit")
Q_LOGGING_CATEGORY(lcUpdate, "qlix.update")
Q_LOGGING_CATEGORY(lcDiscovery, "qlix.discovery")
Q_LOGGING_CATEGORY(lcWindow, "qlix.window")
