/*
 * Narrows down the ports to probe, then picks one module from those that answered or explains why
 * it cannot. Scan() is meant to run first; Choose() takes its result together with the ports in
 * use by other programs. Every refusal ends in Fail(), which sets the text and the exit code
 * together, while the JSON fields are filled beforehand for busy and duplicate modules only. A
 * later success clears none of these, so they have a meaning only after Choose() has returned
 * false.
 */
#include "module_chooser.h"

#include "cli_options.h"
#include "exit_code.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QStringList>

// Returns false in every case, so that a caller can set the failure and leave in one statement.
bool CModuleChooser::Fail(int exitCode, const QString& text)
{
    mExitCode = exitCode;
    mError = text;
    return false;
}

QString CModuleChooser::Describe(const CModuleLink::Found& module)
{
    return QStringLiteral("%1 (port %2, %3)").arg(module.serial).arg(module.index).arg(module.path);
}

bool CModuleChooser::MatchesPort(const CModuleLink::Found& module) const
{
    return MatchesPort(module.index, module.path);
}

// Compares in three steps: as an index, as the literal path, then as the file both paths lead to.
// A port option that is a whole number is taken as an index only, so "3" matches index 3 and is
// never tried as a path.
bool CModuleChooser::MatchesPort(int index, const QString& path) const
{
    bool isIndex = false;
    const int wantedIndex = mOptions.port.toInt(&isIndex);
    if (isIndex)
        return index == wantedIndex;
    if (path == mOptions.port)
        return true;
    // Resolves symbolic links, so a link that points to /dev/ttyUSB0 selects that port.
    // canonicalFilePath() is empty for a file that does not exist; without the isEmpty() test two
    // such paths would count as equal.
    const QString wanted = QFileInfo(mOptions.port).canonicalFilePath();
    return !wanted.isEmpty() && wanted == QFileInfo(path).canonicalFilePath();
}

QList<CModuleLink::Found> CModuleChooser::Scan(CModuleLink& link) const
{
    const QList<CModuleLink::Port> ports = link.ListPorts();
    QList<int> indexes;
    if (!mOptions.serial.isEmpty()) {
        // PortsFor() goes by the port list alone, before any port is scanned. What a module itself
        // reports is compared later, in Choose().
        indexes = CModuleLink::PortsFor(ports, mOptions.serial);
    } else {
        for (const CModuleLink::Port& port : ports) {
            // With neither option given, every port qualifies.
            if (mOptions.port.isEmpty() || MatchesPort(port.index, port.path))
                indexes.append(port.index);
        }
    }
    return link.ScanPorts(indexes, mOptions.settle);
}

// Keeps the order of found. More than one entry in the result means that the serial number is not
// unique.
QList<CModuleLink::Found> CModuleChooser::Carrying(const QList<CModuleLink::Found>& found, const QString& serialNumber)
{
    QList<CModuleLink::Found> ports;
    for (const auto& module : found) {
        if (module.serial == serialNumber)
            ports.append(module);
    }
    return ports;
}

QString CModuleChooser::BusyName(const CModuleLink::Found& port)
{
    return port.serial.isEmpty() ? QStringLiteral("the module on %1").arg(port.path)
                                 : QStringLiteral("the module %1 on %2").arg(port.serial, port.path);
}

QString CModuleChooser::DuplicateText(const QList<CModuleLink::Found>& ports)
{
    // The serial number is taken from the first entry, so the list should hold one serial number
    // only, as Carrying() returns it. An empty list gives an empty number instead of reading a
    // missing entry.
    return QStringLiteral("the serial number %1 is reported by the modules on %2")
        .arg(ports.isEmpty() ? QString() : ports.first().serial, PortPaths(ports));
}

QString CModuleChooser::PortPaths(const QList<CModuleLink::Found>& ports)
{
    QStringList paths;
    for (const auto& port : ports)
        paths.append(port.path);
    return paths.join(QStringLiteral(", "));
}

