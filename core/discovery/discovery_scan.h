#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>

class CCmdEngine;
class CSerialIF;

// A list of port indexes. The window registers it for its queued signals (qint_list.h).
using QIntList = QList<int>;

// One scan of the attached modules: enumerate the ports, let them settle, greet each port and read
// the system name and serial number of every module that answers.
class CDiscoveryScan
{
public:
    // The three parallel result lists (one entry per module, ascending port index) and the status
    // text for the status line.
    struct Result {
        QStringList deviceNameList;
        QIntList deviceIndexList;
        QStringList serialIDList;
        // Ports that exist but could not be opened for lack of permission (device paths, or
        // "port <index>" where the platform names none), in port order.
        QStringList deniedPortList;
        // Indexes of ports that exist but are in use by another program (it holds the port's lock
        // or exclusive use), in port order: their modules could not be greeted.
        QIntList busyIndexList;
        // The status-line text; followed by AccessDeniedText when a port was denied.
        QString statusMessage;
    };

    static constexpr std::chrono::milliseconds kSettleTime{3000};
    static constexpr std::chrono::milliseconds kRetryPause{100};
    static constexpr int kRetryBudget = 7;
    static constexpr int kMaxAttempts = 70;
    static constexpr std::chrono::milliseconds kBusyRetryPause{50};

    explicit CDiscoveryScan(CCmdEngine* engine);

    // The whole scan: Enumerate, the settle pause, ScanPorts.
    Result Run();

    void Enumerate();
    // Greets every listed port; the retry budget is shared by all ports of one call.
    Result ScanPorts();
    // Greets the listed ports at indexes (ascending) only.
    Result ScanPorts(const QIntList& indexes);
    // How long a port in use by another program is tried again before it counts as busy (none by
    // default: the window's scans name such a port at once).
    void SetBusyWait(std::chrono::milliseconds wait) { mBusyWait = wait; }
    // Opens the port at index; one in use by another program is tried again for up to busyWait.
    static bool OpenPort(CSerialIF* port, int index, std::chrono::milliseconds busyWait);
    static bool IsBusyError(int error);

    static QString LookingText();
    // Names the denied ports and points at the udev rule that grants access; empty for no ports.
    static QString AccessDeniedText(const QStringList& deniedPorts);

private:
    bool GreetPort(CSerialIF* port, int& retries);
    void RecordOpenFailure(CSerialIF* port, int index, Result& result);
    void IdentifyModule(int index, Result& result);
    static QString StatusText(const Result& result);

    CCmdEngine* mEngine;
    std::chrono::milliseconds mBusyWait{0};
};
