/*
 * Keeps one table from which the command check, the accepted options and the help texts are all
 * answered, so these agree for a command as soon as its entry is right. The tool help walks the
 * synopses of the table, and the help of a command fills a frame with one entry. The table is
 * built on first use and stays unchanged afterwards. The list of general options and exit statuses
 * in the tool help is fixed text outside the table, so a new option needs an edit there as well as
 * in the entry of its command.
 */
#include "cli_help.h"

#include <QMap>

namespace {

// Both texts are string literals, so the bare pointers stay valid for the whole run and copying an
// entry is cheap. They are read with fromLatin1(), so they must stay plain ASCII or Latin-1: a
// UTF-8 character of several bytes would come out as several wrong ones.
struct CommandInfo {
    // Starts with the command word, because the tool help prints it as it is and the command help
    // puts it right after the general options. The brackets and bars are only for the reader; no
    // code parses them.
    const char* synopsis;
    // Carries its own line breaks but none at the end, because CommandHelp() adds the last one.
    const char* description;
    // Spelled with the leading dashes, the form in which CCliOptions records the options given.
    QStringList flags;
};

// Shared by the commands that work on a chosen module. Adding a list to it makes a new list and
// leaves this one alone, so net takes --port, --serial, --settle and --media while info still
// takes the first three. It is initialized at program start and copied into the table by the first
// call of Commands(), so that call must not come from the initializer of a static object in
// another file, which could run earlier.
const QStringList kChoice = {"--port", "--serial", "--settle"};

// The function-local static is built once, by the first caller, and the language makes that step
// safe among threads. Later calls return the same map. QMap orders by key, so the tool help lists
// the commands alphabetically, from apply to upnp, whatever the order of the entries here.
const QMap<QString, CommandInfo>& Commands()
{
    static const QMap<QString, CommandInfo> commands = {
        {"list",
         {"list [--settle]",
          "Finds the attached modules (greeting, system name, serial number) and prints one row each:\n"
          "port index, port path, type name, display name, system name, serial number, firmware\n"
          "version. A port in use by another program is listed as busy. --settle waits 3 s after\n"
          "listing the ports, as the window's discovery does.",
          {"--settle"}}},
        {"info",
         {"info",
          "Prints the module's type, names, serial number, firmware, safe-boot and boot-loader\n"
          "versions, safe-boot mode, web authentication, UPnP and, for each LAN, the address mode,\n"
          "address, mask, gateway, MAC address and link.",
          kChoice}},
        {"set-name",
         {"set-name NAME",
          "Sets the module's system name (1 to 63 characters, sent exactly as given; a blank name is\n"
          "refused) and prints the name the module reports afterwards.",
          kChoice}},
        {"net",
         {"net [--media] static ADDRESS MASK GATEWAY | net [--media] dhcp",
          "static: applies a static configuration to the control LAN, or with --media to the media\n"
          "LAN. ADDRESS and GATEWAY must be dotted IPv4 addresses, MASK a contiguous mask from\n"
          "128.0.0.0 to 255.255.255.254; the media gateway may be empty (\"\").\n"
          "dhcp: switches the LAN to DHCP, waits up to 30 s for the module to be offered an address,\n"
          "then has the module take it.",
          kChoice + QStringList{"--media"}}},
        {"upnp", {"upnp on|off", "Switches the module's UPnP host on or off.", kChoice}},
        {"auth",
         {"auth disable",
          "Turns off the authentication of the module's web pages and resets the web password to\n"
          "the factory default.",
          kChoice}},
        {"factory-reset",
         {"factory-reset --yes",
          "Reverts all settings of the module, network settings included, to factory defaults.\n"
          "--yes is required.",
          kChoice + QStringList{"--yes"}}},
        {"save",
         {"save FILE",
          "Writes the module's network settings to FILE in the settings-file format the window\n"
          "reads (INI, one group named after the module type).",
          kChoice}},
        {"restore",
         {"restore FILE", "Applies the network settings stored in FILE (as written by save or the window).", kChoice}},
        {"update",
         {"update FILE [--yes] [--all]",
          "Updates the module's firmware with the image FILE (*.ylos): upload, verification, commit,\n"
          "reboot, and the wait for the module's return. Without --yes the two confirmations are\n"
          "asked on the terminal. --all updates every module found, all at the same time, and prints\n"
          "a summary row per module. Progress goes to standard error (a bar on a terminal,\n"
          "percentage lines otherwise); with --json, standard output carries one JSON object per\n"
          "line: message, status and progress events, then one result per module.",
          kChoice + QStringList{"--yes", "--all"}}},
        {"unlock",
         {"unlock [--force] [--yes]",
          "Releases the module's update lock that an update of this host left behind (a program\n"
          "ended during an update, a module that went away): the same put-back any program of this\n"
          "host does when it next connects the module. A lock this host did not record is refused\n"
          "(exit status 1): another host may be updating the module. --force releases it anyway,\n"
          "after a question on the terminal (--yes answers it).",
          kChoice + QStringList{"--force", "--yes"}}},
        {"export",
         {"export FILE [--settle]",
          "Writes the settings of every attached module to FILE as a plan: CSV with a header row, or\n"
          "JSON when FILE ends in .json. One row per module, keyed by serial number.",
          {"--settle"}}},
        {"apply",
         {"apply FILE [--dry-run] [--settle]",
          "Applies the plan FILE (CSV or .json, as export writes it; an empty cell leaves the setting\n"
          "as it is) to the attached modules, all at the same time. The plan is checked first: a\n"
          "malformed cell, an unknown column, a serial number planned twice, a media LAN planned for\n"
          "a one-LAN module or a static address planned twice or in use by a module the plan leaves\n"
          "as it is stops everything with exit status 2 before anything is sent. Then it prints per\n"
          "module what differs; --dry-run stops there. Otherwise it writes only what differs (the\n"
          "flows of net, set-name, upnp and auth), reads back and prints per module: unchanged,\n"
          "changed, failed, not attached, or not in plan (left alone). Exit status 3 when a planned\n"
          "module is not attached (the others are still applied).",
          {"--dry-run", "--settle"}}},
        {"history",
         {"history [--serial SERIAL]",
          "Prints the firmware updates made by the window and by qlixctl, oldest first (from\n"
          "$XDG_STATE_HOME/qlix-setup/history.jsonl): time, serial number, type, firmware before and\n"
          "after, result, image file and its SHA-256, duration. --serial shows one module's.",
          {"--serial"}}},
    };
    return commands;
}

} // namespace