// Returns false like Fail(). An entry has no "serial" key when the number is unknown, so readers
// of the JSON must not expect one.
bool CModuleChooser::FailBusy(const QList<CModuleLink::Found>& ports, const QString& text)
{
    QJsonArray list;
    for (const auto& port : ports) {
        QJsonObject entry{{"index", port.index}, {"port", port.path}};
        if (!port.serial.isEmpty())
            entry.insert("serial", port.serial);
        list.append(entry);
    }
    mFields = QJsonObject{{"busy", true}, {"busyPorts", list}};
    return Fail(eExitBusy, text);
}

// The chosen module answered on no port: true, with the failure set, when it is or may be on a
// port in use.
bool CModuleChooser::NameBusy(const QList<CModuleLink::Found>& busy)
{
    for (const auto& port : busy) {
        // The port option outranks the serial number, as in Choose(). The first match is reported
        // alone, without the other busy ports.
        const bool match = mOptions.port.isEmpty() ? port.serial == mOptions.serial : MatchesPort(port);
        if (!match)
            continue;
        FailBusy({port}, BusyName(port) + QStringLiteral(" is in use by another program"));
        return true;
    }
    // A port in use whose module is unknown may hold the chosen one.
    QList<CModuleLink::Found> unknown;
    for (const auto& port : busy) {
        if (port.serial.isEmpty())
            unknown.append(port);
    }
    // With --port, the loop above has already compared every busy port, so a port with an unknown
    // module cannot be the wanted one. Only a search by serial number stays open here.
    if (!mOptions.port.isEmpty() || unknown.isEmpty())
        return false;
    FailBusy(unknown, QStringLiteral("the module %1 may be on %2, in use by another program")
                          .arg(mOptions.serial, PortPaths(unknown)));
    return true;
}

// Writes chosen only when it returns true. With an option given, a module that answered wins over
// a busy one; with none, the choice must be unambiguous.
bool CModuleChooser::Choose(const QList<CModuleLink::Found>& found, CModuleLink::Found& chosen,
                            const QList<CModuleLink::Found>& busy)
{
    // Two modules can report the same serial number. If S is found on two ports, the command ends
    // with eExitUsage and lists both, as taking the first could change the wrong module. With
    // --port the choice is already clear, so the test is skipped.
    if (mOptions.port.isEmpty() && !mOptions.serial.isEmpty()) {
        const QList<CModuleLink::Found> carrying = Carrying(found, mOptions.serial);
        if (carrying.size() > 1) {
            QJsonArray ports;
            for (const auto& module : carrying)
                ports.append(QJsonObject{{"index", module.index}, {"port", module.path}});
            mFields = QJsonObject{{"duplicatePorts", ports}};
            return Fail(eExitUsage,
                        DuplicateText(carrying) + QStringLiteral("; choose one with --port, nothing was sent"));
        }
    }
    if (!mOptions.port.isEmpty() || !mOptions.serial.isEmpty()) {
        for (const auto& module : found) {
            const bool match = mOptions.port.isEmpty() ? module.serial == mOptions.serial : MatchesPort(module);
            if (match) {
                chosen = module;
                return true;
            }
        }
        // Asked before the module is called absent, so that a port held by another program gives
        // eExitBusy and not eExitNoModule.
        if (NameBusy(busy))
            return false;
        if (!mOptions.port.isEmpty())
            return Fail(eExitNoModule, QStringLiteral("no module answers on port %1").arg(mOptions.port));
        return Fail(eExitNoModule, QStringLiteral("no module with serial number %1 found").arg(mOptions.serial));
    }
    // Busy ports matter here only when nothing answered: one module found is chosen below even if
    // others are in use.
    if (found.isEmpty() && !busy.isEmpty())
        return FailBusy(
            busy, QStringLiteral("No YLO Qlix devices found; in use by another program: %1").arg(PortPaths(busy)));
    if (found.isEmpty())
        return Fail(eExitNoModule, QStringLiteral("No YLO Qlix devices found."));
    if (found.size() > 1) {
        QStringList names;
        for (const auto& module : found)
            names.append(Describe(module));
        return Fail(eExitUsage, QStringLiteral("%1 modules found, choose one with --serial or --port: %2")
                                    .arg(found.size())
                                    .arg(names.join(QStringLiteral(", "))));
    }
    chosen = found.first();
    return true;
}
