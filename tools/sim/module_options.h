#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "kermit_receiver.h"

// Identity, behaviour and faults of one simulated module, parsed from a SPEC text of
// comma-separated key=value pairs (a comma inside a value is written "\,"). See README.md.
struct ModuleSpec {
    std::string type = "ZORLINK";
    std::string name; // system name; empty: the display name of the type
    std::string serial = "10000001";
    std::string port; // name of the port's link; empty: the serial number
    std::string firmware = "2.1.0";
    std::string safeboot = "1.0.0";
    std::string bootloader = "1.0.0";
    unsigned protocol = 2;
    bool safebootMode = false;
    bool linkUp = true;
    bool mediaLinkUp = true;
    bool serialAlternate = false; // 0x2000002 reads "0"; the serial number is at 0x50010000
    int dhcpDelayMs = 3000;
    bool dhcpOffer = true;
    int verifyMs = 1500;
    int commitMs = 2000;
    int rebootMs = 8000; // time away after a reboot request

    // The name the module's port is published under (DIR/<name>) and control commands use.
    std::string PortName() const { return port.empty() ? serial : port; }

    // Faults
    bool silent = false;
    int answerDelayMs = 0;
    unsigned noiseBytes = 0;              // random bytes sent before every answer
    std::map<uint32_t, std::string> nack; // request type -> NACK reason
    std::map<uint32_t, uint32_t> status;  // parameter id -> module status 1 or 2
    std::map<uint32_t, int> lateAnswer;   // parameter id -> ms its answers are sent late
    bool varkBusy = false;
    bool noUploadLocation = false;
    std::string verify = "ok"; // ok, fail, stuck
    std::string commit = "ok"; // ok, fail, stuck0, stuck1
    bool noReturn = false;
    // Pulled out once at a phase of the next update: transfer, verification, commit or reboot
    // (the reboot's absence lasts unplugForMs instead of rebootMs); empty: never.
    std::string unplugAt;
    int unplugForMs = -1; // back after this many ms; -1: only by the plug command
    // Stops answering once at a phase of the next update (verification or commit), as if silent=1
    // had been set right after the answer that starts the phase; empty: never.
    std::string muteAt;
    KermitReceiverOptions kermit;

    bool TwoLans() const { return type == "DRAVENIK" || type == "DRAVENIK-SDI"; }
};

// Parses a SPEC into spec (starting from its current values, so faults can be added later).
// Returns false and sets error for an unknown key or a bad value.
bool ParseModuleSpec(const std::string& text, ModuleSpec* spec, std::string* error);

// Text shown for a module type name (Zor-Link, VARK, ZARN-HDMI, ZARN-SDI, or the name itself).
std::string ModuleTypeDisplayName(const std::string& type);
