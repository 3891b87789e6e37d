// The update history read for the window: damaged lines and unreadable files, the table's cells
// and sort keys, the serial-number filter and the CSV export of the rows shown.
#include "update_history.h"
#include "update_history_filter.h"
#include "update_history_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

using Table = CUpdateHistoryTable;

// The time is taken as text and not checked, so a test can pass one that is no time. A negative
// duration leaves the key out altogether, which is how an entry without a duration is made.
QJsonObject Entry(const char* time, const char* serial, const QString& image, int durationMs = -1)
{
    QJsonObject entry{{"time", time},
                      {"serial", serial},
                      {"type", "ZORLINK"},
                      {"firmwareBefore", "2.0.1"},
                      {"firmwareAfter", "2.1.0"},
                      {"imageFile", image},
                      {"imageSha256", "00"},
                      {"result", 0},
                      {"resultText", "The firmware was updated"}};
    // Zero is a duration and is written.
    if (durationMs >= 0)
        entry.insert("durationMs", durationMs);
    return entry;
}

// Three updates, written as the log holds them, not in time order.
QList<QJsonObject> ThreeEntries()
{
    // The image name starts like a formula and also holds a comma and quotes, so its CSV cell
    // needs both guarding and quoting. The lower-case serial number serves the tests that ignore
    // case.
    QJsonObject failed = Entry("2026-07-15T23:45:10.250Z", "ab20000012", "=HYPERLINK(\"http://x\",\"y\")", 9000);
    failed["firmwareAfter"] = "";
    failed["result"] = 5;
    failed["resultText"] = "Image verification failed";
    // The time cannot be parsed, the duration is missing, and the image name holds a comma, quotes
    // and a line break. With no result text, the table has only the number 3 to show.
    QJsonObject odd = Entry("yesterday", "AB30000001", "a,b \"c\"\nd");
    odd["result"] = 3;
    odd["resultText"] = "";
    return {Entry("2026-03-01T12:00:00.000Z", "20000011", "zor-2.1.0.img", 95400), failed, odd};
}

// toString() turns an invalid value into an empty string, so a missing value and an empty text
// look the same to these tests.
QString Cell(const QAbstractItemModel& model, int row, int column, int role = Qt::DisplayRole)
{
    return model.index(row, column).data(role).toString();
}

// Rows are read in the model's own order. Given the filter instead of the table, it therefore
// shows the effect of sorting and filtering.
QStringList Column(const QAbstractItemModel& model, int column)
{
    QStringList cells;
    for (int row = 0; row < model.rowCount(); ++row)
        cells.append(Cell(model, row, column));
    return cells;
}

// Checks and removes the UTF-8 byte order mark and the last line break, which would otherwise
// leave an empty last element. The split knows nothing of quotes: a record with a line break
// inside a cell takes two elements.
QStringList CsvLines(const QAbstractItemModel& model)
{
    const QByteArray csv = Table::ToCsv(model);
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    QString text = QString::fromUtf8(csv.mid(3));
    EXPECT_TRUE(text.endsWith('\n'));
    text.chop(1);
    return text.split('\n');
}

// The titles the table has until SetColumnTitles() replaces them.
const char kHeader[] = "Time,Serial Number,Module Type,Firmware Before,Firmware After,Image File,Result,Duration (s)";

// Marks every text it translates, as a loaded translation would change it.
class MarkingTranslator : public QTranslator
{
public:
    // The context is ignored, so a text is marked whichever class asks for its translation.
    QString translate(const char*, const char* source, const char*, int) const override
    {
        return QStringLiteral("<<%1>>").arg(QString::fromUtf8(source));
    }
    // A QTranslator with nothing loaded calls itself empty, and Qt then announces no language
    // change when it is installed.
    bool isEmpty() const override { return false; }
};

} // namespace

// The window reads the log with the reader qlixctl uses, and learns what it had to leave.
TEST(UpdateHistoryRead, CountsDamagedLinesAndNamesWhatCouldNotBeRead)
{
    // The history object is made before its file exists and is used again once the file is
    // written, so each read must go back to the disk.
    QTemporaryDir dir;
    const QString path = dir.filePath("history.jsonl");
    const CUpdateHistory history(path);
    const CUpdateHistory::ReadResult missing = history.ReadChecked();
    EXPECT_TRUE(missing.entries.isEmpty());
    EXPECT_TRUE(missing.error.isEmpty()) << "a missing log is an empty history";

    {
        // The block closes the file, so everything is on disk before the next read.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Compact JSON has no line breaks, which keeps the entry on one line of the log.
        file.write(QJsonDocument(ThreeEntries()[0]).toJson(QJsonDocument::Compact) + "\n");
        file.write("not json at all\n\n   \n");
        // Too long to be an entry, whatever its end holds.
        file.write(QByteArray(CUpdateHistory::kMaxLineBytes, 'x') + "{\"serial\":\"tail\"}\n");
        // Valid JSON, but an array is no entry.
        file.write("[1,2]\n");
        // The last line has neither its end nor a line break, as when writing stopped halfway.
        file.write("{\"serial\":\"cut off");
    }
    const CUpdateHistory::ReadResult read = history.ReadChecked();
    EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    ASSERT_EQ(read.entries.size(), 1);
    EXPECT_EQ(read.entries[0]["serial"].toString(), "20000011");
    // The four are the text that is no JSON, the line that is too long, the array and the line cut
    // off.
    EXPECT_EQ(read.skippedLines, 4) << "blank lines are no damage";
    EXPECT_EQ(history.Read().size(), 1);

    // A folder in the log's place exists but cannot be opened as a file. Unlike a file without
    // read permission, it also fails for a superuser.
    const QString folder = dir.filePath("folder.jsonl");
    ASSERT_TRUE(QDir().mkdir(folder));
    const CUpdateHistory::ReadResult unreadable = CUpdateHistory(folder).ReadChecked();
    EXPECT_TRUE(unreadable.entries.isEmpty());
    EXPECT_FALSE(unreadable.error.isEmpty());
}

