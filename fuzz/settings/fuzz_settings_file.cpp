// Feeds arbitrary bytes to the settings file check as the file of a two-LAN module. A file that
// passes must hold only values that pass the address checks; one that fails must say why. Half of
// the inputs get a module group header and an "@Variant(" value prefix, so that the decoding of
// stored variants is reached as well as the plain INI syntax.
#include "address_checks.h"
#include "settings_file_check.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QByteArray FileBytes(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (size > 0 && (data[0] & 1))
        bytes = "[DRAVENIK]\n_ipAddress=@Variant(" + bytes.mid(1) + ")\n_ipMode=" + bytes.mid(1, 4) + "\n";
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    {
        const QByteArray bytes = FileBytes(data, size);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            std::abort();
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
