/*
 * Keeps a small list of serial numbers, state bits and times in a JSON file. Record and Remove
 * both go through Modify, which takes the mutex, then the lock file, and reads, changes and
 * replaces the file while holding both. Find goes through All, which takes the mutex alone. Parse
 * and Serialize convert between bytes and entries and touch no file.
 */
#include "pending_resets.h"

#include "log_categories.h"
#include "update_history.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>

#include <mutex>

namespace {

constexpr int kLockWaitMs = 3000;
constexpr int kMaxEntries = 1000;
constexpr unsigned kStateMask = 0x1FF; // update states 0 to 8

// Threads of one program take turns; programs take turns through the lock file.
std::mutex gFileMutex;

// A bad serial number or state value rejects the entry, but a missing or unreadable time does not:
// it leaves an invalid QDateTime.
std::optional<CPendingResets::Entry> EntryFrom(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue serial = object.value("serial");
    const QJsonValue states = object.value("states");
    if (!serial.isString() || !states.isDouble())
        return std::nullopt;
    CPendingResets::Entry entry;
    entry.serial = serial.toString();
    const double bits = states.toDouble();
    // JSON numbers arrive as doubles. The range is tested first because converting a double that
    // does not fit in unsigned is undefined; the comparison then rejects fractions. So 3 passes,
    // while 0, 2.5 and 512 fail.
    if (entry.serial.isEmpty() || entry.serial.size() > CPendingResets::kMaxSerialLength || bits < 1 ||
        bits > kStateMask || bits != double(unsigned(bits)))
        return std::nullopt;
    entry.states = unsigned(bits);
    entry.time = QDateTime::fromString(object.value("time").toString(), Qt::ISODateWithMs);
    return entry;
}

} // namespace

QString CPendingResets::DefaultPath()
{
    return QFileInfo(CUpdateHistory::DefaultPath()).absolutePath() + QStringLiteral("/pending-resets.json");
}

QList<CPendingResets::Entry> CPendingResets::Parse(const QByteArray& bytes)
{
    QList<Entry> entries;
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    // Bytes that are not valid JSON give an empty object here, and so an empty list.
    const QJsonArray list = document.object().value("pending").toArray();
    for (const QJsonValue& value : list) {
        // The limit counts entries kept, so malformed and repeated ones use none of it.
        if (entries.size() >= kMaxEntries)
            break;
        const std::optional<Entry> entry = EntryFrom(value);
        // The first entry of a serial number wins.
        const bool known = entry && std::any_of(entries.cbegin(), entries.cend(),
                                                [&](const Entry& e) { return e.serial == entry->serial; });
        if (entry && !known)
            entries.append(*entry);
    }
    return entries;
}

QByteArray CPendingResets::Serialize(const QList<Entry>& entries)
{
    QJsonArray list;
    for (const Entry& entry : entries)
        list.append(QJsonObject{{"serial", entry.serial},
                                {"states", double(entry.states)},
                                {"time", entry.time.toUTC().toString(Qt::ISODateWithMs)}});
    return QJsonDocument(QJsonObject{{"pending", list}}).toJson(QJsonDocument::Indented);
}

// The caller must hold gFileMutex. It is not taken here because Modify already has it, and
// std::mutex cannot be locked twice by one thread.
QList<CPendingResets::Entry> CPendingResets::ReadUnlocked() const
{
    QFile file(mPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return Parse(file.read(1024 * 1024));
}

bool CPendingResets::Modify(const std::function<void(QList<Entry>&)>& change) const
{
    std::lock_guard guard(gFileMutex);
    // The folder must exist before the lock file can be created in it.
    if (!CUpdateHistory::MakePrivateFolder(QFileInfo(mPath).absolutePath()))
        return false;
    QLockFile lock(mPath + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs)) {
        qCWarning(lcUpdate).noquote() << QStringLiteral("Could not lock %1").arg(mPath);
        return false;
    }
    // Read only once the lock is held, so that changes another program has just written are kept.
    QList<Entry> entries = ReadUnlocked();
    change(entries);
    QSaveFile file(mPath);
    // The old file stays untouched until commit() succeeds, so a failure at any of these steps
    // loses nothing.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(Serialize(entries)) < 0 || !file.commit()) {
        qCWarning(lcUpdate).noquote() << QStringLiteral("Could not write %1: %2").arg(mPath, file.errorString());
        return false;
    }
    return true;
}

bool CPendingResets::Record(const Entry& entry) const
{
    if (entry.serial.isEmpty() || entry.serial.size() > kMaxSerialLength)
        return false;
    return Modify([&](QList<Entry>& entries) {
        // The new entry's states replace the old ones, they are not merged with them, and the
        // entry moves to the end.
        entries.removeIf([&](const Entry& e) { return e.serial == entry.serial; });
        entries.append(entry);
    });
}

bool CPendingResets::Remove(const QString& serial) const
{
    // Find has released the mutex before Modify takes it. When there is nothing to remove, no lock
    // file is needed and nothing is written.
    if (!Find(serial))
        return true;
    return Modify([&](QList<Entry>& entries) { entries.removeIf([&](const Entry& e) { return e.serial == serial; }); });
}

std::optional<CPendingResets::Entry> CPendingResets::Find(const QString& serial) const
{
    for (const Entry& entry : All()) {
        if (entry.serial == serial)
            return entry;
    }
    return std::nullopt;
}

QList<CPendingResets::Entry> CPendingResets::All() const
{
    std::lock_guard guard(gFileMutex);
    // A reader sees either the old or the new file: the writer replaces it in one step.
    return ReadUnlocked();
}
