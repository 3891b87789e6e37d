/*
 * Scans the ports, asks each module that answered for its names and firmware, and prints a row per
 * port in index order. Row() and BusyRow() build the JSON object of a port and RowText() makes the
 * text line from that same object, so both outputs rest on the same data. One link serves the scan
 * and then the modules in turn.
 */
#include "cli_list.h"

#include "cli_link.h"
#include "cli_options.h"
#include "cli_output.h"
#include "cmd_engine.h"
#include "exit_code.h"
#include "module_chooser.h"
#include "module_type.h"

#include <QJsonArray>
#include <QStringList>

#include <algorithm>

namespace {

QJsonObject Row(CModuleLink& link, const CModuleLink::Found& module)
{
    QJsonObject row{{"index", module.index}, {"port", module.path}, {"serial", module.serial}, {"busy", false}};
    // A module that answered the scan but cannot be connected now keeps its row. The keys left out
    // here read as empty texts in RowText() and show as "-".
    if (!link.Connect(module.index))
        return row;
    CCmdEngine* engine = link.Engine();
    const QString type = ModuleTypeName(engine->GetModuleId());
    QString systemName, firmware;
    engine->GetSystemName(systemName);
    engine->GetFirmwareVersion(firmware);
    // Run() passes the same link for the next module, so this one is released first.
    link.Disconnect();
    row.insert("type", type);
    row.insert("displayName", ModuleDisplayName(type));
    row.insert("systemName", systemName);
    row.insert("firmware", firmware);
    return row;
}

// A port in use by another program: its module is not asked, the port is listed as busy.
QJsonObject BusyRow(const CModuleLink::Found& port)
{
    QJsonObject row{{"index", port.index}, {"port", port.path}, {"busy", true}};
    if (!port.serial.isEmpty())
        row.insert("serial", port.serial);
    return row;
}

QString RowText(const QJsonObject& row)
{
    // The fixed words fill the columns of the heading: "busy" stands under TYPE, the explanation
    // under DISPLAY NAME and the serial number in the sixth column, as in the other rows.
    if (row["busy"].toBool())
        return QStringLiteral("%1\t%2\tbusy\tin use by another program\t-\t%3\t-")
            .arg(row["index"].toInt())
            .arg(CCliOutput::EscapeModuleText(row["port"].toString()),
                 row["serial"].toString().isEmpty() ? QStringLiteral("-")
                                                    : CCliOutput::EscapeModuleText(row["serial"].toString()));
    QStringList cells;
    cells << QString::number(row["index"].toInt()) << row["port"].toString() << row["type"].toString()
          << row["displayName"].toString() << row["systemName"].toString() << row["serial"].toString()
          << row["firmware"].toString();
    for (QString& cell : cells) {
        cell = cell.isEmpty() ? QStringLiteral("-") : CCliOutput::EscapeModuleText(cell);
    }
    // Cell 5, counted from 0, is the serial number. The mark is added after the loop so that it
    // follows the escaped text.
    if (row["duplicateSerial"].toBool())
        cells[5] += QStringLiteral(" (duplicate)");
    return cells.join('\t');
}

} // namespace

int CCliList::Run()
{
    if (!mOptions.args.isEmpty())
        return mOutput.Fail(eExitUsage, QStringLiteral("list takes no arguments"));
    CModuleLink link = NewCliLink();
    const QList<CModuleLink::Found> answering = link.Scan(mOptions.settle);
    // A copy, because the search for duplicates below must see only the modules that answered,
    // without the busy ports.
    QList<CModuleLink::Found> found = answering;
    found.append(link.BusyPorts());
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
    QJsonArray rows;
    mOutput.Text(QStringLiteral("INDEX\tPORT\tTYPE\tDISPLAY NAME\tSYSTEM NAME\tSERIAL\tFIRMWARE"));
    QStringList duplicates;
    for (const auto& module : found) {
        QJsonObject row = module.busy ? BusyRow(module) : Row(link, module);
        // A serial number on more than one port cannot choose a module: --serial refuses it.
        const QList<CModuleLink::Found> carrying = CModuleChooser::Carrying(answering, module.serial);
        if (!module.busy && carrying.size() > 1) {
            row.insert("duplicateSerial", true);
            // Every row with the shared number is marked, but the warning comes once: with the
            // same number on ports 0 and 2 it is printed at port 0 and names both.
            if (!duplicates.contains(module.serial)) {
                duplicates.append(module.serial);
                mOutput.Diagnostic(QStringLiteral("qlixctl: warning: %1").arg(CModuleChooser::DuplicateText(carrying)));
            }
        }
        rows.append(row);
        mOutput.Text(RowText(row));
    }
    if (found.isEmpty())
        mOutput.Diagnostic(QStringLiteral("qlixctl: No YLO Qlix devices found."));
    // Busy ports count as found, so a list of nothing but busy ports still ends with eExitOk.
    mOutput.Document(QJsonObject{{"ok", !found.isEmpty()}, {"modules", rows}});
    return found.isEmpty() ? eExitNoModule : eExitOk;
}
