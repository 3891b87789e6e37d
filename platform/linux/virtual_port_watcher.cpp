/*
 * Turns changes of a folder into arrival and removal signals. Qt reports only that the directory
 * changed, so the class keeps the last set of entry names and compares it with a fresh listing
 * each time.
 */
#include "virtual_port_watcher.h"

#include <QDir>
#include <QFileSystemWatcher>

CVirtualPortWatcher::CVirtualPortWatcher(const QString& dir, QObject* parent) : QObject(parent), mDir(dir)
{
    if (mDir.isEmpty() || !QDir(mDir).exists())
        return;
    mWatcher = new QFileSystemWatcher(this);
    // A null mWatcher is what IsWatching reports as not watching, so a refused path must reset it.
    if (!mWatcher->addPath(mDir)) {
        delete mWatcher;
        mWatcher = nullptr;
        return;
    }
    mEntries = ListEntries();
    connect(mWatcher, &QFileSystemWatcher::directoryChanged, this, &CVirtualPortWatcher::DirectoryChanged);
}

bool CVirtualPortWatcher::IsWatching() const
{
    return mWatcher != nullptr;
}

QSet<QString> CVirtualPortWatcher::ListEntries() const
{
    // System entries included: a symbolic link whose pseudo-terminal is gone still counts until
    // it is removed.
    const QStringList names =
        QDir(mDir).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    return QSet<QString>(names.cbegin(), names.cend());
}

void CVirtualPortWatcher::DirectoryChanged()
{
    // Several changes may arrive as one notification: a rename from "a" to "b" yields both
    // signals, once each, with the arrival first.
    const QSet<QString> entries = ListEntries();
    const bool added = !(entries - mEntries).isEmpty();
    const bool removed = !(mEntries - entries).isEmpty();
    mEntries = entries;
    if (added)
        emit DeviceAdded();
    if (removed)
        emit DeviceRemoved();
}
