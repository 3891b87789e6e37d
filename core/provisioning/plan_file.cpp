/*
 * Reads a provisioning plan from CSV or JSON into a list of modules, checks it, and writes such
 * lists back in either format. Both parsers hand their cells to AddCell under the same column
 * names and end in Finish, which checks each module and then the plan as a whole. Problems are
 * collected in mErrors, and a load succeeds only if that list stays empty. After a failed load the
 * module list may still hold the entries that could be parsed, so callers must go by the return
 * value.
 */
#include "plan_file.h"

#include "address_checks.h"
#include "csv_text.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

// Cells of one CSV record and the line it starts on.
struct CsvRecord {
    int line = 0;
    QStringList cells;
};

// Splits CSV text into records: fields separated by the separator, double quotes around a field
// that holds separators, quotes ("" inside) or line breaks. False when a quote is left open.
bool SplitCsv(const QString& text, QChar separator, QList<CsvRecord>& records)
{
    // The record carries the line it starts on, while the counter below also advances inside
    // quoted cells. An error about a row with a multi-line cell therefore names the row's first
    // line.
    CsvRecord record{1, {}};
    QString cell;
    bool quoted = false;
    // Remembers that the current cell had quotes even after they close, which tells an empty
    // quoted cell from no cell at all and keeps a second quoted section from opening in the same
    // cell.
    bool cellWasQuoted = false;
    int line = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // The doubled quote must be tested before the closing one, or the first of the pair
            // would end the cell. The text "a""b" in quotes yields a"b.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                cell += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                line += c == u'\n' ? 1 : 0;
                cell += c;
            }
            continue;
        }
        // A quote opens a quoted cell only at its very start; in the middle of a cell, as in 5"x,
        // it is ordinary text.
        if (c == u'"' && cell.isEmpty() && !cellWasQuoted) {
            quoted = cellWasQuoted = true;
        } else if (c == separator) {
            record.cells.append(cell);
            cell.clear();
            cellWasQuoted = false;
        } else if (c == u'\n' || c == u'\r') {
            // CR LF counts as one line end, and a lone CR or LF also ends the record. Without
            // skipping the LF, each Windows line would be followed by an extra empty record and
            // line numbers would run ahead.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            record.cells.append(cell);
            records.append(record);
            cell.clear();
            cellWasQuoted = false;
            record = CsvRecord{++line, {}};
        } else {
            cell += c;
        }
    }
    if (quoted)
        return false;
    // Adds a last record that has no line end. Text that ends with a line break adds nothing here,
    // while "a," still gets its second, empty cell.
    if (!cell.isEmpty() || !record.cells.isEmpty() || cellWasQuoted) {
        record.cells.append(cell);
        records.append(record);
    }
    return true;
}

// Also true for a row of nothing but separators, such as the ",,," a spreadsheet may leave below
// the data.
bool IsBlankRecord(const CsvRecord& record)
{
    for (const QString& cell : record.cells) {
        if (!cell.trimmed().isEmpty())
            return false;
    }
    return true;
}

// The order must match Columns() position by position, because ToCsv writes the cells under that
// header and ToJson pairs the two lists by index.
QStringList Cells(const CPlanFile::Module& module)
{
    return {module.serial,          module.name,          module.control.mode,
            module.control.address, module.control.mask,  module.control.gateway,
            module.media.mode,      module.media.address, module.media.mask,
            module.media.gateway,   module.upnp,          module.webAuth};
}

bool IsOnOff(const QString& value)
{
    return value.isEmpty() || value == QLatin1String("on") || value == QLatin1String("off");
}

} // namespace

// These names serve as CSV header and JSON keys alike. AddCell splits the LAN names at their
// "control_" or "media_" prefix, so a new column needs a matching change there and in Cells.
const QStringList& CPlanFile::Columns()
{
    static const QStringList columns = {
        "serial",     "name",          "control_mode", "control_address", "control_mask", "control_gateway",
        "media_mode", "media_address", "media_mask",   "media_gateway",   "upnp",         "web_auth"};
    return columns;
}

