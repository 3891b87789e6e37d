/*
 * A background thread carries bytes between two pseudo-terminal masters for as long as the relay
 * object lives. Run() waits for input on either master and lets Forward() pass it on; a failed
 * copy ends the thread.
 */
#include "pty_relay.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr int kPollMs = 20; // how soon the thread sees the stop request

// Copies what one master has to the other; false when the source failed.
bool Forward(int from, int to)
{
    unsigned char buffer[16384];
    const ssize_t got = read(from, buffer, sizeof buffer);
    if (got < 0)
        return errno == EINTR || errno == EAGAIN;
    const unsigned char* p = buffer;
    size_t left = static_cast<size_t>(got);
    while (left > 0) {
        // A write may take only part of the data, so the loop goes on from the first unwritten
        // byte.
        const ssize_t put = write(to, p, left);
        if (put < 0 && (errno == EINTR || errno == EAGAIN)) {
            pollfd out{to, POLLOUT, 0};
            poll(&out, 1, kPollMs);
            continue;
        }
        if (put <= 0)
            return false;
        p += put;
        left -= static_cast<size_t>(put);
    }
    return true;
}

} // namespace

// mThread is declared last, so both terminals and mStop exist before Run() uses them.
CPtyRelay::CPtyRelay() : mThread([this] { Run(); }) {}

CPtyRelay::~CPtyRelay()
{
    mStop = true;
    mThread.join();
}

void CPtyRelay::Run()
{
    pollfd fds[2] = {{mA.MasterFd(), POLLIN, 0}, {mB.MasterFd(), POLLIN, 0}};
    while (!mStop) {
        // A time-out returns 0 and leads back to the mStop test.
        if (poll(fds, 2, kPollMs) <= 0)
            continue;
        if ((fds[0].revents & POLLIN) && !Forward(fds[0].fd, fds[1].fd))
            return;
        if ((fds[1].revents & POLLIN) && !Forward(fds[1].fd, fds[0].fd))
            return;
    }
}
