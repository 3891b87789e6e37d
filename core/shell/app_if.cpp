/*
 * Defines the process-wide operating mode, which starts as end-user mode.
 */
#include "app_if.h"

int gOperatingMode = 0;