// The unit is "line" for CSV and "entry" for JSON, giving messages such as "entry 2: not an
// object". Each parser sets mUnit before its first call; failures without a position are appended
// to mErrors directly.
void CPlanFile::Error(int line, const QString& text)
{
    mErrors.append(QStringLiteral("%1 %2: %3").arg(mUnit).arg(line).arg(text));
}

bool CPlanFile::Load(const QString& path)
{
    mModules.clear();
    mErrors.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        mErrors.append(QStringLiteral("Cannot open file %1: %2.").arg(path, file.errorString()));
        return false;
    }
    // Read no further than the limit: the file may be a device that never ends.
    const QByteArray text = file.read(kMaxFileBytes + 1);
    // One byte more than the limit was requested, so a file of exactly kMaxFileBytes still loads
    // and only a larger one is refused.
    if (text.size() > kMaxFileBytes) {
        mErrors.append(QStringLiteral("Cannot open file %1: it is larger than %2 KiB, the most a plan may have.")
                           .arg(path)
                           .arg(kMaxFileBytes / 1024));
        return false;
    }
    // The file name alone decides the format: .json in any letter case is JSON, and any other name
    // is read as CSV.
    return path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive) ? ParseJson(text) : ParseCsv(text);
}

// The column must be one of Columns(): an unknown name would fall through to the LAN branches,
// where the lookup gives a null member pointer. Both parsers check names first. Values are
// trimmed, and modes and switches lowercased, but the system name is stored as written because its
// spaces may matter. For "control_mask", mid(8) leaves "mask"; for "media_mask", mid(6) does the
// same.
void CPlanFile::AddCell(Module& module, const QString& column, const QString& value)
{
    const QString word = value.trimmed();
    const QString lower = word.toLower();
    static const QHash<QString, QString Lan::*> lanFields = {
        {"mode", &Lan::mode}, {"address", &Lan::address}, {"mask", &Lan::mask}, {"gateway", &Lan::gateway}};
    if (column == QLatin1String("serial"))
        module.serial = word;
    else if (column == QLatin1String("name"))
        module.name = value;
    else if (column == QLatin1String("upnp"))
        module.upnp = lower;
    else if (column == QLatin1String("web_auth"))
        module.webAuth = lower;
    else if (column.startsWith(QLatin1String("control_")))
        module.control.*lanFields.value(column.mid(8)) = column.endsWith(QLatin1String("_mode")) ? lower : word;
    else
        module.media.*lanFields.value(column.mid(6)) = column.endsWith(QLatin1String("_mode")) ? lower : word;
}

bool CPlanFile::ParseCsv(const QByteArray& bytes)
{
    mModules.clear();
    mErrors.clear();
    mUnit = QStringLiteral("line");
    QString text = QString::fromUtf8(bytes);
    // A byte order mark left in the text would become part of the first header cell, which would
    // then match no column.
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    // A spreadsheet set to a decimal comma writes semicolons; the header tells which it is.
    const QString firstLine = text.section(QLatin1Char('\n'), 0, 0);
    // A comma anywhere in the first line wins; the semicolon is used only when the line has
    // semicolons and no comma. A header with the single column "serial" has neither and falls back
    // to the comma.
    const QChar separator = !firstLine.contains(u',') && firstLine.contains(u';') ? u';' : u',';
    QList<CsvRecord> records;
    if (!SplitCsv(text, separator, records)) {
        mErrors.append(QStringLiteral("a quoted cell is not closed"));
        return false;
    }
    // Blank rows go before the header is taken, so empty lines above it are tolerated. The
    // remaining records keep their original line numbers.
    records.removeIf(IsBlankRecord);
    if (records.isEmpty()) {
        mErrors.append(QStringLiteral("the plan has no header row"));
        return false;
    }
    const CsvRecord header = records.takeFirst();
    QStringList columns;
    for (const QString& cell : header.cells) {
        const QString column = cell.trimmed().toLower();
        if (!Columns().contains(column))
            Error(header.line, QStringLiteral("unknown column \"%1\"").arg(cell.trimmed()));
        else if (columns.contains(column))
            Error(header.line, QStringLiteral("column \"%1\" appears twice").arg(column));
        // Names that were rejected are appended too, which keeps columns aligned with the header
        // cells by index while the rest of the header is checked.
        columns.append(column);
    }
    if (!columns.contains(QLatin1String("serial")))
        Error(header.line, QStringLiteral("the header has no \"serial\" column"));
    // Rows are not read under a faulty header, since AddCell depends on known names and each row
    // would only repeat the same trouble.
    if (!mErrors.isEmpty())
        return false;
    for (const CsvRecord& record : records) {
        // A row of the wrong width cannot be matched to columns, so it is reported and left out,
        // while later rows are still read and checked. The recorded error makes Finish return
        // false.
        if (record.cells.size() != columns.size()) {
            Error(record.line,
                  QStringLiteral("%1 cells, the header has %2").arg(record.cells.size()).arg(columns.size()));
            continue;
        }
        Module module;
        module.line = record.line;
        for (qsizetype i = 0; i < columns.size(); ++i)
            AddCell(module, columns[i], CCsvText::UnguardFormula(record.cells[i]));
        mModules.append(module);
    }
    return Finish();
}

