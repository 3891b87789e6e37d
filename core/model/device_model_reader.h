#pragma once

#include "cmd_engine.h"

#include <QString>
#include <QStringList>

#include <memory>

class CQlix;
class CQlixIP;

// Reads the connected module's identity and network values into its device model, in the order
// the window's periodic refresh asks for them. A value is stored only when its read succeeds and
// differs from the model's; a failed read leaves the model's value as it was.
class CDeviceModelReader
{
public:
    // What a read that timed out means for the reads after it.
    enum class OnTimeout {
        Stop,    // the module is silent: nothing more is asked of it by this reader
        Continue // every value is still asked for
    };

    CDeviceModelReader(CCmdEngine* engine, OnTimeout onTimeout) : CDeviceModelReader(engine, onTimeout, mOwnTimedOut) {}
    // timedOut: the caller's flag, shared by the readers of one refresh: set when a read times out
    // (a stopping reader asks nothing more once it is set).
    CDeviceModelReader(CCmdEngine* engine, OnTimeout onTimeout, bool& timedOut)
        : mEngine(engine), mOnTimeout(onTimeout), mTimedOut(timedOut)
    {
    }
    CDeviceModelReader(const CDeviceModelReader&) = delete;
    CDeviceModelReader& operator=(const CDeviceModelReader&) = delete;

    // System name, then the control LAN's address, subnet mask, gateway, MAC address, address mode
    // and link state, then the UPnP host and web authentication flags. True when the model changed.
    bool ReadControl(CQlix& model);
    // The media LAN's address, subnet mask, gateway, MAC address, address mode and link state.
    // True when the model changed.
    bool ReadMedia(CQlixIP& model);
    // A new model of the connected module's type (a CQlixIP for the two-LAN types, a CQlix
    // otherwise) filled as the refresh does: the media LAN first where there is one, then the rest.
    std::unique_ptr<CQlix> ReadModel();

    // Some read timed out (or had before, where the flag is the caller's).
    bool TimedOut() const { return mTimedOut; }
    // The fields this reader could not read (failed, late or not asked after a time-out), in the
    // order asked: "systemName", "upnp", "webAuth" and per LAN "control." or "media." followed by
    // "address", "mask", "gateway", "mac", "mode" or "link". Their model values are not the module's.
    const QStringList& Unread() const { return mUnread; }

private:
    // One interface's values in the model.
    struct Interface {
        QString& address;
        QString& mask;
        QString& gateway;
        QString& mac;
        int& mode;
        bool& linkUp;
    };

    bool ReadInterface(CCmdEngine::eNetIf_t netIf, const Interface& values);
    // Reads one value with an engine accessor into value when the read succeeds and the value
    // differs; true when it did. A read that fails names field in Unread().
    template <typename T, typename Read> bool ReadValue(const QString& field, Read read, T& value);

    bool mOwnTimedOut = false;
    CCmdEngine* mEngine;
    OnTimeout mOnTimeout;
    bool& mTimedOut;
    QStringList mUnread;
};
