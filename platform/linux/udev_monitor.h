#pragma once

#include <QObject>
#include <QString>

struct udev;
struct udev_monitor;
class QSocketNotifier;

// Reports tty devices coming and going, from a libudev netlink monitor. Uses the "udev" source
// (events after the rules ran) where udevd runs, and the "kernel" source where it does not.
class CUdevMonitor : public QObject
{
    Q_OBJECT
public:
    // source: "udev", "kernel", or empty to choose by whether udevd runs.
    explicit CUdevMonitor(const QString& source = QString(), QObject* parent = nullptr);
    ~CUdevMonitor() override;

    // The netlink source in use; empty when no monitor could be set up.
    QString Source() const { return mSource; }
    static bool UdevdRunning();

signals:
    void DeviceAdded();
    void DeviceRemoved();
    // Every tty event received, whatever its action ("add", "remove", "change", ...).
    void UeventReceived(QString action, QString sysName);

private slots:
    void ReadEvents();

private:
    bool Start(const QString& source);
    void Stop();

    struct udev* mUdev = nullptr;
    struct udev_monitor* mMonitor = nullptr;
    QSocketNotifier* mNotifier = nullptr;
    QString mSource;
};
