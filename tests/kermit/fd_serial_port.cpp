/*
 * Waits in poll before reading, but writes first and polls only when the descriptor refuses or a
 * signal interrupts. With nothing received, both reads return 0 on a timeout and -1 when read
 * fails or meets end of file.
 */
#include "fd_serial_port.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

int MsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // A negative timeout would make poll wait forever, so a passed deadline becomes 0.
    return left > 0 ? static_cast<int>(left) : 0;
}

} // namespace

int CFdSerialPort::Read(unsigned char* buffer, int count)
{
    if (!mOpen || count <= 0)
        return 0;
    const auto total = Clock::now() + std::chrono::milliseconds(500LL * count + 500);
    // The first byte may take the whole limit, 5500 ms for a count of 10.
    auto deadline = total;
    int got = 0;
    while (got < count) {
        pollfd p{mFd, POLLIN, 0};
        const int ready = poll(&p, 1, MsUntil(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        const ssize_t n = read(mFd, buffer + got, static_cast<size_t>(count - got));
        if (n <= 0)
            return got > 0 ? got : -1;
        got += static_cast<int>(n);
        // Each arrival restarts the gap, and the min keeps a slow trickle from outlasting the
        // total.
        deadline = std::min(total, Clock::now() + std::chrono::milliseconds(mGapMs));
    }
    return got;
}

int CFdSerialPort::ReadAvailable(unsigned char* buffer, int count, int waitMs)
{
    if (!mOpen || count <= 0)
        return 0;
    pollfd p{mFd, POLLIN, 0};
    int ready = poll(&p, 1, waitMs);
    while (ready < 0 && errno == EINTR)
        ready = poll(&p, 1, waitMs);
    if (ready <= 0)
        return 0;
    const ssize_t n = read(mFd, buffer, static_cast<size_t>(count));
    return n > 0 ? static_cast<int>(n) : -1;
}

bool CFdSerialPort::Write(const unsigned char* buffer, int count, int* written)
{
    int done = 0;
    while (mOpen && done < count) {
        const ssize_t n = write(mFd, buffer + done, static_cast<size_t>(count - done));
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            pollfd p{mFd, POLLOUT, 0};
            // The 100 ms limit brings the loop back to mOpen, so Close on another thread ends a
            // stalled write.
            poll(&p, 1, 100);
            continue;
        }
        if (n <= 0)
            break;
        done += static_cast<int>(n);
    }
    *written = done;
    // Partial writes count too.
    mWritten += static_cast<uint64_t>(done);
    return done == count;
}