TEST(UpdateHistoryTable, ShowsEachEntryInLocalTimeAndLeavesMissingValuesEmpty)
{
    // The table itself does not sort: the cells are expected in the order of ThreeEntries().
    Table table;
    table.SetEntries(ThreeEntries());
    ASSERT_EQ(table.rowCount(), 3);
    ASSERT_EQ(table.columnCount(), Table::eColumns);

    // 12:00 UTC is 08:30 in St. John's (UTC-03:30 in March).
    EXPECT_EQ(Column(table, Table::eTime), QStringList({"2026-03-01 08:30:00", "2026-07-15 21:15:10", ""}));
    EXPECT_EQ(Column(table, Table::eSerial), QStringList({"20000011", "ab20000012", "AB30000001"}));
    EXPECT_EQ(Column(table, Table::eType), QStringList({"ZORLINK", "ZORLINK", "ZORLINK"}));
    EXPECT_EQ(Column(table, Table::eFirmwareBefore), QStringList({"2.0.1", "2.0.1", "2.0.1"}));
    EXPECT_EQ(Column(table, Table::eFirmwareAfter), QStringList({"2.1.0", "", "2.1.0"}));
    // A line break from the file is shown as a space.
    EXPECT_EQ(Column(table, Table::eImageFile),
              QStringList({"zor-2.1.0.img", "=HYPERLINK(\"http://x\",\"y\")", "a,b \"c\" d"}));
    // The third entry has no result text, so its number stands in.
    EXPECT_EQ(Column(table, Table::eResult),
              QStringList({"The firmware was updated", "Image verification failed", "3"}));
    // Milliseconds become seconds with one decimal: 95400 gives 95.4 and 9000 gives 9.0.
    EXPECT_EQ(Column(table, Table::eDuration), QStringList({"95.4", "9.0", ""}));
    EXPECT_EQ(table.headerData(Table::eDuration, Qt::Horizontal).toString(), "Duration (s)");

    // A wrongly typed or impossible value is no value; a fraction of a millisecond is still a duration.
    struct Case {
        const char* key;
        QJsonValue value;
        int column;
        const char* cell;
    };
    // The serial number must be text and the duration a number, so 20000011 and "61000" both give
    // an empty cell. 30 February does not exist, 1e300 is out of range and 2.5 is no whole result,
    // while -3 is. 61049.5 ms are 61.0495 s, shown as 61.0.
    const Case cases[] = {
        {"serial", 20000011, Table::eSerial, ""},
        {"time", true, Table::eTime, ""},
        {"time", "2026-02-30T12:00:00Z", Table::eTime, ""},
        {"durationMs", -5, Table::eDuration, ""},
        {"durationMs", 1e300, Table::eDuration, ""},
        {"durationMs", "61000", Table::eDuration, ""},
        {"durationMs", 61049.5, Table::eDuration, "61.0"},
        {"result", 2.5, Table::eResult, ""},
        {"result", 1e300, Table::eResult, ""},
        {"result", -3, Table::eResult, "-3"},
    };
    for (const Case& c : cases) {
        // A QJsonDocument holds an array or an object, so the single value is wrapped in an array
        // to be printed.
        SCOPED_TRACE(std::string(c.key) + " " +
                     QJsonDocument(QJsonArray{c.value}).toJson(QJsonDocument::Compact).toStdString());
        // A fresh entry for each case, so that no change carries over to the next.
        QJsonObject entry = ThreeEntries()[0];
        entry[c.key] = c.value;
        // With a result text present, the cell would show that text and the number would go
        // untested.
        if (c.column == Table::eResult)
            entry["resultText"] = "";
        table.SetEntries({entry});
        EXPECT_EQ(Cell(table, 0, c.column), c.cell);
    }
}

