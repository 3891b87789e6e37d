#include "update_history.h"

#include "log_categories.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLockFile>
#include <QSaveFile>

#include <algorithm>

#include <mutex>

namespace {

// Updates of several modules in one process finish at the same time: one line at a time.
std::mutex gAppendMutex;

constexpr int kLockWaitMs = 2000;
// Attempts to find an entry behind an unfinished one on the same line.
constexpr int kMaxRepairTries = 16;
// Where the window's translations of the result texts are.
constexpr const char* kResultContext = "MainWindow";

} // namespace

QJsonObject CUpdateHistory::Entry::ToJson() const
{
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
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/qlix-setup/history.jsonl");
}

bool CUpdateHistory::MakePrivateFolder(const QString& dir)
{
    if (!QDir().mkpath(dir))
        return false;
    const QFileInfo info(dir);
    if (!info.isDir())
        return false;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (info.permissions() & others)
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

bool CUpdateHistory::Append(const Entry& entry) const
{
    const QByteArray line = QJsonDocument(entry.ToJson()).toJson(QJsonDocument::Compact) + '\n';
    std::lock_guard lock(gAppendMutex);
    if (!MakePrivateFolder(QFileInfo(mPath).absolutePath())) {
        qCWarning(lcUpdate).noquote()
            << QStringLiteral("Could not create the folder of the update history %1").arg(mPath);
        return false;
    }
    // Other programs append too: the lock keeps a rotation from dropping their lines. An append
    // that cannot get it in time still goes ahead (each line is one write), only without rotating.
    QLockFile fileLock(mPath + QStringLiteral(".lock"));
    const bool locked = fileLock.tryLock(kLockWaitMs);
    if (!AppendLocked(line))
        return false;
    if (locked && QFileInfo(mPath).size() > kMaxBytes)
        RotateLocked();
    return true;
}

bool CUpdateHistory::AppendLocked(const QByteArray& line) const
{
    QFile file(mPath);
    // Append mode: each line goes to the end in one write, whoever else appends.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        qCWarning(lcUpdate).noquote()
            << QStringLiteral("Could not open the update history %1: %2").arg(mPath, file.errorString());
        return false;
    }
    // A writer that stopped mid-line left no line break: the entry must not continue that line.
    QByteArray bytes = line;
    const qint64 size = file.size();
    char last = '\n';
    if (size > 0 && (!file.seek(size - 1) || !file.getChar(&last)))
        last = '\0';
    if (last != '\n')
        bytes.prepend('\n');
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        qCWarning(lcUpdate).noquote()
            << QStringLiteral("Could not write the update history %1: %2").arg(mPath, file.errorString());
        return false;
    }
    return true;
}

void CUpdateHistory::RotateLocked() const
{
    QFile file(mPath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Keep whole lines from the end, about kKeptBytes of them.
    if (!file.seek(std::max<qint64>(0, file.size() - kKeptBytes)))
        return;
    QByteArray kept = file.readAll();
    if (file.size() > kKeptBytes) {
        const qsizetype firstBreak = kept.indexOf('\n');
        kept = firstBreak < 0 ? QByteArray() : kept.mid(firstBreak + 1);
    }
    file.close();
    QSaveFile rotated(mPath);
    if (!rotated.open(QIODevice::WriteOnly) ||
        !rotated.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || rotated.write(kept) < 0 ||
        !rotated.commit())
        qCWarning(lcUpdate).noquote()
            << QStringLiteral("Could not shorten the update history %1: %2").arg(mPath, rotated.errorString());
}

QJsonObject CUpdateHistory::ParseLine(const QByteArray& line)
{
    const QJsonDocument document = QJsonDocument::fromJson(line);
    if (document.isObject())
        return document.object();
    // An entry a crashed writer left unfinished may run into the next one on the same line (files
    // written before every entry began on a line of its own): the entry is the last part that
    // starts at a brace and parses.
    int tries = 0;
    for (qsizetype at = line.lastIndexOf('{'); at > 0 && tries < kMaxRepairTries; at = line.lastIndexOf('{', at - 1)) {
        ++tries;
        const QJsonDocument tail = QJsonDocument::fromJson(line.mid(at));
        if (tail.isObject())
            return tail.object();
    }
    return QJsonObject();
}

QString CUpdateHistory::ShownResultText(const QJsonObject& entry)
{
    const QByteArray english = entry.value("resultText").toString().toUtf8();
    return QCoreApplication::translate(kResultContext, english.constData());
}

QList<QJsonObject> CUpdateHistory::Read(const QString& serial) const
{
    return ReadChecked(serial).entries;
}

CUpdateHistory::ReadResult CUpdateHistory::ReadChecked(const QString& serial) const
{
    ReadResult result;
    QFile file(mPath);
    if (!file.exists())
        return result;
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    QList<QJsonObject>& entries = result.entries;
    // One buffer for every line (a new one of this size a line costs more than the parsing).
    // readLine(data, n) reads at most n - 1 bytes: one more than an entry may have marks a longer line.
    QByteArray buffer(kMaxLineBytes + 2, Qt::Uninitialized);
    while (!file.atEnd()) {
        const qint64 length = file.readLine(buffer.data(), buffer.size());
        if (length <= 0) {
            // Not at the end, yet nothing to read: a read error.
            result.error = file.errorString();
            break;
        }
        const QByteArray line = QByteArray::fromRawData(buffer.constData(), length);
        if (line.size() > kMaxLineBytes && !line.endsWith('\n')) {
            // Too long to be an entry: skip the rest of it.
            qint64 rest = length;
            while (rest > 0 && buffer.constData()[rest - 1] != '\n' && !file.atEnd())
                rest = file.readLine(buffer.data(), buffer.size());
            ++result.skippedLines;
            continue;
        }
        const QByteArray trimmed = line.trimmed();
        const QJsonObject entry = ParseLine(trimmed);
        if (entry.isEmpty()) {
            result.skippedLines += trimmed.isEmpty() ? 0 : 1;
            continue;
        }
        if (!serial.isEmpty() && entry.value("serial").toString() != serial)
            continue;
        if (entries.size() == kMaxEntries)
            entries.removeFirst();
        entries.append(entry);
    }
    return result;
}

QString CUpdateHistory::FileSha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}
