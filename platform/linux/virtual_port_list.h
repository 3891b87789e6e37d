#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// A simulated module port: a directory entry that resolves to a tty.
struct VirtualPort {
    std::string path;    // the entry, opened as given (e.g. DIR/<serial>)
    std::string ttyName; // the name of the tty it resolves to (e.g. "7" for /dev/pts/7)
};

// The entries of dir that resolve to a tty device, in byte order of the entry names. Empty when
// dir is null, empty or unreadable.
//
// Only what this user controls is used: the folder must belong to this user (or root) and be
// writable by no one else, each tty must belong to this user (or root) and be writable by no one
// else beyond its group. Whatever is left out for that reason is described in ignored (one line
// each, when given), so that the caller can warn; a missing folder is not such a case.
std::vector<VirtualPort> ListVirtualPorts(const char* dir, std::vector<std::string>* ignored = nullptr);

// Why a file of this owner and mode may not be trusted by the user me; empty when it may.
// folder: a folder must not be writable by its group either (anyone in it could add entries).
std::string UntrustedReason(uid_t owner, mode_t mode, uid_t me, bool folder);
