#include "module_reader.h"

#include "cli_output.h"
#include "device_model_reader.h"
#include "module_type.h"
#include "qlix_ip.h"

#include <QJsonArray>
#include <QStringList>

namespace {

// As the pages show it: 0 and 2 are static, every other value DHCP.
QString ModeName(int mode)
{
    return (mode == 0 || mode == 2) ? QStringLiteral("static") : QStringLiteral("dhcp");
}

} // namespace

QString CModuleReader::TypeName() const
{
    return ModuleTypeName(mEngine->GetModuleId());
}

std::unique_ptr<CQlix> CModuleReader::ReadModel()
{
    return CDeviceModelReader(mEngine, CDeviceModelReader::OnTimeout::Continue).ReadModel();
}

QJsonObject CModuleReader::Lan(const char* name, int mode, const QString& address, const QString& mask,
                               const QString& gateway, const QString& mac, bool link)
{
    return QJsonObject{{"lan", QString::fromLatin1(name)},
                       {"mode", ModeName(mode)},
                       {"modeValue", mode},
                       {"address", address},
                       {"mask", mask},
                       {"gateway", gateway},
                       {"mac", mac},
                       {"link", link}};
}

QJsonObject CModuleReader::Describe(const QString& portPath, int portIndex)
{
    const std::unique_ptr<CQlix> model = ReadModel();
    QString serial, firmware, safeBoot, bootLoader;
    mEngine->GetSerialNumber(serial);
    mEngine->GetFirmwareVersion(firmware);
    mEngine->GetSafebootVersion(safeBoot);
    mEngine->GetBootloaderVersion(bootLoader);
    unsigned safeBootMode = 0;
    mEngine->GetSafebootMode(safeBootMode);

    QJsonArray lans{Lan("control", model->GetIpMode(), model->GetIpAddress(), model->GetSubnetMask(),
                        model->GetGatewayAddress(), model->GetMacAddress(), model->GetLinkUp())};
    if (auto* media = dynamic_cast<CQlixIP*>(model.get()))
        lans.append(Lan("media", media->GetMediaIpMode(), media->GetMediaIpAddress(), media->GetMediaSubnetMask(),
                        media->GetMediaGatewayAddress(), media->GetMediaMacAddress(), media->GetMediaLinkUp()));

    return QJsonObject{{"ok", true},
                       {"index", portIndex},
                       {"port", portPath},
                       {"type", TypeName()},
                       {"displayName", ModuleDisplayName(TypeName())},
                       {"systemName", model->GetSystemName()},
                       {"serial", serial},
                       {"firmware", firmware},
                       {"safeBoot", safeBoot},
                       {"bootLoader", bootLoader},
                       {"safeBootMode", safeBootMode == 1},
                       {"webAuth", model->GetWebAuthEnabled()},
                       {"upnp", model->GetUPnPHostEnabled()},
                       {"lans", lans}};
}

namespace {

// A module text for a terminal line: control characters escaped.
QString Field(const QJsonObject& object, const char* key)
{
    return CCliOutput::EscapeModuleText(object[QLatin1String(key)].toString());
}

} // namespace

QString CModuleReader::DescribeText(const QJsonObject& info)
{
    const auto onOff = [](bool on) { return on ? QStringLiteral("enabled") : QStringLiteral("disabled"); };
    QStringList lines{
        QStringLiteral("Type:             %1 (%2)").arg(Field(info, "displayName"), Field(info, "type")),
        QStringLiteral("System name:      %1").arg(Field(info, "systemName")),
        QStringLiteral("Serial number:    %1").arg(Field(info, "serial")),
        QStringLiteral("Port:             %1 (index %2)").arg(Field(info, "port")).arg(info["index"].toInt()),
        QStringLiteral("Firmware:         %1").arg(Field(info, "firmware")),
        QStringLiteral("Safe-boot:        %1").arg(Field(info, "safeBoot")),
        QStringLiteral("Boot loader:      %1").arg(Field(info, "bootLoader")),
        QStringLiteral("Safe-boot mode:   %1").arg(info["safeBootMode"].toBool() ? "on" : "off"),
        QStringLiteral("Web auth:         %1").arg(onOff(info["webAuth"].toBool())),
        QStringLiteral("UPnP host:        %1").arg(onOff(info["upnp"].toBool())),
    };
    for (const QJsonValue& value : info["lans"].toArray()) {
        const QJsonObject lan = value.toObject();
        const QString title = lan["lan"].toString() == QLatin1String("media") ? "Media LAN" : "Control LAN";
        lines << QStringLiteral("%1:").arg(title)
              << QStringLiteral("  Mode:           %1").arg(lan["mode"].toString() == "dhcp" ? "DHCP" : "Static")
              << QStringLiteral("  Address:        %1").arg(Field(lan, "address"))
              << QStringLiteral("  Mask:           %1").arg(Field(lan, "mask"))
              << QStringLiteral("  Gateway:        %1").arg(Field(lan, "gateway"))
              << QStringLiteral("  MAC:            %1").arg(Field(lan, "mac"))
              << QStringLiteral("  Link:           %1").arg(lan["link"].toBool() ? "up" : "down");
    }
    return lines.join('\n');
}
