// Feeds arbitrary bytes to the settings file check as the file of a two-LAN module. A file that
// passes must hold only values that pass the address checks; one that fails must say why.
#include "address_checks.h"
#include "settings_file_check.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const QList<CSettingsFileCheck::Lan> current = {
        {CCmdEngine::eNetIfMedia, false, QStringLiteral("10.1.0.2"), QStringLiteral("255.255.0.0"), QString()},
        {CCmdEngine::eNetIfControl, true, QString(), QString(), QString()},
    };
    CSettingsFileCheck check(QStringLiteral("DRAVENIK"), current, {QStringLiteral("control.address")});
    const bool passed = check.Check(path);
    if (passed != check.Errors().isEmpty())
        std::abort();
    for (const CSettingsFileCheck::Lan& lan : check.Lans()) {
        if (lan.dhcp)
            continue;
        const bool emptyMediaGateway = lan.netIf == CCmdEngine::eNetIfMedia && lan.gateway.isEmpty();
        if (!CAddressChecks::IsValidIpAddress(lan.address) || !CAddressChecks::IsValidSubnetMask(lan.mask) ||
            (!emptyMediaGateway && !CAddressChecks::IsValidIpAddress(lan.gateway)))
            std::abort();
    }
    return 0;
}
