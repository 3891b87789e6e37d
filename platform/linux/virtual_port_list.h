#pragma once

#include <string>
#include <vector>

// A simulated module port: a directory entry that resolves to a tty.
struct VirtualPort {
    std::string path;    // the entry, opened as given (e.g. DIR/<serial>)
    std::string ttyName; // the name of the tty it resolves to (e.g. "7" for /dev/pts/7)
};

// The entries of dir that resolve to a tty device, in byte order of the entry names. Empty when
// dir is null, empty or unreadable.
std::vector<VirtualPort> ListVirtualPorts(const char* dir);