bool CPlanFile::ParseJson(const QByteArray& text)
{
    mModules.clear();
    mErrors.clear();
    mUnit = QStringLiteral("entry");
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isArray()) {
        mErrors.append(
            parseError.error != QJsonParseError::NoError
                ? QStringLiteral("not JSON: %1 at offset %2").arg(parseError.errorString()).arg(parseError.offset)
                : QStringLiteral("the plan must be a JSON array of objects"));
        return false;
    }
    const QJsonArray entries = document.array();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Entries are counted from 1 in messages, so the first array element is entry 1.
        const int line = int(i + 1);
        if (!entries[i].isObject()) {
            Error(line, QStringLiteral("not an object"));
            continue;
        }
        const QJsonObject object = entries[i].toObject();
        Module module;
        module.line = line;
        bool formed = true;
        for (auto it = object.begin(); it != object.end(); ++it) {
            // Keys must match exactly, unlike CSV headers, which are trimmed and lowercased first.
            if (!Columns().contains(it.key())) {
                Error(line, QStringLiteral("unknown key \"%1\"").arg(it.key()));
                formed = false;
            } else if (!it.value().isString() && !it.value().isNull()) {
                Error(line, QStringLiteral("\"%1\" must be a string").arg(it.key()));
                formed = false;
            } else {
                // A null value becomes an empty string here and so means the same as an empty CSV
                // cell: nothing planned for that setting.
                AddCell(module, it.key(), it.value().toString());
            }
        }
        // An entry with a bad key or value is not added, which spares the user follow-up errors,
        // such as a missing serial number, from a half-filled module.
        if (formed)
            mModules.append(module);
    }
    return Finish();
}

bool CPlanFile::Finish()
{
    for (const Module& module : mModules)
        CheckModule(module);
    CheckPlanWide();
    return mErrors.isEmpty();
}

// An empty value means not planned and passes. The column name selects the check, so a mask column
// must end in "_mask"; anything else is checked as an IP address.
void CPlanFile::CheckAddress(const Module& module, const QString& column, const QString& value)
{
    if (value.isEmpty())
        return;
    const bool mask = column.endsWith(QLatin1String("_mask"));
    if (mask ? !CAddressChecks::IsValidSubnetMask(value) : !CAddressChecks::IsValidIpAddress(value))
        Error(module.line,
              QStringLiteral("%1: %2 %3").arg(column, mask ? "Invalid subnet mask:" : "Invalid IP Address:", value));
}

