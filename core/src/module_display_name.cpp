/*
 * Looks up the display text of a module name or alias in a fixed table, ignoring case.
 */
#include "module_display_name.h"

#include <QHash>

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
    // Table keys must be lower case to be found. A name without an entry comes back unchanged.
    return displayNames.value(name.toLower(), name);
}
