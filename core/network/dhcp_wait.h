#pragma once

#include "cmd_engine.h"

#include <QString>

#include <atomic>
#include <chrono>

// Switches one module interface to DHCP and waits for the module to be offered an address, then
// has the module take the offer by raising the interface's apply counter.
class CDhcpWait
{
public:
    static constexpr int kPollCount = 60;
    static constexpr std::chrono::milliseconds kPollInterval{500};

    CDhcpWait(CCmdEngine* engine, CCmdEngine::eNetIf_t netIf);

    // Writes the DHCP mode and polls the offered address up to kPollCount
    // times, kPollInterval apart. True when a valid IPv4 address was offered; the address is then
    // in GetOfferedAddress(). Ends early (false) when the engine loses its connection or a stop is
    // requested, and at once when the module refuses the mode (ModeResult() then says why).
    bool WaitForOffer();

    // The same wait in steps, for a caller that waits kPollInterval between them itself.
    // Writes the DHCP mode; false when the module refuses it (ModeResult() says why).
    bool SetDhcpMode();
    enum class Poll {
        Offered, // a valid IPv4 address was offered: GetOfferedAddress()
        Waiting, // nothing valid yet
        Ended    // a stop was requested or the engine lost its connection
    };
    Poll PollOnce();
    // Reads the interface's apply counter and writes it back plus 1. 0 or the failing result.
    int ApplyOffer();

    void RequestStop() { mStopRequested.store(true); }
    QString GetOfferedAddress() const { return mOffered; }
    // The result of the mode write: 0, or the module's refusal.
    int ModeResult() const { return mModeResult; }

private:
    CCmdEngine* mEngine;
    CCmdEngine::eNetIf_t mNetIf;
    QString mOffered; // the last value read successfully
    int mModeResult = 0;
    std::atomic<bool> mStopRequested{false};
};
