#pragma once

#include "mailbox.h"
#include "qint_list.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>

class CCmdEngine;
class LinkOwner;

// Finds the attached modules on the link's owner thread and hands the result to the main window.
class DiscoverRun : public QObject
{
    Q_OBJECT
public:
    explicit DiscoverRun(LinkOwner* owner, QObject* parent = nullptr);

    CCmdEngine* mEngine = nullptr;               // set by the main window before the first start
    std::atomic<bool> mNotifyReconnected{false}; // emit SignalUpdatedDeviceReconnected at the end

    // Starts a scan on the owner's thread (window's thread); Finished() follows its end.
    void Start();
    // From Start() until the scan has handed over its lists (any thread).
    bool IsRunning() const { return mRunning.load(); }

    // The ports held by another program, as one scan found them: their indexes and device paths.
    struct BusyPorts {
        QIntList indexes;
        QStringList paths;
    };
    // The ports announced by BusyPortsFound() (window's thread).
    std::optional<BusyPorts> TakeBusyPorts() { return mBusyPorts.Take(); }

signals:
    void PostAppStatusMessage(QString message);
    // The ports held by another program are ready to be taken (TakeBusyPorts); before the list.
    void BusyPortsFound();
    void PostDeviceAddedList(QStringList deviceNameList, QIntList deviceIndexList, QStringList serialIDList);
    void SignalUpdatedDeviceReconnected();
    void Finished();

private:
    void Scan();

    LinkOwner* mOwner;
    std::atomic<bool> mRunning{false};
    Mailbox<BusyPorts> mBusyPorts;
};
