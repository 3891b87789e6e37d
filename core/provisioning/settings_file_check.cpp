/*
 * Judges an ini file against one module's current LANs before its values are used. Check() clears
 * the earlier results, turns away what is not a readable settings file, picks the group named
 * mTypeName, and then runs the key, LAN and UPnP checks inside that group. Those last checks
 * report through Fail() and carry on, so one run can collect several errors. The LANs gathered on
 * the way are kept only if the whole file passed.
 */
#include "settings_file_check.h"

#include "address_checks.h"
#include "module_type.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <utility>

namespace {

// The context must stay equal to the one in the QT_TRANSLATE_NOOP marks below, or those texts are
// no longer found.
QString Tr(const char* text)
{
    return QCoreApplication::translate("SettingsFileCheck", text);
}

constexpr int kDhcpMode = 1;
const char* const kUpnpKey = "_UPnPHostEnabled";

} // namespace

// Any interface other than the media one gets the control names, which must stay the same as
// CQlix::kControlKeys.
CSettingsFileCheck::LanKeys CSettingsFileCheck::KeysOf(CCmdEngine::eNetIf_t netIf)
{
    if (netIf == CCmdEngine::eNetIfMedia)
        return {"_mediaIpMode", "_mediaIpAddress", "_mediaSubnetMask", "_mediaGatewayAddress"};
    return {"_ipMode", "_ipAddress", "_subnetMask", "_gatewayAddress"};
}

void CSettingsFileCheck::Fail(const QString& text)
{
    if (mKind == Kind::Valid)
        mKind = Kind::BadContent;
    mErrors.append(text);
}

bool CSettingsFileCheck::Check(const QString& path)
{
    mPath = path;
    mKind = Kind::Valid;
    mErrors.clear();
    mLans.clear();
    // mUpnp is not reset, so it means something only while mSetsUpnp is true.
    mSetsUpnp = false;
    mFallsBackOnUnread = false;
    // QSettings takes a missing file for an empty one without an error, so this is tested first.
    if (!QFileInfo(path).isFile()) {
        mKind = Kind::NotSettingsFile;
        mErrors.append(Tr("%1 is not a settings file.").arg(path));
        return false;
    }
    // Has to come before the QSettings object exists, since its constructor already parses the
    // file.
    if (HoldsEncodedValues(path)) {
        mKind = Kind::NotSettingsFile;
        mErrors.append(Tr("%1 is not a settings file.").arg(path));
        return false;
    }
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) {
        mKind = Kind::NotSettingsFile;
        mErrors.append(Tr("%1 is not a settings file.").arg(path));
        return false;
    }
    if (!CheckType(settings.childGroups()))
        return false;
    settings.beginGroup(mTypeName);
    // allKeys() also lists keys of nested groups, as "sub/key", so these are refused as unknown.
    CheckKeys(settings.allKeys());
    for (const Lan& current : mCurrent)
        CheckLan(settings, current);
    CheckUpnp(settings);
    settings.endGroup();
    // CheckLan() appends each LAN that passes by itself. A good media LAN is dropped here when,
    // say, the control LAN is bad.
    if (mKind != Kind::Valid)
        mLans.clear();
    return mKind == Kind::Valid;
}

// A settings file holds texts and numbers only. Values stored as "@Variant(...)" are decoded by
// the reader with the lengths the file gives, so a forged one can ask for any amount of memory:
// such a file is not read at all. A file that cannot be read goes on to the reader's own error.
bool CSettingsFileCheck::HoldsEncodedValues(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.readAll().contains("@Variant(");
}

bool CSettingsFileCheck::CheckType(const QStringList& groups)
{
    QStringList types;
    for (const QString& group : groups) {
        // The name of the unknown type is compared separately, because the first test alone cannot
        // tell it from a name that is no type at all.
        if (ModuleTypeOf(group) != eModuleUnknown || group == ModuleTypeName(eModuleUnknown))
            types.append(group);
    }
    // Groups of other types may stand beside the wanted one; they are then ignored.
    if (types.contains(mTypeName))
        return true;
    if (types.isEmpty()) {
        mKind = Kind::NotSettingsFile;
        mErrors.append(Tr("%1 is not a settings file.").arg(mPath));
        return false;
    }
    QStringList names;
    for (const QString& type : types)
        names.append(ModuleDisplayName(type));
    mKind = Kind::OtherType;
    mErrors.append(Tr("%1 holds no settings for a %3 module, only for another module type (%2).")
                       .arg(mPath, names.join(QStringLiteral(", ")), ModuleDisplayName(mTypeName)));
    return false;
}

