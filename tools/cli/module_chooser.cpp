#include "module_chooser.h"

#include "cli_options.h"
#include "exit_code.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QStringList>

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
    bool isIndex = false;
    const int index = mOptions.port.toInt(&isIndex);
    if (isIndex)
        return module.index == index;
    if (module.path == mOptions.port)
        return true;
    const QString wanted = QFileInfo(mOptions.port).canonicalFilePath();
    return !wanted.isEmpty() && wanted == QFileInfo(module.path).canonicalFilePath();
}

QString CModuleChooser::PortPaths(const QList<CModuleLink::Found>& ports)
{
    QStringList paths;
    for (const auto& port : ports)
        paths.append(port.path);
    return paths.join(QStringLiteral(", "));
}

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
        const bool match = mOptions.port.isEmpty() ? port.serial == mOptions.serial : MatchesPort(port);
        if (!match)
            continue;
        const QString text =
            port.serial.isEmpty()
                ? QStringLiteral("the module on %1 is in use by another program").arg(port.path)
                : QStringLiteral("the module %1 on %2 is in use by another program").arg(port.serial, port.path);
        FailBusy({port}, text);
        return true;
    }
    // A port in use whose module is unknown may hold the chosen one.
    QList<CModuleLink::Found> unknown;
    for (const auto& port : busy) {
        if (port.serial.isEmpty())
            unknown.append(port);
    }
    if (!mOptions.port.isEmpty() || unknown.isEmpty())
        return false;
    FailBusy(unknown, QStringLiteral("the module %1 may be on %2, in use by another program")
                          .arg(mOptions.serial, PortPaths(unknown)));
    return true;
}

bool CModuleChooser::Choose(const QList<CModuleLink::Found>& found, CModuleLink::Found& chosen,
                            const QList<CModuleLink::Found>& busy)
{
    if (!mOptions.port.isEmpty() || !mOptions.serial.isEmpty()) {
        for (const auto& module : found) {
            const bool match = mOptions.port.isEmpty() ? module.serial == mOptions.serial : MatchesPort(module);
            if (match) {
                chosen = module;
                return true;
            }
        }
        if (NameBusy(busy))
            return false;
        if (!mOptions.port.isEmpty())
            return Fail(eExitNoModule, QStringLiteral("no module answers on port %1").arg(mOptions.port));
        return Fail(eExitNoModule, QStringLiteral("no module with serial number %1 found").arg(mOptions.serial));
    }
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
