#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

// The log of firmware updates: one JSON line per update, appended to
// $XDG_STATE_HOME/qlix-setup/history.jsonl (~/.local/state/... when the variable is unset or not
// absolute). Writing never throws and never blocks on another writer for long; a failure is only
// reported, since an update never fails because of its log.
//
// The folder and the file are the user's alone (0700, 0600). Every entry starts on a line of its
// own, even after a last line a crashed writer left unfinished. The file is kept bounded: once it
// grows past kMaxBytes, the oldest entries are dropped until about kKeptBytes remain. The result is
// stored as its code and its English text, whatever the writer's language; ShownResultText() gives
// it in the reader's.
class CUpdateHistory
{
public:
    struct Entry {
        QDateTime time; // start of the update
        QString serial;
        QString type;
        QString firmwareBefore;
        QString firmwareAfter;
        QString imageFile; // file name without folders
        QString imageSha256;
        int result = 0;
        QString resultText; // English
        qint64 durationMs = 0;

        QJsonObject ToJson() const;
    };

    static constexpr qint64 kMaxBytes = 1024 * 1024;
    static constexpr qint64 kKeptBytes = 512 * 1024;
    // A longer line is no entry (an entry is well under 1 KiB).
    static constexpr qint64 kMaxLineBytes = 64 * 1024;

    static QString DefaultPath();
    // Creates the folder (and its parents) when missing and makes it the user's alone.
    static bool MakePrivateFolder(const QString& dir);

    explicit CUpdateHistory(const QString& path = DefaultPath()) : mPath(path) {}
    const QString& Path() const { return mPath; }

    // Appends one line; false (with a warning logged) when the file cannot be written.
    bool Append(const Entry& entry) const;
    // Every well-formed line, oldest first; with a serial number only that module's. Lines that
    // are not JSON objects are skipped, as are lines over kMaxLineBytes; an entry after an
    // unfinished one on the same line is still found. Read line by line, at most kMaxEntries
    // (the newest). A missing file is an empty history.
    QList<QJsonObject> Read(const QString& serial = QString()) const;
    static constexpr qsizetype kMaxEntries = 10000;

    // What Read() found, and what it had to leave: the lines skipped because they hold no entry,
    // and why the file could not be read (empty when it was read to its end or does not exist).
    struct ReadResult {
        QList<QJsonObject> entries;
        qsizetype skippedLines = 0;
        QString error;
    };
    ReadResult ReadChecked(const QString& serial = QString()) const;

    // Parses one line of the file: the entry, or an empty object when the line holds none.
    static QJsonObject ParseLine(const QByteArray& line);
    // An entry's result in the reader's language (its stored English text translated where a
    // translation is loaded).
    static QString ShownResultText(const QJsonObject& entry);

    // SHA-256 of the file's bytes in lower-case hex; empty when it cannot be read.
    static QString FileSha256(const QString& path);

private:
    bool AppendLocked(const QByteArray& line) const;
    void RotateLocked() const;

    QString mPath;
};
