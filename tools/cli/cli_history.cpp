/*
 * Prints the recorded firmware updates, or those of one serial number, as a JSON document or a
 * tab-separated table. The document gets each entry unchanged, while the table gets it through
 * Cell(), which fills gaps and escapes.
 */
#include "cli_history.h"

#include "cli_options.h"
#include "cli_output.h"
#include "exit_code.h"
#include "update_history.h"

#include <QJsonArray>
#include <QStringList>

namespace {

QString Cell(const QJsonObject& entry, const char* key)
{
    const QJsonValue value = entry.value(QLatin1String(key));
    // toString() returns an empty text for a JSON number, so durationMs would show as "-" without
    // this conversion.
    QString text = value.isDouble() ? QString::number(value.toInteger()) : value.toString();
    if (qstrcmp(key, "resultText") == 0)
        text = CUpdateHistory::ShownResultText(entry);
    return text.isEmpty() ? QStringLiteral("-") : CCliOutput::EscapeModuleText(text);
}

} // namespace

int CCliHistory::Run()
{
    if (!mOptions.args.isEmpty())
        return mOutput.Fail(eExitUsage, QStringLiteral("history takes no arguments"));
    const CUpdateHistory history;
    const QList<QJsonObject> entries = history.Read(mOptions.serial);
    QJsonArray array;
    // The ten headings must keep the order of the ten keys in the loop below.
    QStringList lines{QStringLiteral("TIME\tSERIAL\tTYPE\tBEFORE\tAFTER\tRESULT\tTEXT\tIMAGE\tSHA-256\tDURATION MS")};
    for (const QJsonObject& entry : entries) {
        array.append(entry);
        QStringList cells;
        for (const char* key : {"time", "serial", "type", "firmwareBefore", "firmwareAfter", "result", "resultText",
                                "imageFile", "imageSha256", "durationMs"})
            cells.append(Cell(entry, key));
        lines.append(cells.join(u'\t'));
    }
    // An empty history still gives the heading line, an empty array and eExitOk.
    mOutput.Document(QJsonObject{{"ok", true}, {"file", history.Path()}, {"entries", array}});
    mOutput.Text(lines.join(u'\n'));
    return eExitOk;
}
