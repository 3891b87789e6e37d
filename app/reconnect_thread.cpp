#include "reconnect_thread.h"

void ReconnectThread::run() {}
