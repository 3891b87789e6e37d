/*
 * Finds modules by opening the serial ports one after another through the engine's single serial
 * object and greeting each. Since that object is shared, a port is opened, greeted, queried and
 * closed under the engine's transaction lock, which is free again between ports. Ports that fail
 * to open go to RecordOpenFailure, those that answer to IdentifyModule, and StatusText sums up the
 * Result. ScanPorts works on the port list as it stands, so Run enumerates first.
 */
#include "discovery_scan.h"

#include "cmd_engine.h"
#include "log_categories.h"
#include "serial_if.h"

#include <QCoreApplication>
#include <QDebug>

#include <cerrno>
#include <cstring>
#include <thread>

namespace {

// The context is a lookup key into the translations; with another one these texts would stay
// untranslated.
QString Tr(const char* text)
{
    return QCoreApplication::translate("DiscoverThread", text);
}

} // namespace

CDiscoveryScan::CDiscoveryScan(CCmdEngine* engine) : mEngine(engine) {}

QString CDiscoveryScan::LookingText()
{
    return Tr("Looking for YLO devices...");
}

CDiscoveryScan::Result CDiscoveryScan::Run()
{
    Enumerate();
    std::this_thread::sleep_for(kSettleTime);
    return ScanPorts();
}

void CDiscoveryScan::Enumerate()
{
    mEngine->GetSerialIF()->Enumerate();
}

CDiscoveryScan::Result CDiscoveryScan::ScanPorts()
{
    QIntList all;
    for (int index = 0; index < mEngine->GetSerialIF()->GetPortCount(); ++index)
        all.append(index);
    return ScanPorts(all);
}

bool CDiscoveryScan::IsBusyError(int error)
{
    return error == EWOULDBLOCK || error == EBUSY;
}

bool CDiscoveryScan::OpenPort(CSerialIF* port, int index, std::chrono::milliseconds busyWait)
{
    const auto deadline = std::chrono::steady_clock::now() + busyWait;
    while (!port->Open(index)) {
        // The deadline is checked only after a failed open, so a wait of 0 still gives one try.
        // With 120 ms and quick failures, tries come at about 0, 50, 100 and 150 ms. An error
        // other than busy ends the loop at once.
        if (!IsBusyError(port->GetLastOpenError()) || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kBusyRetryPause);
    }
    return true;
}

CDiscoveryScan::Result CDiscoveryScan::ScanPorts(const QIntList& indexes)
{
    Result result;
    CSerialIF* port = mEngine->GetSerialIF();
    // Passed by reference from port to port, so that many silent ports cannot each cost a full
    // round of retries.
    int retries = 0;
    for (int index : indexes) {
        // No other transaction may reach the module while its port is being probed.
        auto lock = mEngine->LockTransactions();
        // Opening another port closes the one the engine may have been connected through.
        mEngine->ClearConnected();
        if (!OpenPort(port, index, mBusyWait)) {
            RecordOpenFailure(port, index, result);
            continue;
        }
        if (!port->IsOpen())
            continue;
        const bool identified = GreetPort(port, retries);
        if (identified)
            IdentifyModule(index, result);
        port->Close();
        if (!identified)
            qCDebug(lcDiscovery, "Serial port %d is not a module.", index);
    }
    {
        // Clears a connection that another thread may have made between two ports; this also runs
        // for an empty index list.
        auto lock = mEngine->LockTransactions();
        mEngine->ClearConnected();
    }
    result.statusMessage = StatusText(result);
    return result;
}

// A port the user may not open is the usual state before the udev rule is installed: it is
// remembered so that the user learns which port it was, instead of not seeing the module at all.
// A port another program holds is remembered as busy for the same reason.
void CDiscoveryScan::RecordOpenFailure(CSerialIF* port, int index, Result& result)
{
    const int error = port->GetLastOpenError();
    const QString path = QString::fromStdString(port->GetPortPath(index));
    qCDebug(lcDiscovery, "OpenSerialPort failed for device %d (%s: %s)", index, qUtf8Printable(path),
            error != 0 ? std::strerror(error) : "no reason recorded");
    // A busy port ends up in this list only, as the permission test below then returns. The status
    // text does not mention it; errors of other kinds are just logged.
    if (IsBusyError(error))
        result.busyIndexList.append(index);
    if (error != EACCES && error != EPERM)
        return;
    result.deniedPortList.append(path.isEmpty() ? QStringLiteral("port %1").arg(index) : path);
}

// The first silent port is greeted eight times: seven failures use one retry each, and the eighth
// finds the budget spent. Silent ports after it get a single greeting.
bool CDiscoveryScan::GreetPort(CSerialIF* port, int& retries)
{
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        // Left-over input could otherwise be taken for the answer to this greeting.
        port->PurgeInput();
        // Every port is greeted: a connection made elsewhere during the scan says nothing about it.
        if (mEngine->Handshake() == 0)
            return true;
        if (retries >= kRetryBudget)
            return false;
        std::this_thread::sleep_for(kRetryPause);
        ++retries;
    }
    return false;
}

void CDiscoveryScan::IdentifyModule(int index, Result& result)
{
    QString systemName;
    mEngine->GetSystemName(systemName);
    QString serialNumber;
    QString serialText;
    // Without a serial number the port index serves as the ID, so that the three lists stay
    // parallel.
    if (mEngine->GetSerialNumber(serialNumber) != 0) {
        result.serialIDList.append(QString::number(index));
        serialText = Tr("Serial Number Not Available");
    } else {
        result.serialIDList.append(serialNumber);
        serialText = serialNumber;
    }
    QString displayText = systemName.isEmpty() ? Tr("Unknown Device") : systemName;
    if (!serialText.isEmpty())
        displayText += QStringLiteral(" - ") + serialText;
    result.deviceNameList.append(displayText);
    result.deviceIndexList.append(index);
}

QString CDiscoveryScan::AccessDeniedText(const QStringList& deniedPorts)
{
    if (deniedPorts.isEmpty())
        return {};
    return Tr("Access to %1 was denied: install the qlix-setup package (its udev rule "
              "60-qlix-setup.rules gives you access), then unplug and replug the module.")
        .arg(deniedPorts.join(QStringLiteral(", ")));
}

QString CDiscoveryScan::StatusText(const Result& result)
{
    const QString found = result.deviceNameList.isEmpty()
                              ? Tr("No YLO Qlix devices found.")
                              : Tr("Found %1 YLO Qlix devices.").arg(result.deviceNameList.size());
    const QString denied = AccessDeniedText(result.deniedPortList);
    return denied.isEmpty() ? found : found + QLatin1Char(' ') + denied;
}
