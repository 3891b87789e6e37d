#include "update_firmware_thread.h"

void UpdateFirmwareThread::run() {}
