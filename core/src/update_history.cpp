/*
 * Keeps the update log as a text file with one JSON object per line, and computes the image hash
 * for its entries. Append() adds a line under a mutex shared by all objects of the process; Read()
 * goes through the file line by line and filters by serial number.
 */
#include "update_history.h"

#include "log_categories.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <mutex>

namespace {

// Updates of several modules in one process finish at the same time: one line at a time.
std::mutex gAppendMutex;

} // namespace

QJsonObject CUpdateHistory::Entry::ToJson() const
{
    // UTC in a fixed format lets the times of different zones be compared as text.
    return QJsonObject{{"time", time.toUTC().toString(Qt::ISODateWithMs)},
                       {"serial", serial},
                       {"type", type},
                       {"firmwareBefore", firmwareBefore},
                       {"firmwareAfter", firmwareAfter},
                       {"imageFile", imageFile},
                       {"imageSha256", imageSha256},
                       {"result", result},
                       {"resultText", resultText},
                       {"durationMs", durationMs}};
}

QString CUpdateHistory::DefaultPath()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative path counts as unset, as the file would otherwise depend on the working
    // directory.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/qlix-setup/history.jsonl");
}

bool CUpdateHistory::Append(const Entry& entry) const
{
    // The compact form escapes line breaks inside texts, so an entry stays on one line as Read()
    // needs.
    const QByteArray line = QJsonDocument(entry.ToJson()).toJson(QJsonDocument::Compact) + '\n';
    std::lock_guard lock(gAppendMutex);
    // mkpath() also succeeds when the folder is already there.
    if (!QDir().mkpath(QFileInfo(mPath).absolutePath())) {
        qCWarning(lcUpdate).noquote()
            << QStringLiteral("Could not create the folder of the update history %1").arg(mPath);
        return false;
    }
    QFile file(mPath);
    // Append mode: each line goes to the end in one write, whoever else appends.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        qCWarning(lcUpdate).noquote()
            << QStringLiteral("Could not open the update history %1: %2").arg(mPath, file.errorString());
        return false;
    }
    // write() may only fill the buffer; a full disk can show up first in flush().
    if (file.write(line) != line.size() || !file.flush()) {
        qCWarning(lcUpdate).noquote()
            << QStringLiteral("Could not write the update history %1: %2").arg(mPath, file.errorString());
        return false;
    }
    return true;
}

QList<QJsonObject> CUpdateHistory::Read(const QString& serial) const
{
    QList<QJsonObject> entries;
    QFile file(mPath);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    while (!file.atEnd()) {
        const QJsonDocument document = QJsonDocument::fromJson(file.readLine());
        // A damaged line, such as one cut off halfway, costs only itself.
        if (!document.isObject())
            continue;
        const QJsonObject entry = document.object();
        // An entry without a serial number reads as empty and appears only in the unfiltered list.
        if (serial.isEmpty() || entry.value("serial").toString() == serial)
            entries.append(entry);
    }
    return entries;
}

QString CUpdateHistory::FileSha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Reads the file in pieces, so a large image is not held in memory. A read error gives an
    // empty text, not the hash of a part.
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}