TEST(UpdateHistoryTable, ShowsResultsInTheReadersLanguage)
{
    // The cells are read while the translator is installed and compared after its removal, so no
    // later test sees marked texts. The 3 is a number, not a translatable text, and stays
    // unmarked.
    MarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    Table table;
    table.SetEntries(ThreeEntries());
    const QStringList results = Column(table, Table::eResult);
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(results, QStringList({"<<The firmware was updated>>", "<<Image verification failed>>", "3"}));
}

TEST(UpdateHistoryFilter, MatchesPartOfTheSerialNumberIgnoringCase)
{
    Table table;
    table.SetEntries(ThreeEntries());
    CUpdateHistoryFilter filter;
    filter.setSourceModel(&table);
    struct Case {
        const char* text;
        QStringList serials;
    };
    // The filter is not sorted here, so matches come in the table's order. Blanks around the text
    // are ignored: "  0011 " finds 20000011.
    const Case cases[] = {
        {"", {"20000011", "ab20000012", "AB30000001"}},
        {"2000001", {"20000011", "ab20000012"}},
        {"ab", {"ab20000012", "AB30000001"}},
        {"aB3", {"AB30000001"}},
        {"  0011 ", {"20000011"}},
        {"ZORLINK", {}}, // the type is not searched
        {"zzz", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The same filter serves all cases, so each new text must replace the one before, also
        // when it lets more rows through.
        filter.SetSerialFilter(c.text);
        EXPECT_EQ(Column(filter, Table::eSerial), c.serials);
    }
}

TEST(UpdateHistoryFilter, SortsTimesAndDurationsAsSuch)
{
    QList<QJsonObject> entries = ThreeEntries();
    // 10 s after 9 s, though "10.0" sorts before "9.0" as text; 2027 after 2026-12, not before.
    entries.append(Entry("2027-01-02T00:00:00Z", "4", "", 10000));
    entries.append(Entry("2026-12-31T00:00:00Z", "5", "", 100));
    Table table;
    table.SetEntries(entries);
    CUpdateHistoryFilter filter;
    filter.setSourceModel(&table);

    // A missing value sorts below every real one: the empty duration comes first in ascending
    // order, and the entry with the unreadable time comes last in descending order.
    filter.sort(Table::eDuration, Qt::AscendingOrder);
    EXPECT_EQ(Column(filter, Table::eDuration), QStringList({"", "0.1", "9.0", "10.0", "95.4"}));
    filter.sort(Table::eTime, Qt::DescendingOrder);
    EXPECT_EQ(Column(filter, Table::eSerial), QStringList({"4", "5", "ab20000012", "20000011", "AB30000001"}));
}

TEST(UpdateHistoryCsv, WritesTheRowsShownQuotedAndGuarded)
{
    Table table;
    table.SetEntries(ThreeEntries());
    CUpdateHistoryFilter filter;
    filter.setSourceModel(&table);
    // The export follows the filter's order. Ignoring case puts ab20000012 before AB30000001; by
    // character code the capital letters would come first.
    filter.sort(Table::eSerial, Qt::AscendingOrder);

    struct Case {
        const char* filter;
        QStringList lines;
    };
    // Without a match the header is still written. Times carry the offset valid on their date,
    // -03:30 in March and -02:30 in July, and an unreadable time leaves its cell empty.
    const Case cases[] = {
        {"zzz", {kHeader}},
        {"0011",
         {kHeader,
          "2026-03-01T08:30:00-03:30,20000011,ZORLINK,2.0.1,2.1.0,zor-2.1.0.img,The firmware was updated,95.4"}},
        {"ab",
         {kHeader,
          "2026-07-15T21:15:10-02:30,ab20000012,ZORLINK,2.0.1,,\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\","
          "Image verification failed,9.0",
          // The line break in the file name stays in its quoted cell.
          ",AB30000001,ZORLINK,2.0.1,2.1.0,\"a,b \"\"c\"\"", "d\",3,"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        filter.SetSerialFilter(c.filter);
        EXPECT_EQ(CsvLines(filter), c.lines);
    }
}

TEST(UpdateHistoryCsv, HeaderFollowsTheWindowsTitlesAndSavingNamesItsFailure)
{
    Table table;
    table.SetEntries(ThreeEntries());
    // Titles get the same treatment as the cells: the one with a comma is quoted and the one
    // starting with "=" is guarded.
    table.SetColumnTitles({"Zeit", "Seriennummer", "Typ", "Vorher", "Nachher", "Datei, Abbild", "Ergebnis", "=Dauer"});
    EXPECT_EQ(CsvLines(table).first(), "Zeit,Seriennummer,Typ,Vorher,Nachher,\"Datei, Abbild\",Ergebnis,'=Dauer");

    QTemporaryDir dir;
    QString error;
    const QString path = dir.filePath("export.csv");
    ASSERT_TRUE(Table::SaveCsv(path, table, error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared byte for byte, with the byte order mark.
    EXPECT_EQ(file.readAll(), Table::ToCsv(table));

    // The folder "missing" does not exist, so the file cannot be created there.
    EXPECT_FALSE(Table::SaveCsv(dir.filePath("missing/export.csv"), table, error));
    EXPECT_FALSE(error.isEmpty());
}
