#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <algorithm>
#include <functional>
#include <optional>

// Modules whose update state and upload lock this host still has to put back because they went
// away during an update: one entry per serial number, kept in the user's state next to the update
// history ($XDG_STATE_HOME/qlix-setup/pending-resets.json), shared by every program of this host.
// Each change is a read-modify-write under a lock file and replaces the file in one step, so two
// programs never lose each other's entries. A file that cannot be read counts as empty.
class CPendingResets
{
public:
    struct Entry {
        QString serial;
        // Update states (bit n: value n) this host wrote, or tried to write, during the update: a
        // module showing one of them with its lock set still holds this host's update.
        unsigned states = 0;
        QDateTime time; // when the put-back was deferred
    };

    // The longest serial number kept; longer ones in the file are skipped.
    static constexpr qsizetype kMaxSerialLength = 64;

    static QString DefaultPath();

    explicit CPendingResets(const QString& path = DefaultPath()) : mPath(path) {}
    const QString& Path() const { return mPath; }

    // Adds the entry, or replaces the one of the same serial number. False when not written.
    bool Record(const Entry& entry) const;
    // Removes the entry of this serial number (nothing to remove is success).
    bool Remove(const QString& serial) const;
    std::optional<Entry> Find(const QString& serial) const;
    QList<Entry> All() const;

    // The file's content; entries that are not well formed are skipped, as is a second entry of a
    // serial number. Never fails.
    static QList<Entry> Parse(const QByteArray& bytes);
    static QByteArray Serialize(const QList<Entry>& entries);

private:
    bool Modify(const std::function<void(QList<Entry>&)>& change) const;
    QList<Entry> ReadUnlocked() const;

    QString mPath;
};
