#include "dhcp_thread.h"

void DHCPThread::run() {}
