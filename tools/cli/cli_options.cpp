/*
 * Sorts the words of the command line into switches, the two options with a value, the command and
 * its arguments, and stops with an error text at the first malformed option. The options are also
 * recorded as typed, because the command may come after them. CheckFlagsAllowed() therefore works
 * on that record once Parse() has succeeded and the command is known.
 */
#include "cli_options.h"

// Moves i onto the value, so that the loop in Parse() does not read it again as a word of its own.
bool CCliOptions::TakeValue(const QStringList& arguments, int& i, QString& value)
{
    const QString name = arguments[i];
    // An empty value is refused because an empty port or serial stands for "not given", here and
    // in the test for a repeated option.
    if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
        mError = QStringLiteral("option %1 needs a value").arg(name);
        return false;
    }
    if (!value.isEmpty()) {
        mError = QStringLiteral("option %1 given twice").arg(name);
        return false;
    }
    value = arguments[++i];
    return true;
}

bool CCliOptions::Parse(const QStringList& arguments)
{
    bool optionsEnded = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        // The size test sends a bare "--" into this branch, where it ends the options. In "save --
        // --x" the last word thus becomes the argument of save. Words with a single dash, apart
        // from -h, count as command or argument.
        if (optionsEnded || !word.startsWith(QLatin1String("--")) || word.size() == 2) {
            if (!optionsEnded && word == QLatin1String("--")) {
                optionsEnded = true;
                continue;
            }
            if (!optionsEnded && word == QLatin1String("-h")) {
                help = true;
                continue;
            }
            if (command.isEmpty())
                command = word;
            else
                args.append(word);
            continue;
        }
        bool* flag = nullptr;
        if (word == QLatin1String("--json"))
            flag = &json;
        else if (word == QLatin1String("--help"))
            flag = &help;
        else if (word == QLatin1String("--settle"))
            flag = &settle;
        else if (word == QLatin1String("--verbose"))
            flag = &verbose;
        else if (word == QLatin1String("--yes"))
            flag = &yes;
        else if (word == QLatin1String("--all"))
            flag = &all;
        else if (word == QLatin1String("--media"))
            flag = &media;
        else if (word == QLatin1String("--dry-run"))
            flag = &dryRun;
        else if (word == QLatin1String("--force"))
            flag = &force;
        if (flag) {
            *flag = true;
            mFlagsGiven.append(word);
            continue;
        }
        if (word == QLatin1String("--port") || word == QLatin1String("--serial")) {
            if (!TakeValue(arguments, i, word == QLatin1String("--port") ? port : serial))
                return false;
            mFlagsGiven.append(word);
            continue;
        }
        mError = QStringLiteral("unknown option %1").arg(word);
        return false;
    }
    // Tested after the loop, since the two options may come in either order.
    if (!port.isEmpty() && !serial.isEmpty()) {
        mError = QStringLiteral("give --port or --serial, not both");
        return false;
    }
    return true;
}

QString CCliOptions::CheckFlagsAllowed(const QStringList& allowed) const
{
    static const QStringList kGlobal = {"--json", "--help", "--verbose"};
    for (const QString& flag : mFlagsGiven) {
        if (!kGlobal.contains(flag) && !allowed.contains(flag))
            return QStringLiteral("%1 does not take %2").arg(command, flag);
    }
    return QString();
}
