/*
 * Lists the entries of a folder that lead to a tty, as simulated ports. ListVirtualPorts checks
 * the folder first, then takes the sorted entry names one by one, keeps those that IsTtyDevice
 * accepts, and applies the owner and mode rules of UntrustedReason to each tty. Refusals under
 * those rules are noted for the caller; other mismatches are dropped silently.
 */
#include "virtual_port_list.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Major device numbers of Unix98 pseudo-terminal slaves.
constexpr unsigned kPtySlaveMajorFirst = 136;
constexpr unsigned kPtySlaveMajorLast = 143;

// Whether a character device is a tty, decided without opening it (an open could disturb a port
// another program holds): pty slaves by their major number, other ttys by their sysfs class.
bool IsTtyDevice(dev_t device)
{
    const unsigned maj = major(device);
    if (maj >= kPtySlaveMajorFirst && maj <= kPtySlaveMajorLast)
        return true;
    // For major 4, minor 64 this is /sys/dev/char/4:64/subsystem, a link whose target ends in the
    // name of the device's class.
    const std::string link =
        "/sys/dev/char/" + std::to_string(maj) + ":" + std::to_string(minor(device)) + "/subsystem";
    char target[PATH_MAX];
    // readlink adds no terminating null, so the text is delimited by the returned length.
    const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
    if (n <= 0)
        return false;
    const std::string_view subsystem(target, size_t(n));
    return subsystem.size() >= 4 && subsystem.substr(subsystem.size() - 4) == "/tty";
}

std::string BaseName(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> EntryNames(const char* dir)
{
    std::vector<std::string> names;
    DIR* d = opendir(dir);
    if (!d)
        return names;
    while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(d);
    std::sort(names.begin(), names.end()); // char_traits<char> compares as unsigned bytes
    return names;
}

void Ignore(std::vector<std::string>* ignored, const std::string& what, const std::string& reason)
{
    if (ignored)
        ignored->push_back(what + ": " + reason);
}

} // namespace

// The first rule that fails gives the reason. With mode 0775 a folder is refused for its group
// write bit, while a tty of mode 0620 passes, because group write counts only for folders.
std::string UntrustedReason(uid_t owner, mode_t mode, uid_t me, bool folder)
{
    if (owner != me && owner != 0)
        return "owned by another user (uid " + std::to_string(owner) + ")";
    if (mode & S_IWOTH)
        return "writable by other users";
    if (folder && (mode & S_IWGRP))
        return "writable by its group";
    return {};
}

std::vector<VirtualPort> ListVirtualPorts(const char* dir, std::vector<std::string>* ignored)
{
    std::vector<VirtualPort> ports;
    if (!dir || !*dir)
        return ports;
    const uid_t me = geteuid();
    struct stat folder {
    };
    if (stat(dir, &folder) != 0 || !S_ISDIR(folder.st_mode))
        return ports;
    if (const std::string reason = UntrustedReason(folder.st_uid, folder.st_mode, me, true); !reason.empty()) {
        Ignore(ignored, std::string("simulated port folder ") + dir, reason);
        return ports;
    }
    for (const auto& name : EntryNames(dir)) {
        const std::string path = std::string(dir) + "/" + name;
        struct stat st {
        };
        // stat follows symbolic links, so type, owner and mode are those of the tty itself; a
        // dangling link fails here.
        if (stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode) || !IsTtyDevice(st.st_rdev))
            continue;
        if (const std::string reason = UntrustedReason(st.st_uid, st.st_mode, me, false); !reason.empty()) {
            Ignore(ignored, "simulated port " + path, "its tty is " + reason);
            continue;
        }
        // realpath allocates the result, hence the free below. If it fails, the entry's own name
        // serves as ttyName.
        char* resolved = realpath(path.c_str(), nullptr);
        ports.push_back({path, BaseName(resolved ? resolved : path)});
        free(resolved);
    }
    return ports;
}
