/*
 * Turns the text of a module option list, such as "type=ZORLINK,link=0", into the fields of a
 * ModuleSpec. ParseModuleSpec splits the text into items, looks each key up in the table from
 * Setters and lets the function found there convert, check and store the value. A setter returns
 * false for a value it refuses, which ends the parse with a message. The options starting with "k"
 * mostly fill the KermitReceiverOptions inside the spec, including its deliberate misbehaviour.
 */
#include "module_options.h"

#include "number_text.h"
#include "sim_framing.h"

#include <functional>
#include <vector>

namespace {

// Splits at commas, with a backslash before a comma making it part of the text: "name=A\,B,link=0"
// gives "name=A,B" and "link=0". Other backslashes stay as they are.
std::vector<std::string> SplitSpec(const std::string& text)
{
    // Starts with one empty item, so back() is valid from the first character on and an empty text
    // gives one empty item.
    std::vector<std::string> items(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == ',') {
            items.back() += ',';
            ++i;
        } else if (text[i] == ',') {
            items.emplace_back();
        } else {
            items.back() += text[i];
        }
    }
    return items;
}

bool ToNumber(const std::string& text, long long* value)
{
    return ParseWholeNumber(text, value);
}

// Accepts these lower-case words only. On other text it returns false and leaves the value
// untouched, so a misspelt switch is reported and not read as off.
bool ToBool(const std::string& text, bool* value)
{
    if (text == "1" || text == "on" || text == "yes" || text == "true") {
        *value = true;
        return true;
    }
    if (text == "0" || text == "off" || text == "no" || text == "false") {
        *value = false;
        return true;
    }
    return false;
}

// Stores the number in a field of whatever type the option has. Negative numbers are refused, and
// then the field keeps its old value.
template <typename T> bool SetNumber(const std::string& text, T* out)
{
    long long v = 0;
    if (!ToNumber(text, &v) || v < 0)
        return false;
    *out = T(v);
    return true;
}

// "TYPE:REASON" for nack, "ID:STATUS" for status.
bool ParsePair(const std::string& text, std::string* left, std::string* right)
{
    // Splits at the first colon, so "a:b:c" gives "a" and "b:c". Either half may be empty; the
    // callers check what they need.
    size_t colon = text.find(':');
    if (colon == std::string::npos)
        return false;
    *left = text.substr(0, colon);
    *right = text.substr(colon + 1);
    return true;
}

bool ParseKermitCancel(const std::string& value, KermitReceiverOptions* k)
{
    std::string with, at;
    if (!ParsePair(value, &with, &at) || (with != "X" && with != "Z"))
        return false;
    k->cancelWith = with[0];
    // The count is 1-based like the receiver's packet counter, so 0 would match no packet and is
    // refused. "X:3" cancels in the answer to the third data packet.
    return SetNumber(at, &k->cancelAt) && k->cancelAt > 0;
}

using Setter = std::function<bool(ModuleSpec&, const std::string&)>;

