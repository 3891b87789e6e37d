/*
 * Drives one command engine over one serial port object to list ports, ask which modules answer on
 * them and connect to one. Port indexes belong to the latest enumeration, and listing, scanning
 * and connecting begin by dropping the current connection. The engine owns the port object, while
 * the link keeps a plain pointer to open and close it. Connecting by index or path also settles a
 * pending reset; finding a module again by serial number takes its own route and leaves pending
 * resets alone.
 */
#include "module_link.h"

#include "cmd_engine.h"
#include "discovery_scan.h"
#include "error_report_if.h"
#include "module_states.h"
#include "pending_resets.h"
#include "serial_if.h"

#include <QFileInfo>

#include <algorithm>
#include <thread>

// Members are initialized in the order they are declared, so mSerial takes its pointer before
// release() hands the port to the engine; declaring mEngine first would leave mSerial null.
CModuleLink::CModuleLink(std::unique_ptr<CSerialIF> serial, CErrorReportIF* report)
    : mSerial(serial.get()), mReport(report),
      mEngine(std::make_unique<CCmdEngine>(serial.release(), nullptr, nullptr, 0))
{
}

CModuleLink::~CModuleLink()
{
    Disconnect();
}

QString CModuleLink::PortPath(int index) const
{
    return QString::fromStdString(mSerial->GetPortPath(index));
}

QList<CModuleLink::Found> CModuleLink::Scan(bool settle)
{
    QList<int> all;
    for (const Port& port : ListPorts())
        all.append(port.index);
    return ScanPorts(all, settle);
}

QList<CModuleLink::Port> CModuleLink::ListPorts()
{
    Disconnect();
    mSerial->Enumerate();
    QList<Port> ports;
    for (int i = 0; i < mSerial->GetPortCount(); ++i)
        ports.append({i, PortPath(i), QString::fromStdString(mSerial->GetPortSerial(i))});
    return ports;
}

