/*
 * Translates between module type ids, identity names and the text shown to the user. Both id
 * lookups share one name table indexed by type id, so its order must follow the ModuleType enum.
 * Display texts come from a separate table of aliases.
 */
#include "module_type.h"

#include <QHash>

#include <array>

namespace {

// Identity names by type id.
constexpr std::array<const char*, kModuleTypeCount> kTypeNames = {"Unknown", "ZORLINK", "VARK", "DRAVENIK",
                                                                  "DRAVENIK-SDI"};

} // namespace

QString ModuleTypeName(int type)
{
    // The range check keeps ids such as eModuleNone (5) from indexing past the five names.
    return IsModuleType(type) ? QString::fromLatin1(kTypeNames[type]) : QString();
}

// The comparison is case-sensitive, so "vark" gives eModuleUnknown, just as the name "Unknown"
// does.
ModuleType ModuleTypeOf(const QString& name)
{
    for (int type = eModuleUnknown; type < kModuleTypeCount; ++type) {
        if (name == QLatin1String(kTypeNames[type]))
            return ModuleType(type);
    }
    return eModuleUnknown;
}

QString ModuleDisplayName(const QString& name)
{
    static const QHash<QString, QString> displayNames = {
        {"zorlink", "Zor-Link"},
        {"zor-link", "Zor-Link"},
        {"ylo zorlink", "Zor-Link"},
        {"ylo zor-link", "Zor-Link"},
        {"vark", "VARK"},
        {"qlixsetup", "Qlix-Setup"},
        {"q lix setup", "Qlix-Setup"},
        {"q-lix-setup", "Qlix-Setup"},
        {"yloqlixsetup", "YLO Qlix-Setup"},
        {"ylo q lix setup", "YLO Qlix-Setup"},
        {"ylo-q-lix-setup", "YLO Qlix-Setup"},
        {"dravenik", "ZARN-HDMI"},
        {"dravenik-sdi", "ZARN-SDI"},
    };
    // Keys must be lower case, because the name is lowered before the lookup. A name without an
    // entry comes back with its own spelling.
    return displayNames.value(name.toLower(), name);
}
