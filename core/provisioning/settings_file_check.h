#pragma once

#include "cmd_engine.h"

#include <QList>
#include <QString>
#include <QStringList>

// The checks a settings file passes before anything of it is sent to a module: it is a settings
// file, it holds a group for the module's type, every key of that group is one the type knows,
// and every value passes the checks of the network settings (addresses with their leading zeros
// dropped, as the network tabs do). The values to write come out in the order they are written:
// the media LAN first where there is one, then the control LAN, then the UPnP switch.
class CSettingsFileCheck
{
public:
    // What the file is.
    enum class Kind {
        Valid,
        NotSettingsFile, // unreadable, or no group of any module type
        OtherType,       // settings of other module types only
        BadContent       // unknown keys or bad values in the module's group
    };

    // One LAN as the file sets it (or, for keys it lacks, as the module has it now).
    struct Lan {
        CCmdEngine::eNetIf_t netIf = CCmdEngine::eNetIfControl;
        bool dhcp = false;
        QString address;
        QString mask;
        QString gateway;
    };

    // typeName: the module's type name (the file's group). current: the module's LANs now, media
    // first where there is one; their values stand in for keys the file lacks. unread: the current
    // values that could not be read ("control." or "media." followed by "mode", "address", "mask"
    // or "gateway"): a file that would fall back on one is refused.
    CSettingsFileCheck(const QString& typeName, const QList<Lan>& current, const QStringList& unread = {})
        : mTypeName(typeName), mCurrent(current), mUnread(unread)
    {
    }

    // False with Errors() set unless the file at path is a valid settings file for the module.
    bool Check(const QString& path);

    Kind Outcome() const { return mKind; }
    // The file lacks a key whose module value could not be read.
    bool FallsBackOnUnread() const { return mFallsBackOnUnread; }
    // One text per fault, each naming the file and the key or value.
    const QStringList& Errors() const { return mErrors; }
    // After a passed check: the LANs to write, in order, with normalised addresses.
    const QList<Lan>& Lans() const { return mLans; }
    // After a passed check: whether the file sets the UPnP host, and to what.
    bool SetsUpnp() const { return mSetsUpnp; }
    bool Upnp() const { return mUpnp; }

private:
    struct LanKeys {
        const char* mode;
        const char* address;
        const char* mask;
        const char* gateway;
    };
    static LanKeys KeysOf(CCmdEngine::eNetIf_t netIf);
    static bool HoldsEncodedValues(const QString& path);
    bool CheckType(const QStringList& groups);
    void CheckKeys(const QStringList& keys);
    void CheckLan(const class QSettings& settings, const Lan& current);
    void CheckUpnp(const class QSettings& settings);
    void Fail(const QString& text);

    QString mTypeName;
    QList<Lan> mCurrent;
    QStringList mUnread;
    bool mFallsBackOnUnread = false;
    QString mPath;
    Kind mKind = Kind::Valid;
    QStringList mErrors;
    QList<Lan> mLans;
    bool mSetsUpnp = false;
    bool mUpnp = false;
};