QList<int> CModuleLink::PortsFor(const QList<Port>& ports, const QString& serialNumber)
{
    // With port 0 named A, port 1 unnamed and port 2 named B, asking for A gives {0, 1} and asking
    // for C gives {0, 1, 2}.
    QList<int> named, unnamed, all;
    for (const Port& port : ports) {
        all.append(port.index);
        if (port.namedSerial == serialNumber)
            named.append(port.index);
        else if (port.namedSerial.isEmpty())
            unnamed.append(port.index);
    }
    if (named.isEmpty())
        return all;
    QList<int> indexes = named + unnamed;
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

QList<CModuleLink::Found> CModuleLink::ScanPorts(const QList<int>& indexes, bool settle)
{
    Disconnect();
    CDiscoveryScan scan(mEngine.get());
    scan.SetBusyWait(kBusyWait);
    if (settle)
        std::this_thread::sleep_for(CDiscoveryScan::kSettleTime);
    const CDiscoveryScan::Result result = scan.ScanPorts(indexes);
    // A module's port that we may not open is the usual first-day problem: name it.
    if (!result.deniedPortList.isEmpty() && mReport)
        mReport->ReportError(CDiscoveryScan::AccessDeniedText(result.deniedPortList));
    // Replaced by each scan, so after a scan of a few ports BusyPorts() tells nothing about the
    // ports that were not asked.
    mBusy.clear();
    for (int index : result.busyIndexList) {
        const QString path = PortPath(index);
        mBusy.append({index, path, QString::fromStdString(mSerial->GetPortSerial(index)), QString(), true});
    }
    QList<Found> found;
    for (qsizetype i = 0; i < result.deviceIndexList.size(); ++i) {
        const int index = result.deviceIndexList[i];
        found.append({index, PortPath(index), result.serialIDList[i], result.deviceNameList[i]});
    }
    return found;
}

bool CModuleLink::OpenAndConnect(int index)
{
    // ConnectPath calls this with the lock already held, so the lock must let the same thread take
    // it again.
    auto lock = mEngine->LockTransactions();
    mEngine->ClearConnected();
    if (!CDiscoveryScan::OpenPort(mSerial, index, kBusyWait))
        return false;
    mSerial->PurgeInput();
    if (mEngine->Connect() == CCmdEngine::eConnectOk) {
        PutBackPendingReset();
        return true;
    }
    mSerial->Close();
    return false;
}

void CModuleLink::PutBackPendingReset()
{
    // Cleared first, so that an early return below does not leave the answer of an earlier
    // connection standing.
    mPutBackOnConnect = false;
    const CPendingResets pending;
    if (pending.All().isEmpty())
        return;
    QString serialNumber;
    if (mEngine->GetSerialNumber(serialNumber) == 0)
        mPutBackOnConnect = PutBackPending(mEngine.get(), pending, serialNumber);
}

bool CModuleLink::Connect(int index)
{
    Disconnect();
    return OpenAndConnect(index);
}

bool CModuleLink::ConnectPath(const QString& path)
{
    auto lock = mEngine->LockTransactions();
    Disconnect();
    mSerial->Enumerate();
    for (int i = 0; i < mSerial->GetPortCount(); ++i) {
        if (PortPath(i) == path)
            return OpenAndConnect(i);
    }
    return false;
}

bool CModuleLink::OpenAndReadSerial(int index, QString& serialNumber)
{
    // Takes no lock itself; Reconnect holds it around the whole search. The port is tried once,
    // without the kBusyWait that OpenAndConnect allows, so ports in use do not hold up the search.
    mEngine->ClearConnected();
    // A port another link holds cannot be opened (exclusive use): its module is not asked.
    if (!mSerial->Open(index))
        return false;
    mSerial->PurgeInput();
    if (mEngine->CheckConnection() && mEngine->GetSerialNumber(serialNumber) == 0)
        return true;
    mEngine->ClearConnected();
    mSerial->Close();
    return false;
}

bool CModuleLink::Reconnect(const QString& serialNumber)
{
    auto lock = mEngine->LockTransactions();
    Disconnect();
    mConflictPorts.clear();
    mSerial->Enumerate();
    std::vector<int> order;
    for (int i = 0; i < mSerial->GetPortCount(); ++i)
        order.push_back(i);
    // Ports named after the module (simulated modules) first: it is found on the first greeting.
    std::stable_partition(order.begin(), order.end(),
                          [&](int i) { return QFileInfo(PortPath(i)).fileName() == serialNumber; });
    // The search does not stop at the first match, because a second module with the same serial
    // number shows only once the remaining ports have been asked. A matching port is therefore
    // closed like the rest and opened again afterwards.
    std::vector<int> matches;
    for (int index : order) {
        QString serial;
        if (!OpenAndReadSerial(index, serial))
            continue;
        if (serial == serialNumber)
            matches.push_back(index);
        mEngine->ClearConnected();
        mSerial->Close();
    }
    // A single match is a conflict too when its path is in mOtherModulePorts: that path then goes
    // to ConflictPorts() and nothing is connected.
    const bool otherModule = std::any_of(matches.begin(), matches.end(),
                                         [&](int index) { return mOtherModulePorts.contains(PortPath(index)); });
    if (matches.size() > 1 || otherModule) {
        for (int index : matches)
            mConflictPorts.append(PortPath(index));
        return false;
    }
    if (matches.empty())
        return false;
    QString serial;
    // The serial number is read again because the port was closed after the first pass and another
    // module may answer there by now.
    if (OpenAndReadSerial(matches.front(), serial) && serial == serialNumber &&
        mEngine->Connect() == CCmdEngine::eConnectOk)
        return true;
    Disconnect();
    return false;
}

QList<CModuleLink::Found> CModuleLink::PortsCarrying(const QList<Found>& found, const QString& serialNumber)
{
    QList<Found> ports;
    for (const Found& module : found) {
        if (module.serial == serialNumber)
            ports.append(module);
    }
    return ports;
}

QStringList CModuleLink::Paths(const QList<Found>& ports)
{
    QStringList paths;
    for (const Found& port : ports)
        paths.append(port.path);
    return paths;
}

void CModuleLink::Disconnect()
{
    auto lock = mEngine->LockTransactions();
    mSerial->Close();
    mEngine->ClearConnected();
}

bool CModuleLink::PutBackPending(CCmdEngine* engine, const CPendingResets& pending, const QString& serialNumber)
{
    const std::optional<CPendingResets::Entry> entry = pending.Find(serialNumber);
    if (!entry)
        return false;
    // Bit n of entry->states means that this host wrote update state n: 18 has bits 1 and 4 set,
    // so state 4 is ours (18 & 16) and state 8 is not (18 & 256 is 0). The check for state < 32
    // comes first because shifting a 32-bit value by 32 or more is undefined.
    unsigned lock = 0;
    unsigned state = 0;
    if (engine->GetUploadLock(lock) != 0 || engine->GetUpdateState(state) != 0)
        return false;
    // Put back only what this host left: a lock released meanwhile (by the module's reboot or by
    // hand) needs nothing, and an update state this host never wrote is another host's update.
    const bool ours = lock == 1 && state < 32 && (entry->states & (1u << state)) != 0;
    // The state is written before the lock is released, and a refused state leaves the lock alone.
    // If only the unlocking fails, the added bit lets the next connection recognize the aborted
    // state as this host's.
    if (ours && (engine->SetUpdateState(eUpdateStateAborted) != 0 || engine->SetUploadLock(0) != 0)) {
        // Kept for the next connection, with the state just written counted as this host's.
        pending.Record({serialNumber, entry->states | 1u << eUpdateStateAborted, entry->time});
        return false;
    }
    pending.Remove(serialNumber);
    return ours;
}
