#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

class CCmdEngine;
class CErrorReportIF;
class CPendingResets;
class CSerialIF;

// One command engine with its own serial port: finds the attached modules the way the window's
// discovery does and connects to one of them, or to the module with a given serial number. Each
// link is independent of every other link, so several can talk to several modules at the same time
// (the ports are opened exclusively). The caller supplies the platform's serial port.
class CModuleLink
{
public:
    // One module found by a scan.
    struct Found {
        int index = -1;     // port index in this link's port list
        QString path;       // port path
        QString serial;     // serial number, or the port index when it could not be read
        QString systemText; // the discovery's display text ("name - serial")
        bool busy = false;  // the port is in use by another program: its module was not asked
    };

    // One listed port and the serial number its name tells (empty when it tells none).
    struct Port {
        int index = -1;
        QString path;
        QString namedSerial;
    };

    // How long a port held by another program is tried again, when scanning or connecting, before
    // it counts as in use: another program's scan holds each port only briefly.
    static constexpr std::chrono::milliseconds kBusyWait{2000};

    // serial: the port the link's engine owns. report: told of the ports a scan was not allowed to
    // open (may be null).
    explicit CModuleLink(std::unique_ptr<CSerialIF> serial, CErrorReportIF* report = nullptr);
    ~CModuleLink();
    CModuleLink(const CModuleLink&) = delete;
    CModuleLink& operator=(const CModuleLink&) = delete;

    CCmdEngine* Engine() const { return mEngine.get(); }

    // Lists the ports and greets each with the discovery's retry budget; settle adds the
    // discovery's settle pause after listing. Every port is closed afterwards. Ports the user may
    // not open are named to the error report.
    QList<Found> Scan(bool settle);
    // Lists the ports without opening any.
    QList<Port> ListPorts();
    // Greets only the ports at indexes of the last listing (settle as for Scan); the other ports
    // are left alone, so that commands on other modules are not disturbed.
    QList<Found> ScanPorts(const QList<int>& indexes, bool settle);
    // The indexes of ports that may carry the module with serialNumber: the ports named after it and
    // those named after none, or every port when none is named after it.
    static QList<int> PortsFor(const QList<Port>& ports, const QString& serialNumber);
    // The ports the last Scan found in use by another program (busy set). Their module cannot be
    // asked; serial is the serial number the port is named after (CSerialIF::GetPortSerial), empty
    // when its name tells none.
    QList<Found> BusyPorts() const { return mBusy; }

    // Opens the listed port at index (as listed by the last Scan) and connects to its module.
    bool Connect(int index);
    // Lists the ports again and connects to the one with this path.
    bool ConnectPath(const QString& path);
    // Lists the ports again and connects to the module with this serial number. Every port this
    // link can open is asked (ports in use by another link are skipped): a serial number that
    // answers on more than one port identifies no module, so nothing is connected then and
    // ConflictPorts() names those ports.
    bool Reconnect(const QString& serialNumber);
    // The ports on which the last Reconnect found its serial number more than once, or on one of
    // the other modules' ports; empty otherwise.
    QStringList ConflictPorts() const { return mConflictPorts; }
    // The ports that carried other modules when an update started: a module answering on one of
    // them with the awaited serial number is another module with the same serial number, and
    // Reconnect does not take it (nor any other port then) for the updated module.
    void SetOtherModulePorts(const QStringList& paths) { mOtherModulePorts = paths; }
    // The entries of found whose module reports this serial number (more than one: a conflict).
    static QList<Found> PortsCarrying(const QList<Found>& found, const QString& serialNumber);
    static QStringList Paths(const QList<Found>& ports);
    // For a module just connected through engine, with no update of this program running: puts back
    // what a pending entry records when the module still holds this host's update (update state 8,
    // upload lock 0), and drops the entry once done or once nothing is left to do. True when written.
    static bool PutBackPending(CCmdEngine* engine, const CPendingResets& pending, const QString& serialNumber);
    // Closes the port; the engine is no longer connected.
    void Disconnect();

    QString PortPath(int index) const;
    // The last connection put back an update of this host that the module still held.
    bool PutBackOnConnect() const { return mPutBackOnConnect; }

private:
    bool OpenAndConnect(int index);
    // Opens the port at index and reads its module's serial number; the port stays open when true.
    bool OpenAndReadSerial(int index, QString& serialNumber);
    // Puts back an update of this host that the connected module still holds from a time it went
    // away (recorded by any program of this host).
    void PutBackPendingReset();

    CSerialIF* mSerial; // owned by the engine
    CErrorReportIF* mReport;
    std::unique_ptr<CCmdEngine> mEngine;
    QList<Found> mBusy;
    QStringList mConflictPorts;
    QStringList mOtherModulePorts;
    bool mPutBackOnConnect = false;
};
