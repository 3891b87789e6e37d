#pragma once

#include <QString>
#include <QStringList>

// The commands qlixctl knows, the options each takes, and their help texts.
class CCliHelp
{
public:
    static bool IsKnownCommand(const QString& command);
    static QString ToolHelp();
    static QString CommandHelp(const QString& command);
    // The options the command takes besides --json, --help and --verbose.
    static QStringList CommandFlags(const QString& command);
};
