/*
 * Reads the connected module through the command engine and turns its state into one JSON object,
 * which can also be printed as text. Describe() first has the device model filled, then asks the
 * engine for the serial number, versions and safe-boot mode. Both steps share the unread list: a
 * field named there is null in the object, and "ok" is true only if the list stays empty.
 * DescribeText() works on the finished object alone and does not talk to the module.
 */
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

std::unique_ptr<CQlix> CModuleReader::ReadModel(QStringList& unread)
{
    CDeviceModelReader reader(mEngine, CDeviceModelReader::OnTimeout::Continue);
    std::unique_ptr<CQlix> model = reader.ReadModel();
    // Replaces what the caller's list held, so names of the caller's own can be added only after
    // this call.
    unread = reader.Unread();
    return model;
}

// Gives the mode twice, in words and as the raw number, because the words lose a difference: 0 and
// 2 both become "static".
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

// Does not stop at a failed read: the remaining fields are still filled in and the failed ones are
// listed. The model must be read first, since that call sets the list the later steps add to.
QJsonObject CModuleReader::Describe(const QString& portPath, int portIndex)
{
    QStringList unread;
    const std::unique_ptr<CQlix> model = ReadModel(unread);
    // A value is kept only when its read succeeded; otherwise the field is null and named.
    const auto read = [&](const QString& field, int result, const QJsonValue& value) -> QJsonValue {
        if (result == 0)
            return value;
        // Keeps a name from being listed twice if it is there already.
        if (!unread.contains(field))
            unread.append(field);
        return QJsonValue::Null;
    };
    // For values taken from the model, which have no result code here. The model holds a default
    // where a read failed, so the list must be asked, or the default would pass for a real value.
    const auto known = [&](const QString& field, const QJsonValue& value) -> QJsonValue {
        return unread.contains(field) ? QJsonValue(QJsonValue::Null) : value;
    };
    QString serial, firmware, safeBoot, bootLoader;
    unsigned safeBootMode = 0;
    // The results are stored before read() is called. Written as one call, the order in which C++
    // evaluates the arguments would be open, and the string could be taken before the engine had
    // filled it.
    const int serialResult = mEngine->GetSerialNumber(serial);
    const int firmwareResult = mEngine->GetFirmwareVersion(firmware);
    const int safeBootResult = mEngine->GetSafebootVersion(safeBoot);
    const int bootLoaderResult = mEngine->GetBootloaderVersion(bootLoader);
    const int modeResult = mEngine->GetSafebootMode(safeBootMode);
    const QJsonValue serialValue = read("serial", serialResult, serial);
    const QJsonValue firmwareValue = read("firmware", firmwareResult, firmware);
    const QJsonValue safeBootValue = read("safeBoot", safeBootResult, safeBoot);
    const QJsonValue bootLoaderValue = read("bootLoader", bootLoaderResult, bootLoader);
    // Only the value 1 counts as on; every other number gives false.
    const QJsonValue safeBootModeValue = read("safeBootMode", modeResult, safeBootMode == 1);

    const auto lan = [&](const char* name, int mode, const QString& address, const QString& mask,
                         const QString& gateway, const QString& mac, bool link) {
        // The model's unread names carry the LAN as a prefix, such as "control.address" or
        // "media.mode", so a failure on one LAN does not blank the same field of the other.
        const QString prefix = QString::fromLatin1(name) + u'.';
        QJsonObject object = Lan(name, mode, address, mask, gateway, mac, link);
        for (const char* key : {"address", "mask", "gateway", "mac", "link"})
            object.insert(key, known(prefix + key, object[key]));
        // Handled apart from the loop above because two keys come from this one value; both must
        // go, or "modeValue" would still show the default.
        if (unread.contains(prefix + "mode")) {
            object.insert("mode", QJsonValue::Null);
            object.insert("modeValue", QJsonValue::Null);
        }
        return object;
    };
    QJsonArray lans{lan("control", model->GetIpMode(), model->GetIpAddress(), model->GetSubnetMask(),
                        model->GetGatewayAddress(), model->GetMacAddress(), model->GetLinkUp())};
    // The cast gives null for a model without a second LAN, and the array then has one entry.
    // Control always comes first.
    if (auto* media = dynamic_cast<CQlixIP*>(model.get()))
        lans.append(lan("media", media->GetMediaIpMode(), media->GetMediaIpAddress(), media->GetMediaSubnetMask(),
                        media->GetMediaGatewayAddress(), media->GetMediaMacAddress(), media->GetMediaLinkUp()));

    QJsonObject info{{"index", portIndex},
                     {"port", portPath},
                     {"type", TypeName()},
                     {"displayName", ModuleDisplayName(TypeName())},
                     {"systemName", known("systemName", model->GetSystemName())},
                     {"serial", serialValue},
                     {"firmware", firmwareValue},
                     {"safeBoot", safeBootValue},
                     {"bootLoader", bootLoaderValue},
                     {"safeBootMode", safeBootModeValue},
                     {"webAuth", known("webAuth", model->GetWebAuthEnabled())},
                     {"upnp", known("upnp", model->GetUPnPHostEnabled())},
                     {"lans", lans}};
    // Built after all calls of read(), which may still add names.
    QJsonArray unreadList;
    for (const QString& field : unread)
        unreadList.append(field);
    info.insert("ok", unread.isEmpty());
    info.insert("unread", unreadList);
    return info;
}

