#pragma once

#include <QObject>
#include <QSet>
#include <QString>

class QFileSystemWatcher;

// Watches the folder of simulated module ports: an entry appearing is a device arrival, an entry
// disappearing a removal.
class CVirtualPortWatcher : public QObject
{
    Q_OBJECT
public:
    // dir: the folder to watch; nothing is watched when it is empty or does not exist.
    explicit CVirtualPortWatcher(const QString& dir, QObject* parent = nullptr);

    bool IsWatching() const;

signals:
    void DeviceAdded();
    void DeviceRemoved();

private slots:
    void DirectoryChanged();

private:
    QSet<QString> ListEntries() const;

    QString mDir;
    QFileSystemWatcher* mWatcher = nullptr;
    QSet<QString> mEntries;
};