void CSettingsFileCheck::CheckKeys(const QStringList& keys)
{
    // The UPnP key is known for every module, the LAN keys only for LANs in mCurrent. With a
    // control LAN alone 5 keys are known, with a media LAN 9, so "_mediaIpMode" is a fault for a
    // module without one.
    QStringList known{QString::fromLatin1(kUpnpKey)};
    for (const Lan& lan : mCurrent) {
        const LanKeys names = KeysOf(lan.netIf);
        for (const char* key : {names.mode, names.address, names.mask, names.gateway})
            known.append(QString::fromLatin1(key));
    }
    for (const QString& key : keys) {
        if (!known.contains(key))
            Fail(Tr("%1: unknown key \"%2\" for a %3 module.").arg(mPath, key, ModuleDisplayName(mTypeName)));
    }
}

void CSettingsFileCheck::CheckLan(const QSettings& settings, const Lan& current)
{
    const LanKeys keys = KeysOf(current.netIf);
    const QString prefix =
        current.netIf == CCmdEngine::eNetIfMedia ? QStringLiteral("media.") : QStringLiteral("control.");
    // A key the file lacks keeps the module's value, which must be known.
    const auto fallsBackOnUnread = [&](const char* key, const char* field) {
        if (settings.contains(key) || !mUnread.contains(prefix + QLatin1String(field)))
            return false;
        mFallsBackOnUnread = true;
        Fail(Tr("%1: there is no %2, and the module's value could not be read.").arg(mPath, QString::fromLatin1(key)));
        return true;
    };
    Lan lan = current;
    // The mode comes first: without it nobody can tell whether the addresses matter.
    if (fallsBackOnUnread(keys.mode, "mode"))
        return;
    if (settings.contains(keys.mode)) {
        bool isNumber = false;
        const QString text = settings.value(keys.mode).toString().trimmed();
        const int mode = text.toInt(&isNumber);
        // Modes 0 and 2 both count as not DHCP and lead to the address checks; "3" or "abc" ends
        // the check of this LAN.
        if (!isNumber || mode < 0 || mode > 2) {
            Fail(Tr("%1: %2 is \"%3\", not an address mode (1 DHCP, 2 static).").arg(mPath, keys.mode, text));
            return;
        }
        lan.dhcp = mode == kDhcpMode;
    }
    if (lan.dhcp) {
        // With DHCP the addresses are left empty, and those in the file are not checked.
        mLans.append(Lan{lan.netIf, true, {}, {}, {}});
        return;
    }
    bool unknown = false;
    // The |= calls the lambda for all three keys, so each missing one gets its own error; || would
    // stop at the first.
    for (const auto& [key, field] :
         {std::pair{keys.address, "address"}, std::pair{keys.mask, "mask"}, std::pair{keys.gateway, "gateway"}})
        unknown |= fallsBackOnUnread(key, field);
    if (unknown)
        return;
    const auto value = [&](const char* key, const QString& now) {
        // The module's own values are normalised too, so both sources reach the checks in the same
        // form.
        return CAddressChecks::WithoutLeadingZeros(settings.contains(key) ? settings.value(key).toString() : now);
    };
    lan.address = value(keys.address, current.address);
    lan.mask = value(keys.mask, current.mask);
    lan.gateway = value(keys.gateway, current.gateway);
    bool valid = true;
    const auto refuse = [&](const char* key, const char* what, const QString& text) {
        Fail(Tr(what).arg(mPath, QString::fromLatin1(key), text));
        valid = false;
    };
    if (!CAddressChecks::IsValidIpAddress(lan.address))
        refuse(keys.address, QT_TRANSLATE_NOOP("SettingsFileCheck", "%1: %2: Invalid IP Address: \"%3\"."),
               lan.address);
    if (!CAddressChecks::IsValidSubnetMask(lan.mask))
        refuse(keys.mask, QT_TRANSLATE_NOOP("SettingsFileCheck", "%1: %2: Invalid subnet mask: \"%3\"."), lan.mask);
    // The media LAN may go without a gateway; an empty control gateway still has to pass the
    // address check.
    const bool emptyMediaGateway = lan.netIf == CCmdEngine::eNetIfMedia && lan.gateway.isEmpty();
    if (!emptyMediaGateway && !CAddressChecks::IsValidIpAddress(lan.gateway))
        refuse(keys.gateway, QT_TRANSLATE_NOOP("SettingsFileCheck", "%1: %2: Invalid gateway address: \"%3\"."),
               lan.gateway);
    if (valid)
        mLans.append(lan);
}

// A missing key is no fault and leaves mSetsUpnp false. A text such as "yes" fails and returns
// before the flag is set.
void CSettingsFileCheck::CheckUpnp(const QSettings& settings)
{
    if (!settings.contains(kUpnpKey))
        return;
    const QString text = settings.value(kUpnpKey).toString().trimmed().toLower();
    if (text == QLatin1String("1") || text == QLatin1String("true"))
        mUpnp = true;
    else if (text == QLatin1String("0") || text == QLatin1String("false"))
        mUpnp = false;
    else
        return Fail(Tr("%1: %2 is \"%3\", not 0 or 1.").arg(mPath, kUpnpKey, settings.value(kUpnpKey).toString()));
    mSetsUpnp = true;
}
