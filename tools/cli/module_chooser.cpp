#include "module_chooser.h"

#include "cli_options.h"
#include "exit_code.h"

#include <QFileInfo>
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

bool CModuleChooser::Choose(const QList<CModuleLink::Found>& found, CModuleLink::Found& chosen)
{
    if (!mOptions.port.isEmpty() || !mOptions.serial.isEmpty()) {
        for (const auto& module : found) {
            const bool match = mOptions.port.isEmpty() ? module.serial == mOptions.serial : MatchesPort(module);
            if (match) {
                chosen = module;
                return true;
            }
        }
        if (!mOptions.port.isEmpty())
            return Fail(eExitNoModule, QStringLiteral("no module answers on port %1").arg(mOptions.port));
        return Fail(eExitNoModule, QStringLiteral("no module with serial number %1 found").arg(mOptions.serial));
    }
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
