/*
 * Runs the command-line program to its end for a test, feeding it prepared input and collecting
 * both output streams, which the result object then parses as JSON on demand.
 */
#include "cli_runner.h"

#include <QJsonDocument>
#include <QProcess>

#include <cstdlib>

QString CliPath()
{
    // The environment wins over the path compiled in; a bare name is the last resort.
    if (const char* path = std::getenv("QLIXCTL_PATH"))
        return QString::fromLocal8Bit(path);
#ifdef QLIXCTL_PATH
    return QStringLiteral(QLIXCTL_PATH);
#else
    return QStringLiteral("qlixctl");
#endif
}

QJsonObject CliRun::Document() const
{
    return QJsonDocument::fromJson(out.toUtf8()).object();
}

QList<QJsonObject> CliRun::Lines() const
{
    QList<QJsonObject> lines;
    // A line that is not a JSON object still adds an empty object, so indexes match the non-empty
    // lines.
    for (const QString& line : out.split('\n', Qt::SkipEmptyParts))
        lines.append(QJsonDocument::fromJson(line.toUtf8()).object());
    return lines;
}

CliRun RunCli(const QStringList& arguments, int timeoutMs, const QByteArray& input)
{
    QProcess process;
    process.start(CliPath(), arguments);
    CliRun run;
    if (!process.waitForStarted(10000))
        return run;
    if (!input.isEmpty())
        process.write(input);
    // Ends the child's standard input, so a question beyond the given answers reads end of file
    // instead of waiting until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
    }
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    // A killed or crashed program keeps exitCode at -1, as does one that never started, but its
    // output so far is returned.
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    return run;
}
