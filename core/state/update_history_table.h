#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariant>

class QAbstractItemModel;
class QTimeZone;

// The update history as a table, one row an entry: time (local), serial number, module type,
// firmware before and after, image file, result (in the reader's language) and duration. A value
// the entry lacks, or holds in a form that is no such value, is an empty cell.
//
// Besides the shown text each cell has a sort key (the time and the duration sort as such) and the
// text it has in a CSV export (the time with its offset from UTC, the duration in seconds with a
// point). ToCsv() writes the rows of any model over this one (filtered, sorted) in its order.
class CUpdateHistoryTable : public QAbstractTableModel
{
public:
    enum Column { eTime, eSerial, eType, eFirmwareBefore, eFirmwareAfter, eImageFile, eResult, eDuration, eColumns };
    static constexpr int kSortRole = Qt::UserRole;
    static constexpr int kCsvRole = Qt::UserRole + 1;

    explicit CUpdateHistoryTable(QObject* parent = nullptr);

    // The entries as CUpdateHistory::Read() gives them.
    void SetEntries(const QList<QJsonObject>& entries);
    // The column titles, in the order of Column (the window's translations); English until set.
    void SetColumnTitles(const QStringList& titles);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // A header line of the column titles, then each row of rows as CSV (CCsvText), UTF-8 with a
    // byte order mark so that spreadsheets read the titles' accents.
    static QByteArray ToCsv(const QAbstractItemModel& rows);
    // Writes ToCsv(rows) to path; false with error set when the file cannot be written.
    static bool SaveCsv(const QString& path, const QAbstractItemModel& rows, QString& error);

private:
    struct Row {
        QDateTime time; // invalid when the entry holds none
        QString cells[eColumns];
        QString csvTime;
        qint64 durationMs = -1; // -1: none
    };
    static Row MakeRow(const QJsonObject& entry, const QLocale& locale, const QTimeZone& zone);
    QVariant SortKey(const Row& row, int column) const;
    QString CsvText(const Row& row, int column) const;

    QList<Row> mRows;
    QStringList mTitles;
};
