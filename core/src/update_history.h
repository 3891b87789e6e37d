#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

// The log of firmware updates: one JSON line per update, appended to
// $XDG_STATE_HOME/qlix-setup/history.jsonl (~/.local/state/... when the variable is unset or not
// absolute). Writing never throws and never blocks on another writer for long; a failure is only
// reported, since an update never fails because of its log.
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
        QString resultText;
        qint64 durationMs = 0;

        QJsonObject ToJson() const;
    };

    static QString DefaultPath();

    explicit CUpdateHistory(const QString& path = DefaultPath()) : mPath(path) {}
    const QString& Path() const { return mPath; }

    // Appends one line; false (with a warning logged) when the file cannot be written.
    bool Append(const Entry& entry) const;
    // Every well-formed line, oldest first; with a serial number only that module's. Lines that
    // are not JSON objects are skipped. A missing file is an empty history.
    QList<QJsonObject> Read(const QString& serial = QString()) const;

    // SHA-256 of the file's bytes in lower-case hex; empty when it cannot be read.
    static QString FileSha256(const QString& path);

private:
    QString mPath;
};
