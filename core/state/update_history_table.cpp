/*
 * Turns history entries into rows of prepared values and serves display, sorting and export from
 * them. SetEntries builds each Row once through MakeRow, so data() only picks or formats a field
 * according to the role. ToCsv reads whatever model it is given through headerData() and data()
 * with kCsvRole, which is how a proxy over this table exports just its own rows in its own order.
 * SaveCsv writes that text to disk.
 */
#include "update_history_table.h"

#include "csv_text.h"
#include "update_history.h"

#include <QJsonValue>
#include <QLocale>
#include <QSaveFile>
#include <QTimeZone>

#include <cmath>
#include <cstdlib>

namespace {

const char* const kTimeFormat = "yyyy-MM-dd HH:mm:ss";
// Numbers beyond this (2^53, where doubles stop holding every whole number) are no code or duration.
constexpr double kMaxNumber = 9007199254740992.0;

// A text value of the entry; empty when missing or not text.
QString Text(const QJsonObject& entry, const char* key)
{
    return entry.value(QLatin1String(key)).toString();
}

// Line breaks and other control characters from the file are shown as spaces in a cell.
QString Shown(const QString& text)
{
    QString shown = text;
    for (QChar& c : shown) {
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    return shown;
}

// One decimal in the number style of the locale: 12340 ms gives "12.3" with a decimal point.
QString Seconds(qint64 ms, const QLocale& locale)
{
    return locale.toString(double(ms) / 1000.0, 'f', 1);
}

// The local time with its offset from UTC, as ISO 8601 ("2026-03-01T08:30:00-03:30").
QString IsoWithOffset(const QDateTime& local)
{
    const int offset = local.offsetFromUtc();
    // The sign is written separately, so the parts are computed from the absolute value. An offset
    // of -12600 seconds gives 210 minutes, split into 3 and 30, and so "-03:30".
    const int minutes = std::abs(offset) / 60;
    return local.toString(QLatin1String("yyyy-MM-ddTHH:mm:ss")) + (offset < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

CUpdateHistoryTable::CUpdateHistoryTable(QObject* parent)
    : QAbstractTableModel(parent), mTitles{QStringLiteral("Time"),           QStringLiteral("Serial Number"),
                                           QStringLiteral("Module Type"),    QStringLiteral("Firmware Before"),
                                           QStringLiteral("Firmware After"), QStringLiteral("Image File"),
                                           QStringLiteral("Result"),         QStringLiteral("Duration (s)")}
{
}

CUpdateHistoryTable::Row CUpdateHistoryTable::MakeRow(const QJsonObject& entry, const QLocale& locale,
                                                      const QTimeZone& zone)
{
    Row row;
    row.time = QDateTime::fromString(Text(entry, "time"), Qt::ISODateWithMs);
    // Without a valid time both the cell and the CSV text stay empty.
    if (row.time.isValid()) {
        // Only the texts use the zone; row.time keeps the parsed value for sorting.
        const QDateTime local = row.time.toTimeZone(zone);
        row.cells[eTime] = local.toString(QLatin1String(kTimeFormat));
        row.csvTime = IsoWithOffset(local);
    }
    row.cells[eSerial] = Text(entry, "serial");
    row.cells[eType] = Text(entry, "type");
    row.cells[eFirmwareBefore] = Text(entry, "firmwareBefore");
    row.cells[eFirmwareAfter] = Text(entry, "firmwareAfter");
    row.cells[eImageFile] = Text(entry, "imageFile");
    const QJsonValue result = entry.value(QLatin1String("result"));
    // The stored text takes precedence, and the numeric code is shown only when there is none. A
    // code that is not whole, such as 2.5, leaves the cell empty. The size limit also keeps the
    // conversion to qint64 in range.
    if (!Text(entry, "resultText").isEmpty())
        row.cells[eResult] = CUpdateHistory::ShownResultText(entry);
    else if (result.isDouble() && result.toDouble() == std::trunc(result.toDouble()) &&
             std::abs(result.toDouble()) <= kMaxNumber)
        row.cells[eResult] = QString::number(qint64(result.toDouble()));
    const QJsonValue duration = entry.value(QLatin1String("durationMs"));
    // A missing, negative or oversized duration leaves durationMs at -1, which stands for none.
    // Zero is a real duration and is shown.
    if (duration.isDouble() && duration.toDouble() >= 0 && duration.toDouble() <= kMaxNumber)
        row.durationMs = qRound64(duration.toDouble());
    if (row.durationMs >= 0)
        row.cells[eDuration] = Seconds(row.durationMs, locale);
    return row;
}

void CUpdateHistoryTable::SetEntries(const QList<QJsonObject>& entries)
{
    // The rows may change only between the begin and end calls, since attached views and proxies
    // drop their indexes and read the model anew around them.
    beginResetModel();
    mRows.clear();
    mRows.reserve(entries.size());
    // The system's zone once for all rows: a conversion to local time looks the zone up each time.
    const QLocale locale;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    for (const QJsonObject& entry : entries)
        mRows.append(MakeRow(entry, locale, zone));
    endResetModel();
}

void CUpdateHistoryTable::SetColumnTitles(const QStringList& titles)
{
    // A list of the wrong length is ignored as a whole. headerData() relies on this: it indexes
    // mTitles with any section below eColumns.
    if (titles.size() != eColumns)
        return;
    mTitles = titles;
    emit headerDataChanged(Qt::Horizontal, 0, eColumns - 1);
}

int CUpdateHistoryTable::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(mRows.size());
}

int CUpdateHistoryTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : eColumns;
}

QVariant CUpdateHistoryTable::SortKey(const Row& row, int column) const
{
    // A missing time or duration sorts before every other (an invalid QVariant would sort last
    // one way and first the other).
    if (column == eTime)
        return row.time;
    // The -1 of a missing duration sorts below 0, the smallest real one.
    if (column == eDuration)
        return row.durationMs;
    return row.cells[column];
}

QString CUpdateHistoryTable::CsvText(const Row& row, int column) const
{
    if (column == eTime)
        return row.csvTime;
    // Formatted anew instead of taken from the cell, which follows the user's locale and may hold
    // a decimal comma. A missing duration falls through to its empty cell.
    if (column == eDuration && row.durationMs >= 0)
        return Seconds(row.durationMs, QLocale::c());
    // The text as stored: control characters are replaced for display only, not here.
    return row.cells[column];
}

QVariant CUpdateHistoryTable::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= mRows.size() || index.column() >= eColumns)
        return QVariant();
    const Row& row = mRows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return Shown(row.cells[index.column()]);
    case Qt::ToolTipRole:
        // The tooltip adds the offset from UTC, which the time cell does not show.
        return index.column() == eTime && row.time.isValid() ? CsvText(row, eTime) : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() == eDuration ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case kSortRole:
        return SortKey(row, index.column());
    case kCsvRole:
        return CsvText(row, index.column());
    default:
        return QVariant();
    }
}

QVariant CUpdateHistoryTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= eColumns)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The export uses the same titles as the view, so translated titles also appear in the CSV
    // header.
    if (role == Qt::DisplayRole || role == kCsvRole)
        return mTitles[section];
    return QVariant();
}

QByteArray CUpdateHistoryTable::ToCsv(const QAbstractItemModel& rows)
{
    const int columns = rows.columnCount();
    QStringList cells;
    for (int column = 0; column < columns; ++column)
        cells.append(rows.headerData(column, Qt::Horizontal, kCsvRole).toString());
    QString text = CCsvText::Line(cells);
    for (int row = 0; row < rows.rowCount(); ++row) {
        cells.clear();
        // Asking through the given model's own index lets a proxy map the row and column to its
        // source.
        for (int column = 0; column < columns; ++column)
            cells.append(rows.index(row, column).data(kCsvRole).toString());
        text += CCsvText::Line(cells);
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

bool CUpdateHistoryTable::SaveCsv(const QString& path, const QAbstractItemModel& rows, QString& error)
{
    // Nothing appears under path until commit() succeeds, so a failed export leaves an existing
    // file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    const QByteArray bytes = ToCsv(rows);
    // A short write counts as a failure too. The error text is set on failure and left alone on
    // success.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}
