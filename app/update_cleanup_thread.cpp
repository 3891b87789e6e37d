#include "update_cleanup_thread.h"

void UpdateCleanupThread::run() {}
