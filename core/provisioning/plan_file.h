#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A provisioning plan: one entry per module, keyed by serial number, holding the settings the
// module is to have. Every setting is kept as text; an empty text leaves the setting as it is.
// Read from CSV with a header row, or from JSON (an array of objects with the same keys); the
// checks that need no module (form of every cell, unknown columns, a serial number or a static
// address planned twice) are made while reading.
class CPlanFile
{
public:
    // One LAN's planned address settings.
    struct Lan {
        QString mode; // "", "static" or "dhcp"
        QString address;
        QString mask;
        QString gateway;

        bool IsEmpty() const { return mode.isEmpty() && address.isEmpty() && mask.isEmpty() && gateway.isEmpty(); }
        // An address, mask or gateway given makes the LAN static even without a mode.
        bool SetsStatic() const { return mode == QLatin1String("static") || (!IsEmpty() && mode.isEmpty()); }
        bool SetsDhcp() const { return mode == QLatin1String("dhcp"); }
        bool operator==(const Lan&) const = default;
    };

    // One module's entry; line is the CSV line or the JSON entry's position (from 1).
    struct Module {
        int line = 0;
        QString serial;
        QString name; // sent exactly as written
        Lan control;
        Lan media;
        QString upnp;    // "", "on" or "off"
        QString webAuth; // "", "on" or "off"
    };

    // The longest new system name; a module may hold a longer one, which a plan may keep.
    static constexpr int kMaxNameLength = 63;
    // The largest plan file read (a rack's plan is a few KiB).
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;

    // The columns (and JSON keys), in the order export writes them.
    static const QStringList& Columns();

    // Reads FILE: JSON when its name ends in ".json", CSV otherwise. False with Errors() set when
    // the file cannot be read, is larger than kMaxFileBytes or any entry is malformed.
    bool Load(const QString& path);
    bool ParseCsv(const QByteArray& text);
    bool ParseJson(const QByteArray& text);

    const QList<Module>& Modules() const { return mModules; }
    const QStringList& Errors() const { return mErrors; }

    static QByteArray ToCsv(const QList<Module>& modules);
    static QByteArray ToJson(const QList<Module>& modules);
    // Writes the modules in the format the file name asks for; false with error set on failure.
    static bool Save(const QString& path, const QList<Module>& modules, QString& error);

private:
    bool Finish();
    void AddCell(Module& module, const QString& column, const QString& value);
    void CheckModule(const Module& module);
    void CheckLan(const Module& module, const char* prefix, const Lan& lan);
    void CheckAddress(const Module& module, const QString& column, const QString& value);
    void CheckPlanWide();
    void Error(int line, const QString& text);

    QList<Module> mModules;
    QStringList mErrors;
    QString mUnit = QStringLiteral("line"); // "line" (CSV) or "entry" (JSON)
};
