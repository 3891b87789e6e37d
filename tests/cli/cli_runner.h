#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// Runs qlixctl as a process (path from QLIXCTL_PATH in the environment or the build) with the
// current environment, so that it sees the simulator's port directory.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;

    // The single JSON document on standard output (empty object when it is not one).
    QJsonObject Document() const;
    // Standard output as JSON lines (update --json).
    QList<QJsonObject> Lines() const;
};

// The qlixctl program RunCli starts.
QString CliPath();

CliRun RunCli(const QStringList& arguments, int timeoutMs = 120000, const QByteArray& input = QByteArray());