// The prefix includes the underscore, so that adding "mode" or "mask" gives the column name the
// user sees.
void CPlanFile::CheckLan(const Module& module, const char* prefix, const Lan& lan)
{
    const QString p = QString::fromLatin1(prefix);
    if (!lan.mode.isEmpty() && !lan.SetsStatic() && !lan.SetsDhcp())
        Error(module.line, QStringLiteral("%1mode: \"%2\" is neither static nor dhcp").arg(p, lan.mode));
    if (lan.SetsDhcp() && !(lan.address.isEmpty() && lan.mask.isEmpty() && lan.gateway.isEmpty()))
        Error(module.line, QStringLiteral("%1mode is dhcp: leave %1address, %1mask and %1gateway empty").arg(p));
    CheckAddress(module, p + "address", lan.address);
    CheckAddress(module, p + "mask", lan.mask);
    CheckAddress(module, p + "gateway", lan.gateway);
}

void CPlanFile::CheckModule(const Module& module)
{
    if (module.serial.isEmpty())
        Error(module.line, QStringLiteral("no serial number"));
    // An empty name plans no change, but one made only of spaces would be a real value and is
    // refused. This works because AddCell does not trim names.
    if (!module.name.isEmpty() && module.name.trimmed().isEmpty())
        Error(module.line, QStringLiteral("the system name must not be blank"));
    CheckLan(module, "control_", module.control);
    CheckLan(module, "media_", module.media);
    if (!IsOnOff(module.upnp))
        Error(module.line, QStringLiteral("upnp: \"%1\" is neither on nor off").arg(module.upnp));
    if (!IsOnOff(module.webAuth))
        Error(module.line, QStringLiteral("web_auth: \"%1\" is neither on nor off").arg(module.webAuth));
}

void CPlanFile::CheckPlanWide()
{
    QHash<QString, int> serials;
    QHash<QString, QString> addresses; // planned static address -> where
    for (const Module& module : mModules) {
        if (!module.serial.isEmpty() && serials.contains(module.serial))
            Error(module.line, QStringLiteral("serial number %1 is already planned (%2 %3)")
                                   .arg(module.serial, mUnit)
                                   .arg(serials.value(module.serial)));
        serials.insert(module.serial, module.line);
        const QList<std::pair<const char*, const Lan*>> lans = {{"control", &module.control}, {"media", &module.media}};
        // Both LANs share one address map, so a module that plans the same address for its control
        // and media LAN is caught as well. The first holder stays in the map, and later duplicates
        // all refer to it. Addresses are compared as text.
        for (const auto& [name, lan] : lans) {
            if (lan->address.isEmpty())
                continue;
            const QString where = QStringLiteral("%1 LAN of %2").arg(QString::fromLatin1(name), module.serial);
            if (addresses.contains(lan->address))
                Error(module.line, QStringLiteral("address %1 of the %2 is also planned for the %3")
                                       .arg(lan->address, where, addresses.value(lan->address)));
            else
                addresses.insert(lan->address, where);
        }
    }
}

QByteArray CPlanFile::ToCsv(const QList<Module>& modules)
{
    QString text = Columns().join(u',') + u'\n';
    for (const Module& module : modules) {
        text += CCsvText::Line(Cells(module));
    }
    return text.toUtf8();
}

// QJsonObject keeps its keys sorted, so the output lists them alphabetically rather than in
// Columns() order. Settings without a value are written as empty strings.
QByteArray CPlanFile::ToJson(const QList<Module>& modules)
{
    QJsonArray entries;
    for (const Module& module : modules) {
        const QStringList cells = Cells(module);
        QJsonObject object;
        for (qsizetype i = 0; i < cells.size(); ++i)
            object.insert(Columns()[i], cells[i]);
        entries.append(object);
    }
    return QJsonDocument(entries).toJson(QJsonDocument::Indented);
}

bool CPlanFile::Save(const QString& path, const QList<Module>& modules, QString& error)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // save leaves an existing plan untouched. An error during write also makes commit fail, which
    // is why the result of write needs no check of its own.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("Cannot open file %1: %2.").arg(path, file.errorString());
        return false;
    }
    file.write(path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive) ? ToJson(modules) : ToCsv(modules));
    if (!file.commit()) {
        error = QStringLiteral("Cannot write file %1: %2.").arg(path, file.errorString());
        return false;
    }
    return true;
}
