/*
 * Opens a libudev netlink monitor for tty events and turns each event into Qt signals. The
 * constructor picks a source and calls Start; a socket notifier then calls ReadEvents from the
 * event loop whenever the monitor's descriptor becomes readable. Calls into libudev hold the mutex
 * shared with CUdevPortSource, and Stop releases whatever Start managed to create.
 */
#include "udev_monitor.h"

#include "log_categories.h"
#include "udev_port_source.h"

#include <QDebug>
#include <QSocketNotifier>

#include <libudev.h>
#include <unistd.h>

namespace {

// udevd's control socket exists exactly while udevd runs.
constexpr const char* kUdevdControlSocket = "/run/udev/control";

} // namespace

CUdevMonitor::CUdevMonitor(const QString& source, QObject* parent) : QObject(parent)
{
    const QString chosen =
        !source.isEmpty() ? source : (UdevdRunning() ? QStringLiteral("udev") : QStringLiteral("kernel"));
    // Start may fail with some handles already made. Its lock is released on return, so Stop can
    // take the same non-recursive mutex and free them; mSource stays empty.
    if (!Start(chosen)) {
        qCDebug(lcDiscovery) << "Device monitor could not be started for source" << chosen;
        Stop();
    }
}

CUdevMonitor::~CUdevMonitor()
{
    Stop();
}

bool CUdevMonitor::UdevdRunning()
{
    return access(kUdevdControlSocket, F_OK) == 0;
}

bool CUdevMonitor::Start(const QString& source)
{
    std::lock_guard<std::mutex> lock(CUdevPortSource::LibudevMutex());
    mUdev = udev_new();
    if (!mUdev)
        return false;
    mMonitor = udev_monitor_new_from_netlink(mUdev, source.toLatin1().constData());
    if (!mMonitor)
        return false;
    if (udev_monitor_filter_add_match_subsystem_devtype(mMonitor, "tty", nullptr) < 0)
        return false;
    if (udev_monitor_enable_receiving(mMonitor) < 0)
        return false;
    const int fd = udev_monitor_get_fd(mMonitor);
    if (fd < 0)
        return false;
    mNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(mNotifier, &QSocketNotifier::activated, this, &CUdevMonitor::ReadEvents);
    mSource = source;
    return true;
}

void CUdevMonitor::Stop()
{
    // The notifier goes first because it watches a descriptor that belongs to the monitor and is
    // closed with it.
    delete mNotifier;
    mNotifier = nullptr;
    std::lock_guard<std::mutex> lock(CUdevPortSource::LibudevMutex());
    if (mMonitor)
        udev_monitor_unref(mMonitor);
    mMonitor = nullptr;
    if (mUdev)
        udev_unref(mUdev);
    mUdev = nullptr;
    mSource.clear();
}

void CUdevMonitor::ReadEvents()
{
    // The monitor socket does not block: drain every queued event.
    for (;;) {
        QString action;
        QString sysName;
        {
            // The lock ends before the signals are emitted: a directly connected slot that lists
            // the ports takes the same mutex and would otherwise deadlock.
            std::lock_guard<std::mutex> lock(CUdevPortSource::LibudevMutex());
            struct udev_device* device = udev_monitor_receive_device(mMonitor);
            if (!device)
                return;
            action = QString::fromLatin1(udev_device_get_action(device));
            sysName = QString::fromLatin1(udev_device_get_sysname(device));
            udev_device_unref(device);
        }
        emit UeventReceived(action, sysName);
        if (action == QLatin1String("add"))
            emit DeviceAdded();
        else if (action == QLatin1String("remove"))
            emit DeviceRemoved();
    }
}
