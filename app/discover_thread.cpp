#include "discover_thread.h"

#include "cmd_engine.h"
#include "discovery_scan.h"
#include "link_port.h"
#include "queued_call_handoff.h"
#include "thread_handoff.h"

DiscoverThread::DiscoverThread(QObject* parent) : QThread(parent)
{
    // The port indexes travel through queued and blocking connections.
    RegisterQIntList();
    QueuedCallHandoff::ReleaseOnEverySignal(this);
}

void DiscoverThread::run()
{
    emit PostAppStatusMessage(CDiscoveryScan::LookingText());
    CDiscoveryScan scan(mEngine);
    const CDiscoveryScan::Result result = scan.Run();
    emit PostAppStatusMessage(result.statusMessage);
    QStringList busyPaths;
    for (int index : result.busyIndexList)
        busyPaths << CLinkPort(mEngine).PortPath(index);
    emit PostBusyPortList(result.busyIndexList, busyPaths);
    // Blocking: returns after the main window has handled the lists (it may set the flag).
    emit PostDeviceAddedList(result.deviceNameList, result.deviceIndexList, result.serialIDList);
    if (mNotifyReconnected.exchange(false))
        emit SignalUpdatedDeviceReconnected();
    // Everything this scan did comes before what finished() runs on the main thread.
    ThreadHandoff::ReleaseToMainThread();
}
