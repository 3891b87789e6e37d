#include "linux_serial_if.h"

#include "udev_port_source.h"
#include "virtual_port_list.h"

#include <QDebug>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

constexpr int kByteTimeoutMs = 500; // per byte, inter-byte gap and constant part of a read or write
constexpr int kDrainLimitMs = 1000; // longest wait for pending output on Close
constexpr int kPurgePauseMs = 1;

// Milliseconds from now until deadline, rounded up, at least 0.
int MsUntil(Clock::time_point deadline)
{
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero())
        return 0;
    return int(std::chrono::ceil<Ms>(left).count());
}

Clock::time_point TransferDeadline(int count)
{
    return Clock::now() + Ms(int64_t(kByteTimeoutMs) * count + kByteTimeoutMs);
}

bool Configure(int fd)
{
    termios tio{};
    if (tcgetattr(fd, &tio) != 0)
        return false;
    cfmakeraw(&tio);
    tio.c_cflag &= ~(PARENB | CSTOPB | CSIZE | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, B38400);
    cfsetospeed(&tio, B38400);
    return tcsetattr(fd, TCSANOW, &tio) == 0;
}

// Exclusive use: TIOCEXCL keeps other programs out, the lock also keeps out privileged ones.
bool TakeExclusive(int fd)
{
    return ioctl(fd, TIOCEXCL) == 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
}

// Trailing decimal digits of a tty name (ttyACM3 -> 3); -1 when there are none.
int TrailingNumber(const std::string& name)
{
    const auto digits = name.find_last_not_of("0123456789") + 1;
    if (digits >= name.size() || name.size() - digits > 9)
        return -1;
    return std::atoi(name.c_str() + digits);
}

std::string BaseName(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

CLinuxSerialIF::CLinuxSerialIF() : CLinuxSerialIF(std::make_unique<CUdevPortSource>()) {}

CLinuxSerialIF::CLinuxSerialIF(std::unique_ptr<CUsbPortSource> usbSource) : mUsbSource(std::move(usbSource)) {}

// Closing the port is the owner's job; the descriptor is only released if the owner forgot.
CLinuxSerialIF::~CLinuxSerialIF()
{
    if (mFd >= 0)
        CloseFd(false);
}

void CLinuxSerialIF::Enumerate()
{
    mPorts.clear();
    std::vector<UsbTtyDevice> devices;
    mEnumerationFailed = !mUsbSource->ListTtyDevices(devices);
    if (mEnumerationFailed)
        qDebug("USB serial port listing failed");
    else
        for (const auto& d : SelectModulePorts(std::move(devices), QLIX_USB_VENDOR_ID, QLIX_USB_PRODUCT_ID))
            mPorts.push_back({d.devNode, BaseName(d.devNode)});
    for (const auto& v : ListVirtualPorts(std::getenv("QLIX_VIRTUAL_PORT_DIR")))
        mPorts.push_back({v.path, v.ttyName});
}

bool CLinuxSerialIF::Open(int index)
{
    if (index < 0 || index >= GetPortCount()) {
        qDebug("Opened serial port %d only %d ports available", index, int(mPorts.size()));
        mLastOpenError = EINVAL;
        return false;
    }
    Close();
    const int fd = open(mPorts[size_t(index)].path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        mLastOpenError = errno;
        return false;
    }
    if (!TakeExclusive(fd) || !Configure(fd)) {
        mLastOpenError = errno;
        ioctl(fd, TIOCNXCL);
        close(fd);
        return false;
    }
    mFd = fd;
    mLastOpenError = 0;
    return true;
}

void CLinuxSerialIF::Close()
{
    if (mFd >= 0)
        CloseFd(true);
}

// Waits (bounded) for pending output to leave, discards what is left so that close() cannot
// block, gives up exclusive use (the tty may outlive this descriptor) and closes.
void CLinuxSerialIF::CloseFd(bool drainOutput)
{
    const auto deadline = Clock::now() + Ms(kDrainLimitMs);
    int pending = 0;
    bool drained = false;
    while (drainOutput && ioctl(mFd, TIOCOUTQ, &pending) == 0) {
        drained = pending == 0;
        if (drained || Clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(Ms(2));
    }
    // Only output still queued is discarded: on a pseudo-terminal a flush would also throw away
    // bytes already handed to the other side and not yet read there.
    if (!drained)
        tcflush(mFd, TCOFLUSH);
    ioctl(mFd, TIOCNXCL);
    close(mFd);
    mFd = -1;
}

bool CLinuxSerialIF::IsOpen()
{
    return mFd >= 0;
}

int CLinuxSerialIF::GetPortCount()
{
    return int(mPorts.size());
}

int CLinuxSerialIF::GetPortNumber(int index)
{
    const int number = index >= 0 && index < GetPortCount() ? TrailingNumber(mPorts[size_t(index)].ttyName) : -1;
    if (number < 0)
        qDebug("Error geting serial port number");
    return number;
}

std::string CLinuxSerialIF::GetPortPath(int index) const
{
    return index >= 0 && size_t(index) < mPorts.size() ? mPorts[size_t(index)].path : std::string();
}

// Returns when count bytes arrived, after a 500 ms gap following a received byte, or after
// 500 * count + 500 ms in all. A hang-up or read error means the module is gone: the port is
// closed, so that callers checking IsOpen (the file transfer) give up at once, and this read waits
// out its time-out like silence, so that a caller polling in a loop does not spin at once.
int CLinuxSerialIF::Read(unsigned char* buffer, int count)
{
    if (mFd < 0 || count <= 0)
        return 0;
    const auto total = TransferDeadline(count);
    auto deadline = total;
    int got = 0;
    while (got < count) {
        const int waitMs = MsUntil(deadline);
        if (waitMs == 0)
            break;
        pollfd p{mFd, POLLIN, 0};
        const int ready = poll(&p, 1, waitMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            break;
        const ssize_t n = ready > 0 ? read(mFd, buffer + got, size_t(count - got)) : -1;
        if (n > 0) {
            got += int(n);
            deadline = std::min(total, Clock::now() + Ms(kByteTimeoutMs));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        CloseFd(false);
        std::this_thread::sleep_for(Ms(MsUntil(deadline)));
        break;
    }
    return got;
}

bool CLinuxSerialIF::Write(const unsigned char* buffer, int count, int* written)
{
    if (mFd < 0)
        return false;
    const auto deadline = TransferDeadline(count);
    int done = 0;
    while (done < count) {
        const ssize_t n = write(mFd, buffer + done, size_t(count - done));
        if (n > 0) {
            done += int(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            break;
        pollfd p{mFd, POLLOUT, 0};
        const int waitMs = MsUntil(deadline);
        if (waitMs == 0 || (poll(&p, 1, waitMs) < 0 && errno != EINTR))
            break;
    }
    if (written)
        *written = done;
    if (done != count)
        CloseFd(false);
    return done == count;
}

void CLinuxSerialIF::PurgeInput()
{
    if (mFd < 0)
        return;
    tcflush(mFd, TCIFLUSH);
    unsigned char scratch[256];
    for (;;) {
        pollfd p{mFd, POLLIN, 0};
        const int ready = poll(&p, 1, kPurgePauseMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || read(mFd, scratch, sizeof scratch) <= 0)
            return;
    }
}
