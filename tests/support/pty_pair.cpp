/*
 * Opens a pseudo-terminal, sets its slave side to raw mode and moves test bytes through the
 * master. Both transfer loops cope with partial reads and writes, and a descriptor closed early is
 * skipped by the destructor.
 */
#include "pty_pair.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

PtyPair::PtyPair()
{
    char name[PATH_MAX] = {};
    if (openpty(&mMaster, &mSlave, name, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    mSlavePath = name;
    termios tio{};
    tcgetattr(mSlave, &tio);
    cfmakeraw(&tio);
    tcsetattr(mSlave, TCSANOW, &tio);
}

PtyPair::~PtyPair()
{
    CloseMaster();
    CloseSlave();
}

bool PtyPair::WriteMaster(const void* data, size_t length)
{
    const auto* p = static_cast<const uint8_t*>(data);
    while (length > 0) {
        const ssize_t n = write(mMaster, p, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        // One write may take only part of the data, so the loop continues after the bytes already
        // accepted.
        p += n;
        length -= size_t(n);
    }
    return true;
}

std::vector<uint8_t> PtyPair::ReadMaster(size_t count, int timeoutMs)
{
    std::vector<uint8_t> bytes;
    while (bytes.size() < count) {
        // The timeout starts anew for each chunk; on a timeout, error or hang-up the caller gets
        // the bytes collected so far.
        pollfd p{mMaster, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0)
            break;
        uint8_t buffer[4096];
        const size_t want = std::min(sizeof buffer, count - bytes.size());
        const ssize_t n = read(mMaster, buffer, want);
        if (n <= 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

void PtyPair::CloseMaster()
{
    if (mMaster >= 0)
        close(mMaster);
    mMaster = -1;
}

void PtyPair::CloseSlave()
{
    if (mSlave >= 0)
        close(mSlave);
    mSlave = -1;
}