// The match is exact and case-sensitive: "info" is known, "Info" and an empty word are not.
bool CCliHelp::IsKnownCommand(const QString& command)
{
    return Commands().contains(command);
}

// Each entry of the table has at least one option, so an empty list comes back only for an unknown
// command.
QStringList CCliHelp::CommandFlags(const QString& command)
{
    // value() returns a default entry when the key is absent and, unlike a non-const operator[],
    // adds nothing to the map.
    return Commands().value(command).flags;
}

QString CCliHelp::ToolHelp()
{
    QString text = QStringLiteral("Usage: qlixctl [--json] [--port PATH|INDEX] [--serial SERIAL] COMMAND [ARGS]\n"
                                  "\n"
                                  "Sets up and updates YLO Qlix modules attached by USB.\n"
                                  "\n"
                                  "Commands:\n");
    // Only the synopsis is printed here, so a command with two forms, such as net, still takes one
    // line.
    for (auto it = Commands().cbegin(); it != Commands().cend(); ++it)
        text += QStringLiteral("  %1\n").arg(QString::fromLatin1(it->synopsis));
    // The doubled backslash near the end prints the four characters \x1b as a sample of the
    // escaped form, not an escape character.
    text += QStringLiteral("\n"
                           "Options:\n"
                           "  --json            one JSON document on standard output (update: one object per line)\n"
                           "  --port PATH|INDEX the module on this port (path or port index from list)\n"
                           "  --serial SERIAL   the module with this serial number\n"
                           "  --settle          wait 3 s after listing the ports before greeting them\n"
                           "  --dry-run         apply: show what differs, send nothing\n"
                           "  --force           unlock: release a lock this host did not record\n"
                           "  --verbose         show the diagnostics of the module link on standard error\n"
                           "  --help            this text; after a command, the command's help\n"
                           "\n"
                           "Without --port or --serial the only module found is used.\n"
                           "Exit status: 0 success, 1 the module refused or failed, 2 usage error or bad input\n"
                           "(nothing sent), 3 no module found or the chosen one absent (apply: a planned module\n"
                           "not attached), 4 the module's port is in use by another program; 130, 143, 129 ended\n"
                           "by SIGINT, SIGTERM, SIGHUP (the module of a running update is put back first).\n"
                           "Texts read from a module are printed with control characters escaped (\\x1b).\n");
    return text;
}

// Expects a command that IsKnownCommand() accepts. For another word the entry has null texts,
// which fromLatin1() turns into empty strings, leaving a usage line without a command.
QString CCliHelp::CommandHelp(const QString& command)
{
    const CommandInfo info = Commands().value(command);
    // Both texts go into one arg() call, which replaces the markers in a single pass, so a percent
    // sign followed by a digit inside a description would not be taken for a marker.
    return QStringLiteral("Usage: qlixctl [--json] [--port PATH|INDEX] [--serial SERIAL] %1\n\n%2\n")
        .arg(QString::fromLatin1(info.synopsis), QString::fromLatin1(info.description));
}