// The table of option names. Many setters store the value before checking it, so after a refusal
// the spec can hold the bad value.
const std::map<std::string, Setter>& Setters()
{
    // Built on the first call and shared by later ones. The setters capture nothing and work on
    // the spec passed in, so one table serves all modules.
    static const std::map<std::string, Setter> setters = {
        {"type", [](ModuleSpec& s, const std::string& v) { s.type = v; return !v.empty(); }},
        {"name", [](ModuleSpec& s, const std::string& v) { s.name = v; return true; }},
        {"serial", [](ModuleSpec& s, const std::string& v) {
             s.serial = v;
             // Refusing slashes and a leading dot leaves a single path component that cannot be
             // "." or "..".
             return !v.empty() && v.find('/') == std::string::npos && v[0] != '.';
         }},
        {"port", [](ModuleSpec& s, const std::string& v) {
             s.port = v;
             return !v.empty() && v.find('/') == std::string::npos && v[0] != '.';
         }},
        {"fw", [](ModuleSpec& s, const std::string& v) { s.firmware = v; return true; }},
        {"safeboot", [](ModuleSpec& s, const std::string& v) { s.safeboot = v; return true; }},
        {"bootloader", [](ModuleSpec& s, const std::string& v) { s.bootloader = v; return true; }},
        {"proto", [](ModuleSpec& s, const std::string& v) { return SetNumber(v, &s.protocol); }},
        {"safebootmode", [](ModuleSpec& s, const std::string& v) { return ToBool(v, &s.safebootMode); }},
        {"link", [](ModuleSpec& s, const std::string& v) { return ToBool(v, &s.linkUp); }},
        {"medialink", [](ModuleSpec& s, const std::string& v) { return ToBool(v, &s.mediaLinkUp); }},
        {"serialalt", [](ModuleSpec& s, const std::string& v) { return ToBool(v, &s.serialAlternate); }},
        {"dhcpdelay", [](ModuleSpec& s, const std::string& v) { return SetNumber(v, &s.dhcpDelayMs); }},
        {"dhcp", [](ModuleSpec& s, const std::string& v) { return ToBool(v, &s.dhcpOffer); }},
        {"verifyms", [](ModuleSpec& s, const std::string& v) { return SetNumber(v, &s.verifyMs); }},
        {"commitms", [](ModuleSpec& s, const std::string& v) { return SetNumber(v, &s.commitMs); }},
        {"rebootms", [](ModuleSpec& s, const std::string& v) { return SetNumber(v, &s.rebootMs); }},
        {"silent", [](ModuleSpec& s, const std::string& v) { return ToBool(v, &s.silent); }},
        {"delay", [](ModuleSpec& s, const std::string& v) { return SetNumber(v, &s.answerDelayMs); }},
        {"noise", [](ModuleSpec& s, const std::string& v) { return SetNumber(v, &s.noiseBytes); }},
        {"nack", [](ModuleSpec& s, const std::string& v) {
             std::string type, reason;
             // Packet types have four characters and reasons eight; only the lengths are checked
             // here. Repeating the option for the same type replaces its reason.
             if (!ParsePair(v, &type, &reason) || type.size() != 4 || reason.size() != 8)
                 return false;
             s.nack[SimPktType(type.c_str())] = reason;
             return true;
         }},
        {"status", [](ModuleSpec& s, const std::string& v) {
             std::string id, status;
             long long idValue = 0, statusValue = 0;
             if (!ParsePair(v, &id, &status) || !ToNumber(id, &idValue) || !ToNumber(status, &statusValue))
                 return false;
             // Status 0 removes the entry, so "status=5:0" undoes an earlier "status=5:2".
             if (statusValue == 0)
                 s.status.erase(uint32_t(idValue));
             else
                 s.status[uint32_t(idValue)] = uint32_t(statusValue);
             return true;
         }},
        {"busy", [](ModuleSpec& s, const std::string& v) { return ToBool(v, &s.varkBusy); }},
        {"noloc", [](ModuleSpec& s, const std::string& v) { return ToBool(v, &s.noUploadLocation); }},
        {"verify", [](ModuleSpec& s, const std::string& v) {
             s.verify = v;
             return v == "ok" || v == "fail" || v == "stuck";
         }},
        {"commit", [](ModuleSpec& s, const std::string& v) {
             s.commit = v;
             return v == "ok" || v == "fail" || v == "stuck0" || v == "stuck1" || v == "huge";
         }},
        {"noreturn", [](ModuleSpec& s, const std::string& v) { return ToBool(v, &s.noReturn); }},
        {"unplug", [](ModuleSpec& s, const std::string& v) {
             std::string phase = v, ms;
             // Reset first, so a duration from an earlier unplug option does not survive one
             // without a duration. "commit:3000" sets the phase commit and 3000 ms; "commit" alone
             // leaves -1.
             s.unplugForMs = -1;
             if (v.find(':') != std::string::npos && (!ParsePair(v, &phase, &ms) || !SetNumber(ms, &s.unplugForMs)))
                 return false;
             // "0" is stored as an empty phase, which clears the option.
             s.unplugAt = phase == "0" ? std::string() : phase;
             return phase == "0" || phase == "transfer" || phase == "verification" || phase == "commit" ||
                    phase == "reboot";
         }},
        {"mute", [](ModuleSpec& s, const std::string& v) {
             s.muteAt = v == "0" ? std::string() : v;
             return v == "0" || v == "verification" || v == "commit";
         }},
        {"kcancel", [](ModuleSpec& s, const std::string& v) { return ParseKermitCancel(v, &s.kermit); }},
        {"knak", [](ModuleSpec& s, const std::string& v) { return SetNumber(v, &s.kermit.nakEvery); }},
        {"kcorrupt", [](ModuleSpec& s, const std::string& v) { return SetNumber(v, &s.kermit.corruptEvery); }},
        {"kerror", [](ModuleSpec& s, const std::string& v) { return SetNumber(v, &s.kermit.errorAt); }},
        {"kstall", [](ModuleSpec& s, const std::string& v) { return SetNumber(v, &s.kermit.stallAt); }},
        {"kdamage", [](ModuleSpec& s, const std::string& v) { return ToBool(v, &s.kermit.damageAll); }},
        {"late", [](ModuleSpec& s, const std::string& v) {
             std::string id, ms;
             long long idValue = 0, msValue = 0;
             if (!ParsePair(v, &id, &ms) || !ToNumber(id, &idValue) || !ToNumber(ms, &msValue) || msValue < 0)
                 return false;
             // As with status, 0 removes the entry for this id.
             if (msValue == 0)
                 s.lateAnswer.erase(uint32_t(idValue));
             else
                 s.lateAnswer[uint32_t(idValue)] = int(msValue);
             return true;
         }},
        {"klong", [](ModuleSpec& s, const std::string& v) { return ToBool(v, &s.kermit.longPackets); }},
        {"kattr", [](ModuleSpec& s, const std::string& v) { return ToBool(v, &s.kermit.attributes); }},
        {"kmaxl", [](ModuleSpec& s, const std::string& v) {
             // 94 is the largest value that fits one printable length character; 94 + 32 is '~'.
             return SetNumber(v, &s.kermit.maxl) && s.kermit.maxl >= 10 && s.kermit.maxl <= 94;
         }},
        {"kmaxlx", [](ModuleSpec& s, const std::string& v) {
             // Two base 95 digits of at most 94 reach 94 * 95 + 94 = 9024.
             return SetNumber(v, &s.kermit.maxlx) && s.kermit.maxlx <= 9024;
         }},
        {"kwindow", [](ModuleSpec& s, const std::string& v) {
             // The window is sent as one character as well, hence the same upper limit of 94.
             return SetNumber(v, &s.kermit.window) && s.kermit.window >= 1 && s.kermit.window <= 94;
         }},
        {"kbct", [](ModuleSpec& s, const std::string& v) {
             return SetNumber(v, &s.kermit.blockCheck) && s.kermit.blockCheck >= 1 && s.kermit.blockCheck <= 3;
         }},
        {"krepeat", [](ModuleSpec& s, const std::string& v) {
             bool on = true;
             if (!ToBool(v, &on))
                 return false;
             // A space is not a valid prefix character, so the receiver's negotiation leaves
             // repeat prefixing off.
             s.kermit.repeatPrefix = on ? '~' : ' ';
             return true;
         }},
        {"k8bit", [](ModuleSpec& s, const std::string& v) {
             bool on = false;
             if (!ToBool(v, &on))
                 return false;
             // '&' asks for 8th-bit prefixing, so a sender that answers 'Y' gets it too. 'Y' only
             // agrees to a character the sender names.
             s.kermit.eightBitPrefix = on ? '&' : 'Y';
             return true;
         }},
        {"ktimeout", [](ModuleSpec& s, const std::string& v) { return SetNumber(v, &s.kermit.idleTimeoutMs); }},
    };
    return setters;
}

} // namespace

