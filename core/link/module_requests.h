#pragma once

#include "cmd_engine.h"

#include <QList>
#include <QString>

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// The window's sequences of requests to the connected module, each run as one call on a given engine.
// Every call asks the module exactly what the window shows or changes, in the window's order, and
// answers with a plain value snapshot; a value the module did not give is absent, never a default.
// Runs on the thread that uses the engine; holds no state of its own between calls.
class CQlix;
class CQlixIP;

class CModuleRequests
{
public:
    // The identity read when a module has been connected; what the module did not give is empty
    // (an unprogrammed module may give an empty serial number: that one is read).
    struct Identity {
        std::optional<QString> serialNumber;
        QString systemName;
    };

    // How opening a port and greeting its module went.
    struct Connection {
        bool opened = false;
        int result = CCmdEngine::eConnectOk; // the engine's connect result when opened
    };

    // The name field of the page as the user sees it when its values are read.
    struct NameField {
        QString shown;
        bool edited = false;
    };

    // The values of a page refresh, in the order they are asked for.
    struct PageValues {
        std::optional<QString> firmwareVersion;
        std::optional<QString> systemName;
        // The field shows a name other than the module's and the user is not typing: it takes the
        // module's name, with the serial number read for it (absent when that read failed).
        bool showName = false;
        std::optional<QString> serialForName;
        std::optional<bool> webAuthEnabled;
        // Asked in manufacturing mode only; empty when not asked or not given.
        QString safebootVersion;
        QString bootloaderVersion;
        std::optional<QString> serialNumber;
    };

    // What setting the system name did.
    struct NameChange {
        enum class Outcome {
            Unchanged,    // nothing sent, nothing to show (a failed read)
            Restored,     // a blank field: nothing sent, the module's name comes back
            KeptLong,     // the module's own longer name, unedited: nothing sent
            TooLong,      // a new name longer than allowed: nothing sent
            NotConnected, // no module to send it to
            Set,          // sent and read back
            Failed        // sent and refused, or not read back
        };
        Outcome outcome = Outcome::Unchanged;
        QString name;                        // the module's name read back (Restored, KeptLong, Set)
        int setResult = 0;                   // the module's answer to the write (Set, Failed)
        std::optional<QString> serialNumber; // read for the module list where the name is shown
        bool ShowsName() const
        {
            return outcome == Outcome::Restored || outcome == Outcome::KeptLong || outcome == Outcome::Set;
        }
    };

    // The values of one part of a status poll, read into a model of their own. A field named in
    // unread was not given (failed, or late); its value in the model is not the module's.
    struct StatusValues {
        enum class Part { Media, Control };
        Part part = Part::Control;
        int moduleId = 0; // the module type the part was read for
        bool timedOut = false;
        std::shared_ptr<const CQlixIP> values;
        QStringList unread;
    };

    // What disabling web authentication did: 0, or the first refused step's result.
    struct AuthReset {
        int disableResult = 0;
        int passwordResult = 0;
    };

    // What taking a DHCP offer did.
    struct DhcpOffer {
        bool applied = false;
        std::optional<QString> address; // read back after the offer was taken
    };

    // One LAN of a settings file: its values, or the module's where the file has none.
    struct LanChange {
        CCmdEngine::eNetIf_t netIf = CCmdEngine::eNetIfControl;
        bool isStatic = true;
        QString address;
        QString mask;
        QString gateway;
    };

    // What applying a settings file did.
    struct SettingsApply {
        enum class Refused { None, Network, Upnp };
        Refused refused = Refused::None;
        QList<CCmdEngine::eNetIf_t> dhcp; // the confirmed DHCP LANs, in the order met, for the DHCP flow
    };
    // Asked before each LAN is written; may put its values in the form to send. False skips the LAN.
    using ConfirmLan = std::function<bool(LanChange&)>;
    // Told of each static LAN the module took.
    using LanApplied = std::function<void(const LanChange&)>;

    explicit CModuleRequests(CCmdEngine* engine) : mEngine(engine) {}

    // Opens the port at index and greets its module; a module that answers wrongly is closed again.
    Connection ConnectPort(int index) const;
    Identity ReadIdentity() const;
    // True when the module says it runs in safeboot mode.
    bool ReadSafebootMode() const;
    PageValues ReadPage(const NameField& field, bool manufacturing) const;

    // One status poll into the module's device model: the media LAN's values first where there is one
    // (twoLan), then the rest. Once a read times out nothing more is asked. changed runs after each
    // part that changed the model, before the next part is asked. True when the poll timed out.
    bool PollStatus(CQlix& model, CQlixIP* twoLan, const std::function<void()>& changed) const;

    // One part of PollStatus as one block of requests (nothing else asks the module between them),
    // into a model of their own, for a thread that does not own the shown model: the media LAN's
    // values, or the rest. A poll asks the media part first where the module has a media LAN, and
    // the rest only when the media part did not time out.
    StatusValues ReadStatus(StatusValues::Part part) const;

    // The name goes to the module exactly as typed; maxLength is the longest new name allowed.
    NameChange SetSystemName(const QString& typed, int maxLength) const;
    std::optional<bool> ReadWebAuthEnabled() const;
    AuthReset DisableAuthentication() const;
    int RevertToFactory() const;
    int SetUPnPHostEnabled(bool enabled) const;
    int ApplyStatic(CCmdEngine::eNetIf_t netIf, const QString& address, const QString& mask,
                    const QString& gateway) const;
    // Writes a settings file to the module: each confirmed static LAN in order, then the UPnP switch
    // where the file sets it; the confirmed DHCP LANs are left for the DHCP flow. Stops at the first
    // write the module refuses.
    SettingsApply ApplySettings(QList<LanChange> lans, std::optional<bool> upnp, const ConfirmLan& confirm,
                                const LanApplied& applied) const;
    // Has the module take its DHCP offer and reads the address it took, as one step.
    DhcpOffer ApplyDhcpOffer(CCmdEngine::eNetIf_t netIf) const;
    // The host of the interface's web page: its address, bracketed when IPv6; empty when the module
    // gives no plain address.
    QString WebPageHost(CCmdEngine::eNetIf_t netIf) const;
    static QString HostOf(const QString& address);

private:
    std::optional<QString> ReadText(int (CCmdEngine::*read)(QString&)) const;

    CCmdEngine* mEngine;
};
