#pragma once

#include "qint_list.h"

#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>

class CCmdEngine;

// Finds the attached modules in its own thread and hands the result to the main window.
class DiscoverThread : public QThread
{
    Q_OBJECT
public:
    explicit DiscoverThread(QObject* parent = nullptr);

    CCmdEngine* mEngine = nullptr;               // set by the main window before the first start
    std::atomic<bool> mNotifyReconnected{false}; // emit SignalUpdatedDeviceReconnected at the end

signals:
    void PostAppStatusMessage(QString message);
    // The ports held by another program (their indexes and device paths); before the list.
    void PostBusyPortList(QIntList busyIndexList, QStringList busyPathList);
    void PostDeviceAddedList(QStringList deviceNameList, QIntList deviceIndexList, QStringList serialIDList);
    void SignalUpdatedDeviceReconnected();

protected:
    void run() override;
};
