#include "discover_run.h"

#include "cmd_engine.h"
#include "discovery_scan.h"
#include "link_owner.h"
#include "link_port.h"
#include "queued_call_handoff.h"

DiscoverRun::DiscoverRun(LinkOwner* owner, QObject* parent) : QObject(parent), mOwner(owner)
{
    // The port indexes travel through queued and blocking connections.
    RegisterQIntList();
    QueuedCallHandoff::ReleaseOnEverySignal(this);
}

void DiscoverRun::Start()
{
    mRunning = true;
    mOwner->Post([this] {
        Scan();
        mRunning = false;
        emit Finished();
    });
}

void DiscoverRun::Scan()
{
    emit PostAppStatusMessage(CDiscoveryScan::LookingText());
    CDiscoveryScan scan(mEngine);
    const CDiscoveryScan::Result result = scan.Run();
    emit PostAppStatusMessage(result.statusMessage);
    QStringList busyPaths;
    for (int index : result.busyIndexList)
        busyPaths << CLinkPort(mEngine).PortPath(index);
    mBusyPorts.Put({result.busyIndexList, busyPaths});
    emit BusyPortsFound();
    // Blocking: returns after the main window has handled the lists (it may set the flag).
    emit PostDeviceAddedList(result.deviceNameList, result.deviceIndexList, result.serialIDList);
    if (mNotifyReconnected.exchange(false))
        emit SignalUpdatedDeviceReconnected();
}
