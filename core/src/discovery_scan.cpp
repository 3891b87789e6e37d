/*
 * Finds modules on the serial ports: the ports are enumerated, given time to settle, then opened
 * in turn, greeted and identified. A port that does not open or answer is left out. Each module
 * found adds one entry to all three lists of the result, so the same position means the same
 * module.
 */
#include "discovery_scan.h"

#include "cmd_engine.h"
#include "serial_if.h"

#include <QCoreApplication>
#include <QDebug>

#include <thread>

namespace {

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
    Result result;
    CSerialIF* port = mEngine->GetSerialIF();
    const int count = port->GetPortCount();
    // Counted over all ports, so that many silent ports cannot each cost the full number of
    // pauses.
    int retries = 0;
    // The lock lasts for one turn of the loop, Close() included, and other transactions can get in
    // between two ports.
    for (int index = 0; index < count; ++index) {
        // No other transaction may reach the module while its port is being probed.
        auto lock = mEngine->LockTransactions();
        if (!port->Open(index)) {
            qDebug("OpenSerialPort failed for device %d", index);
            continue;
        }
        if (!port->IsOpen())
            continue;
        const bool identified = GreetPort(port, retries);
        if (identified)
            IdentifyModule(index, result);
        port->Close();
        if (!identified)
            qDebug("Serial port %d is not a module.", index);
    }
    result.statusMessage = StatusText(result);
    return result;
}

bool CDiscoveryScan::GreetPort(CSerialIF* port, int& retries)
{
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        // Drops bytes left from before, which could be taken for the answer.
        port->PurgeInput();
        if (mEngine->CheckConnection())
            return true;
        // Tested after the greeting, so a port still gets one attempt when the budget is used up.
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
    // Without a serial number the port index serves as the ID, for example "3" for port 3. A
    // number read as empty is kept as it is and adds nothing to the shown name.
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

QString CDiscoveryScan::StatusText(const Result& result)
{
    if (result.deviceNameList.isEmpty())
        return Tr("No YLO Qlix devices found.");
    return Tr("Found %1 YLO Qlix devices.").arg(result.deviceNameList.size());
}
