#pragma once

#include <QString>
#include <QStringList>

// The parsed command line of qlixctl:
//   qlixctl [--json] [--port PATH|INDEX] [--serial SERIAL] [--settle] [--verbose] COMMAND [ARGS]
// Options may stand anywhere; the first other word is the command, the remaining words its
// arguments. Parse() checks only the form; each command checks its own arguments.
class CCliOptions
{
public:
    // False with ErrorText() set when the command line is malformed.
    bool Parse(const QStringList& arguments);
    QString ErrorText() const { return mError; }

    // Error text when an option is given that the command does not take; empty when all fit.
    QString CheckFlagsAllowed(const QStringList& allowed) const;

    bool json = false;
    bool help = false;
    bool settle = false;
    bool verbose = false;
    bool yes = false;
    bool all = false;
    bool media = false;
    bool dryRun = false;
    bool force = false;
    QString port;
    QString serial;
    QString command;
    QStringList args;

private:
    bool TakeValue(const QStringList& arguments, int& i, QString& value);

    QStringList mFlagsGiven;
    QString mError;
};