// Applies the items from left to right on top of what the spec already holds, so a later item
// overrides an earlier one. It stops at the first bad item; the ones before it stay applied, so a
// caller should drop the spec on failure.
bool ParseModuleSpec(const std::string& text, ModuleSpec* spec, std::string* error)
{
    for (const std::string& item : SplitSpec(text)) {
        // Allows an empty text, a trailing comma and doubled commas.
        if (item.empty())
            continue;
        // Only the first '=' separates, so a value may contain more of them.
        size_t eq = item.find('=');
        std::string key = item.substr(0, eq);
        // A key alone means 1: "silent" switches the option on, and "knak" refuses every data
        // packet once.
        std::string value = eq == std::string::npos ? "1" : item.substr(eq + 1);
        auto it = Setters().find(key);
        if (it == Setters().end()) {
            *error = "unknown module option '" + key + "'";
            return false;
        }
        if (!it->second(*spec, value)) {
            *error = "bad value '" + value + "' for module option '" + key + "'";
            return false;
        }
    }
    return true;
}

// An unknown type comes back unchanged, so the result is empty only for an empty type. The
// comparison is exact, including case.
std::string ModuleTypeDisplayName(const std::string& type)
{
    if (type == "ZORLINK")
        return "Zor-Link";
    if (type == "DRAVENIK")
        return "ZARN-HDMI";
    if (type == "DRAVENIK-SDI")
        return "ZARN-SDI";
    return type;
}
