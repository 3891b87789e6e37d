#pragma once

#include "qlix.h"

#include <QJsonObject>
#include <QStringList>

#include <memory>

class CCmdEngine;

// Reads the connected module's state into the device model that fits its type (a CQlixIP for
// the two-LAN types, a CQlix otherwise), and describes the module for `info`.
class CModuleReader
{
public:
    explicit CModuleReader(CCmdEngine* engine) : mEngine(engine) {}

    QString TypeName() const;

    // A model filled from the module as the window's refresh reads it; a value whose read fails
    // keeps the model's default and is named in unread.
    std::unique_ptr<CQlix> ReadModel(QStringList& unread);

    // Everything `info` shows, with the field names documented in the README. A value that could
    // not be read is null, and "unread" names it ("ok" is false then).
    QJsonObject Describe(const QString& portPath, int portIndex);
    // The same as text lines.
    static QString DescribeText(const QJsonObject& info);

private:
    static QJsonObject Lan(const char* name, int mode, const QString& address, const QString& mask,
                           const QString& gateway, const QString& mac, bool link);

    CCmdEngine* mEngine;
};
