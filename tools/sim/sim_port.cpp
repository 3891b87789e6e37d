/*
 * Creates a pseudo-terminal pair and gives its slave side a fixed name in a directory. Open first
 * closes whatever the object held, then makes the pair and publishes the link; a failure at either
 * stage leaves the object closed. Close removes the link before the descriptors.
 */
#include "sim_port.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

bool SimPort::Open(const std::string& dir, const std::string& serial, std::string* error)
{
    Close();
    char name[PATH_MAX] = {};
    if (openpty(&mMaster, &mSlave, name, nullptr, nullptr) != 0) {
        *error = std::string("openpty: ") + std::strerror(errno);
        mMaster = mSlave = -1;
        return false;
    }
    termios tio{};
    tcgetattr(mSlave, &tio);
    cfmakeraw(&tio);
    cfsetispeed(&tio, B38400);
    cfsetospeed(&tio, B38400);
    tcsetattr(mSlave, TCSANOW, &tio);
    // The master is drained in a loop until a read brings nothing, so reads must not block.
    fcntl(mMaster, F_SETFL, fcntl(mMaster, F_GETFL) | O_NONBLOCK);
    fcntl(mMaster, F_SETFD, FD_CLOEXEC);
    fcntl(mSlave, F_SETFD, FD_CLOEXEC);
    mSlavePath = name;

    // Publish atomically: a watcher never sees a half-made link.
    mLinkPath = dir + "/" + serial;
    std::string temp = dir + "/.qlix-sim-" + std::to_string(getpid()) + "-" + serial;
    unlink(temp.c_str());
    // rename replaces an existing link in one step, whereas symlink fails when the name exists.
    if (symlink(mSlavePath.c_str(), temp.c_str()) != 0 || rename(temp.c_str(), mLinkPath.c_str()) != 0) {
        *error = "cannot publish " + mLinkPath + ": " + std::strerror(errno);
        unlink(temp.c_str());
        mLinkPath.clear();
        Close();
        return false;
    }
    return true;
}

void SimPort::Close()
{
    if (!mLinkPath.empty()) {
        char target[PATH_MAX] = {};
        ssize_t n = readlink(mLinkPath.c_str(), target, sizeof target - 1);
        // If the link now points to another terminal, it belongs to someone else and stays.
        if (n > 0 && mSlavePath == std::string(target, size_t(n)))
            unlink(mLinkPath.c_str());
        mLinkPath.clear();
    }
    if (mSlave >= 0)
        close(mSlave);
    if (mMaster >= 0)
        close(mMaster);
    mMaster = mSlave = -1;
    mSlavePath.clear();
}

void SimPort::RemoveStaleLinks(const std::string& dir, const std::string& serial)
{
    std::string own = dir + "/" + serial;
    struct stat st {
    };
    if (lstat(own.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        unlink(own.c_str());
    DIR* d = opendir(dir.c_str());
    if (!d)
        return;
    while (dirent* e = readdir(d)) {
        std::string path = dir + "/" + e->d_name;
        // lstat sees the link itself and stat follows it, so only links with an unreachable target
        // match.
        if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && stat(path.c_str(), &st) != 0)
            unlink(path.c_str());
    }
    closedir(d);
}
