// What opening File > Update History costs the window's thread with the log at its largest: the
// read of the whole file, the table built from it, a filter with the newest first, and the CSV of
// the rows shown. The log is filled with entries as an update writes them until it reaches the
// size past which it is shortened.
#include "update_history.h"
#include "update_history_filter.h"
#include "update_history_table.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A log of kMaxBytes in a scratch folder, written once for every benchmark.
const QString& FullLog()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath("history.jsonl");
        QFile log(file);
        if (!log.open(QIODevice::WriteOnly))
            return QString();
        CUpdateHistory::Entry entry;
        entry.time = QDateTime::fromString("2026-03-01T12:00:00.000Z", Qt::ISODateWithMs);
        entry.type = "ZORLINK";
        entry.firmwareBefore = "2.0.1";
        entry.firmwareAfter = "2.1.0";
        entry.imageFile = "zor-2.1.0.ylos";
        entry.imageSha256 = QString(64, 'a');
        entry.resultText = "The firmware was updated";
        entry.durationMs = 61000;
        for (int n = 0; log.size() < CUpdateHistory::kMaxBytes; ++n) {
            entry.serial = QString::number(20000000 + n);
            entry.time = entry.time.addSecs(60);
            log.write(QJsonDocument(entry.ToJson()).toJson(QJsonDocument::Compact) + '\n');
            log.flush();
        }
        return file;
    }();
    return path;
}

void ReadLog(benchmark::State& state)
{
    const CUpdateHistory history(FullLog());
    qsizetype entries = 0;
    for (auto _ : state)
        entries = history.ReadChecked().entries.size();
    state.counters["entries"] = double(entries);
}
BENCHMARK(ReadLog)->Unit(benchmark::kMillisecond);

// Everything the box does on opening: read, table, newest first, the filter applied.
void OpenBox(benchmark::State& state)
{
    const CUpdateHistory history(FullLog());
    for (auto _ : state) {
        CUpdateHistoryTable table;
        table.SetEntries(history.ReadChecked().entries);
        CUpdateHistoryFilter filter;
        filter.setSourceModel(&table);
        filter.sort(CUpdateHistoryTable::eTime, Qt::DescendingOrder);
        filter.SetSerialFilter("2000");
        benchmark::DoNotOptimize(filter.rowCount());
    }
}
BENCHMARK(OpenBox)->Unit(benchmark::kMillisecond);

void ExportCsv(benchmark::State& state)
{
    CUpdateHistoryTable table;
    table.SetEntries(CUpdateHistory(FullLog()).ReadChecked().entries);
    CUpdateHistoryFilter filter;
    filter.setSourceModel(&table);
    filter.sort(CUpdateHistoryTable::eTime, Qt::DescendingOrder);
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes = CUpdateHistoryTable::ToCsv(filter).size();
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(ExportCsv)->Unit(benchmark::kMillisecond);

} // namespace
