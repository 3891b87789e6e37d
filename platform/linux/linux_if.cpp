/*
 * Merges device arrivals and removals from udev and from the simulated port folder into one pair
 * of base class signals, wired at construction; the other methods keep no state of their own.
 */
#include "linux_if.h"

#include "linux_serial_if.h"
#include "log_categories.h"
#include "udev_monitor.h"
#include "virtual_port_watcher.h"

#include <QDebug>
#include <QDir>

// The folder variable is read only here, so changing it later has no effect. Both watchers are
// children of this object, which deletes them.
LinuxIF::LinuxIF(QObject* parent)
    : CAppIF(parent), mUdevMonitor(new CUdevMonitor(QString(), this)),
      mVirtualPortWatcher(new CVirtualPortWatcher(qEnvironmentVariable("QLIX_VIRTUAL_PORT_DIR"), this))
{
    connect(mUdevMonitor, &CUdevMonitor::DeviceAdded, this, &CAppIF::DeviceAddedSignal);
    connect(mUdevMonitor, &CUdevMonitor::DeviceRemoved, this, &CAppIF::DeviceRemovedSignal);
    connect(mVirtualPortWatcher, &CVirtualPortWatcher::DeviceAdded, this, &CAppIF::DeviceAddedSignal);
    connect(mVirtualPortWatcher, &CVirtualPortWatcher::DeviceRemoved, this, &CAppIF::DeviceRemovedSignal);
}

LinuxIF::~LinuxIF() = default;

void LinuxIF::EmitChangeModuleType()
{
    emit ChangeModuleTypeSignal();
}

void LinuxIF::EmitNewConnection()
{
    emit NewConnectionSignal();
}

void LinuxIF::NotifyDisconnection()
{
    // Only logs; unlike the two methods above, no signal goes out.
    qCDebug(lcSerial) << "DisConnection";
}

bool LinuxIF::IsManufacturingMode()
{
    return gOperatingMode >= 1;
}

CSerialIF* LinuxIF::CreateSerialIF()
{
    // Nothing here keeps the pointer, so the caller must delete it. Its port list stays empty
    // until Enumerate runs.
    return new CLinuxSerialIF();
}

QString LinuxIF::GetCurrentDir()
{
    // QDir::currentPath is empty when the working directory cannot be obtained.
    return QDir::currentPath();
}

QString LinuxIF::GetWindowStyleSheet()
{
    return QStringLiteral("font: %1px \"Arial\";").arg(12);
}

QString LinuxIF::GetAppStyleSheet()
{
    return QStringLiteral("QComboBox{ margin: 3px; padding-left: 5px; } QSpinBox{ margin: 2px; padding-left: 5px; } "
                          "QPushButton { max-height: 20px;}");
}

QString LinuxIF::GetPageStyleSheet()
{
    return GetWindowStyleSheet();
}

QString LinuxIF::GetVersionString()
{
    return QStringLiteral("v%1.%2.%3.%4")
        .arg(QLIX_VERSION_MAJOR)
        .arg(QLIX_VERSION_MINOR)
        .arg(QLIX_VERSION_PATCH)
        .arg(QLIX_VERSION_TWEAK);
}
