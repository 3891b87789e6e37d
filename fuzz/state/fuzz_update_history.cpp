// Feeds arbitrary bytes to the update history reader as the file's content, and each line alone to
// the line parser. Every entry read must be an object, there are never more than the reader keeps,
// the entries of one serial number are those of the whole history with that serial number, and
// (for a sixteenth of the inputs) an entry appended after the bytes, whatever their last line, is
// read back as the newest. What was read becomes the window's table, one row an entry, filtered
// and sorted, and its CSV export.
#include "update_history.h"
#include "update_history_filter.h"
#include "update_history_table.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QString ScratchFile()
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        std::abort();
    return dir.filePath(QStringLiteral("history.jsonl"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QByteArray& line : bytes.split('\n'))
        (void)CUpdateHistory::ParseLine(line);

    const QString path = ScratchFile();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            std::abort();
    }
    const CUpdateHistory history(path);
    const QList<QJsonObject> all = history.Read();
    if (all.size() > CUpdateHistory::kMaxEntries)
        std::abort();
    qsizetype ofOne = 0;
    for (const QJsonObject& entry : all) {
        (void)CUpdateHistory::ShownResultText(entry);
        ofOne += entry.value("serial").toString() == QLatin1String("1") ? 1 : 0;
    }
    if (all.size() < CUpdateHistory::kMaxEntries && history.Read(QStringLiteral("1")).size() != ofOne)
        std::abort();

    CUpdateHistoryTable table;
    table.SetEntries(all);
    if (table.rowCount() != all.size())
        std::abort();
    CUpdateHistoryFilter filter;
    filter.setSourceModel(&table);
    filter.sort(CUpdateHistoryTable::eTime, Qt::DescendingOrder);
    filter.SetSerialFilter(QStringLiteral("1"));
    if (filter.rowCount() > table.rowCount() || !CUpdateHistoryTable::ToCsv(filter).startsWith("\xEF\xBB\xBF"))
        std::abort();

    // Appending takes the history's lock file: only for some inputs, to keep the runs quick.
    if (size == 0 || data[0] % 16 != 0)
        return 0;
    CUpdateHistory::Entry entry;
    entry.serial = QStringLiteral("fuzz-appended");
    if (!history.Append(entry))
        std::abort();
    const QList<QJsonObject> after = history.Read();
    if (after.isEmpty() || after.last().value("serial").toString() != entry.serial)
        std::abort();
    return 0;
}