namespace {

QString NotRead()
{
    return QStringLiteral("(not read)");
}

// A module text for a terminal line: control characters escaped.
QString Field(const QJsonObject& object, const char* key)
{
    // Only an explicit null counts as not read. A missing key is undefined, not null, and gives an
    // empty text, as does a value that is not a string; the port index is therefore read with
    // toInt() below.
    if (object[QLatin1String(key)].isNull())
        return NotRead();
    return CCliOutput::EscapeModuleText(object[QLatin1String(key)].toString());
}

// A yes/no field in words, or that it was not read.
QString Flag(const QJsonObject& object, const char* key, const char* on, const char* off)
{
    // A missing key is not null either: toBool() makes it false, and the off word is shown.
    const QJsonValue value = object[QLatin1String(key)];
    if (value.isNull())
        return NotRead();
    return QString::fromLatin1(value.toBool() ? on : off);
}

} // namespace

// Expects an object built by Describe(). Module texts go through Field(), which escapes them, so a
// line break in a system name cannot forge a further line.
QString CModuleReader::DescribeText(const QJsonObject& info)
{
    QStringList lines{
        QStringLiteral("Type:             %1 (%2)").arg(Field(info, "displayName"), Field(info, "type")),
        QStringLiteral("System name:      %1").arg(Field(info, "systemName")),
        QStringLiteral("Serial number:    %1").arg(Field(info, "serial")),
        QStringLiteral("Port:             %1 (index %2)").arg(Field(info, "port")).arg(info["index"].toInt()),
        QStringLiteral("Firmware:         %1").arg(Field(info, "firmware")),
        QStringLiteral("Safe-boot:        %1").arg(Field(info, "safeBoot")),
        QStringLiteral("Boot loader:      %1").arg(Field(info, "bootLoader")),
        QStringLiteral("Safe-boot mode:   %1").arg(Flag(info, "safeBootMode", "on", "off")),
        QStringLiteral("Web auth:         %1").arg(Flag(info, "webAuth", "enabled", "disabled")),
        QStringLiteral("UPnP host:        %1").arg(Flag(info, "upnp", "enabled", "disabled")),
    };
    for (const QJsonValue& value : info["lans"].toArray()) {
        const QJsonObject lan = value.toObject();
        // Every name other than "media" gets the control title.
        const QString title = lan["lan"].toString() == QLatin1String("media") ? "Media LAN" : "Control LAN";
        // The null test must come first: a null mode turns into an empty string, which would
        // otherwise be shown as "Static".
        lines << QStringLiteral("%1:").arg(title)
              << QStringLiteral("  Mode:           %1")
                     .arg(lan["mode"].isNull()               ? NotRead()
                          : lan["mode"].toString() == "dhcp" ? "DHCP"
                                                             : "Static")
              << QStringLiteral("  Address:        %1").arg(Field(lan, "address"))
              << QStringLiteral("  Mask:           %1").arg(Field(lan, "mask"))
              << QStringLiteral("  Gateway:        %1").arg(Field(lan, "gateway"))
              << QStringLiteral("  MAC:            %1").arg(Field(lan, "mac"))
              << QStringLiteral("  Link:           %1").arg(Flag(lan, "link", "up", "down"));
    }
    return lines.join('\n');
}
