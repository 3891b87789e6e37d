#include "linux_serial_if.h"

#include "log_categories.h"
#include "udev_port_source.h"
#include "virtual_port_list.h"

#include <QDebug>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <set>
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

// Whether the tty's exclusive flag is set (by any holder); false where the kernel cannot tell.
bool IsExclusive(int fd)
{
    int exclusive = 0;
    return ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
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

// Warns once per process about each simulated port (or folder) left out as not this user's own;
// enumeration runs again on every scan.
void WarnIgnored(const std::vector<std::string>& ignored)
{
    static std::mutex mutex;
    static std::set<std::string> warned;
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto& line : ignored)
        if (warned.insert(line).second)
            qCWarning(lcSerial, "Ignoring %s", line.c_str());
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
    std::vector<Port> ports;
    std::vector<UsbTtyDevice> devices;
    const bool failed = !mUsbSource->ListTtyDevices(devices);
    if (failed)
        qCDebug(lcSerial, "USB serial port listing failed");
    else
        for (const auto& d : SelectModulePorts(std::move(devices), QLIX_USB_VENDOR_ID, QLIX_USB_PRODUCT_ID))
            ports.push_back({d.devNode, BaseName(d.devNode), d.serial});
    std::vector<std::string> ignored;
    for (const auto& v : ListVirtualPorts(std::getenv("QLIX_VIRTUAL_PORT_DIR"), &ignored)) {
        const std::string entry = BaseName(v.path);
        ports.push_back({v.path, v.ttyName, entry.substr(0, entry.find('#'))});
    }
    WarnIgnored(ignored);
    std::lock_guard<std::mutex> lock(mPortsMutex);
    mPorts = std::move(ports);
    mEnumerationFailed.store(failed);
}

bool CLinuxSerialIF::PortAt(int index, Port* port) const
{
    std::lock_guard<std::mutex> lock(mPortsMutex);
    if (index < 0 || size_t(index) >= mPorts.size())
        return false;
    *port = mPorts[size_t(index)];
    return true;
}

// Exclusive use: the lock keeps out every other program that locks (privileged ones included),
// TIOCEXCL keeps out unprivileged ones that do not. The lock is taken first, so that a port
// another holder uses is given up without touching its exclusive flag; the flag is cleared again
// only when this object set it.
bool CLinuxSerialIF::Open(int index)
{
    Port port;
    if (!PortAt(index, &port)) {
        qCDebug(lcSerial, "Opened serial port %d only %d ports available", index, GetPortCount());
        mLastOpenError = EINVAL;
        return false;
    }
    Close();
    const int fd = open(port.path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        mLastOpenError = errno;
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        mLastOpenError = errno;
        close(fd);
        return false;
    }
    const bool setExclusive = !IsExclusive(fd);
    if (ioctl(fd, TIOCEXCL) != 0 || !Configure(fd)) {
        mLastOpenError = errno;
        if (setExclusive)
            ioctl(fd, TIOCNXCL);
        close(fd);
        return false;
    }
    mFd = fd;
    mSetExclusive = setExclusive;
    mLastOpenError = 0;
    return true;
}

// Tries the lock as Open does, on a descriptor of its own that is closed at once; the port is
// neither configured nor made exclusive.
bool CLinuxSerialIF::IsPortInUse(int index)
{
    Port port;
    if (!PortAt(index, &port))
        return false;
    const int fd = open(port.path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == EBUSY;
    const bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return locked;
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
    if (mSetExclusive)
        ioctl(mFd, TIOCNXCL);
    close(mFd);
    mFd = -1;
    mSetExclusive = false;
}

bool CLinuxSerialIF::IsOpen()
{
    return mFd >= 0;
}

int CLinuxSerialIF::GetPortCount()
{
    std::lock_guard<std::mutex> lock(mPortsMutex);
    return int(mPorts.size());
}

int CLinuxSerialIF::GetPortNumber(int index)
{
    Port port;
    const int number = PortAt(index, &port) ? TrailingNumber(port.ttyName) : -1;
    if (number < 0)
        qCDebug(lcSerial, "Error geting serial port number");
    return number;
}

std::string CLinuxSerialIF::GetPortPath(int index) const
{
    Port port;
    return PortAt(index, &port) ? port.path : std::string();
}

std::string CLinuxSerialIF::GetPortSerial(int index) const
{
    Port port;
    return PortAt(index, &port) ? port.serial : std::string();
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

// A hang-up or read error closes the port and returns at once: callers check IsOpen.
int CLinuxSerialIF::ReadAvailable(unsigned char* buffer, int count, int waitMs)
{
    if (mFd < 0 || count <= 0)
        return 0;
    const auto deadline = Clock::now() + Ms(waitMs);
    for (;;) {
        pollfd p{mFd, POLLIN, 0};
        const int ready = poll(&p, 1, MsUntil(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            return 0;
        const ssize_t n = ready > 0 ? read(mFd, buffer, size_t(count)) : -1;
        if (n > 0)
            return int(n);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (MsUntil(deadline) == 0)
                return 0;
            continue;
        }
        CloseFd(false);
        return 0;
    }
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
