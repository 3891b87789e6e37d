#include "request_sequence.h"

#include "sim_module.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <regex>

const char RequestSequence::kStatusPoll[] = "status poll";

namespace {

// The text or number of a field of one flat JSON object ("" when it has none). The simulator
// writes each field once and escapes only quotes, backslashes and control characters.
std::string Field(const std::string& line, const std::string& key)
{
    const std::string marker = "\"" + key + "\":";
    const size_t at = line.find(marker);
    if (at == std::string::npos)
        return {};
    size_t pos = at + marker.size();
    if (pos < line.size() && line[pos] != '"') {
        const size_t end = line.find_first_of(",}", pos);
        return line.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    }
    std::string value;
    for (++pos; pos < line.size() && line[pos] != '"'; ++pos) {
        if (line[pos] == '\\' && pos + 1 < line.size())
            ++pos;
        value += line[pos];
    }
    return value;
}

std::vector<uint8_t> FromHex(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size() && hex[i] != '.'; i += 2)
        bytes.push_back(uint8_t(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)));
    return bytes;
}

uint32_t Word(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
           uint32_t(bytes[at + 3]);
}

bool IsWrite(const std::string& type)
{
    return type == "PSID" || type == "PSST" || type == "PS32";
}

bool IsRead(const std::string& type)
{
    return type == "PGID" || type == "PGST" || type == "PG32";
}

// The program hands an image over from a temporary folder of its own, named anew each time.
std::string WithoutTemporaryName(std::string text)
{
    static const std::regex temporary("[^\"]*/YLO Qlix-Setup-[A-Za-z0-9]{6}/");
    return std::regex_replace(text, temporary, "<temporary folder>/");
}

// The value a write carries: a number, or a text in quotes (up to its terminating NUL).
std::string WrittenValue(const std::string& type, const std::vector<uint8_t>& payload, bool truncated)
{
    const std::vector<uint8_t> value(payload.begin() + 4, payload.end());
    if (type != "PSST" && value.size() == 4)
        return std::to_string(Word(value, 0));
    std::string text;
    for (uint8_t byte : value) {
        if (byte == 0)
            break;
        text += char(byte);
    }
    return "\"" + WithoutTemporaryName(text) + (truncated ? "\"..." : "\"");
}

std::string RequestText(const std::string& line)
{
    const std::string type = Field(line, "type");
    const std::string hex = Field(line, "payload");
    const std::vector<uint8_t> payload = FromHex(hex);
    if (payload.size() < 4)
        return type;
    const uint32_t id = Word(payload, 0);
    std::string text = type + " " + std::to_string(id);
    const std::string name = SimParamName(id);
    if (!name.empty())
        text += " " + name;
    if (IsWrite(type))
        text += " := " + WrittenValue(type, payload, hex.find("...") != std::string::npos);
    else if (payload.size() > 4)
        text += " + " + hex.substr(8);
    return text;
}

// The parameter id a formatted read asks for; 0 for any other line.
uint32_t ReadId(const std::string& line)
{
    const size_t space = line.find(' ');
    if (space == std::string::npos || !IsRead(line.substr(0, space)) || line.find("(no answer)") != std::string::npos)
        return 0;
    return uint32_t(std::strtoul(line.c_str() + space + 1, nullptr, 10));
}

// Whether lines [at, at + ids.size()) read exactly these parameters in this order.
bool ReadsInOrder(const std::vector<std::string>& lines, size_t at, const std::vector<uint32_t>& ids)
{
    if (at + ids.size() > lines.size())
        return false;
    for (size_t i = 0; i < ids.size(); ++i)
        if (ReadId(lines[at + i]) != ids[i])
            return false;
    return true;
}

// The page's periodic reads: the media LAN of a two-LAN module, then the control values.
const std::vector<uint32_t> kControlPoll = {264, 261, 262, 263, 265, 257, 270, 269, 0x32090000};
const std::vector<uint32_t> kMediaPoll = {47, 48, 46, 49, 42, 53};
std::vector<uint32_t> TwoLanPoll()
{
    std::vector<uint32_t> ids = kMediaPoll;
    ids.insert(ids.end(), kControlPoll.begin(), kControlPoll.end());
    return ids;
}
const std::vector<uint32_t> kTwoLanPoll = TwoLanPoll();

// The length of the status poll at lines[at], 0 when none starts there.
size_t PollAt(const std::vector<std::string>& lines, size_t at)
{
    if (ReadsInOrder(lines, at, kTwoLanPoll))
        return kTwoLanPoll.size();
    return ReadsInOrder(lines, at, kControlPoll) ? kControlPoll.size() : 0;
}

// The requests a counted wait repeats, each given by how its line starts: the upload location,
// the DHCP offer of either LAN, the verification state, the commit state with its progress, then
// alone (its first read), the update state, and the look for a module on every port (a returning
// module is looked for again and again).
// A "*" stands for any read.
const std::vector<std::vector<std::string>> kCountedLoops = {{"* 527 "},
                                                             {"* 266 "},
                                                             {"* 50 "},
                                                             {"* 520 "},
                                                             {"* 522 ", "* 523 "},
                                                             {"* 522 "},
                                                             {"* 518 "},
                                                             {"HWDY ", "PGID 264 ", "PGID 33554434 "},
                                                             {"PGID 33554434 ", "PGID 513 "}};

bool StartsLike(const std::string& line, const std::string& prefix)
{
    if (prefix.rfind("* ", 0) == 0)
        return line.size() > 4 && IsRead(line.substr(0, 4)) && line.compare(4, prefix.size() - 1, prefix, 1) == 0;
    return line.rfind(prefix, 0) == 0;
}

bool MatchesLoop(const std::vector<std::string>& lines, size_t at, const std::vector<std::string>& loop)
{
    if (at + loop.size() > lines.size())
        return false;
    for (size_t i = 0; i < loop.size(); ++i)
        if (!StartsLike(lines[at + i], loop[i]) || lines[at + i].find("(no answer)") != std::string::npos)
            return false;
    return true;
}

// The first counted wait that matches at lines[at], or nullptr.
const std::vector<std::string>* LoopAt(const std::vector<std::string>& lines, size_t at)
{
    for (const std::vector<std::string>& loop : kCountedLoops)
        if (MatchesLoop(lines, at, loop))
            return &loop;
    return nullptr;
}

// The DHCP wait runs on a thread of its own: its switch to DHCP mode lands among whatever the
// window reads at that moment. It is moved to just before the wait's first offer read.
void MoveDhcpSwitches(std::vector<std::string>& lines)
{
    const struct {
        const char* modeWrite;
        const char* offerRead;
    } lans[] = {{"PSID 257 mode := 1", "PGST 266 "}, {"PSID 42 mediamode := 1", "PGST 50 "}};
    for (const auto& lan : lans) {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i] != lan.modeWrite)
                continue;
            size_t offer = i + 1;
            while (offer < lines.size() && lines[offer].rfind(lan.offerRead, 0) != 0 && lines[offer] != lan.modeWrite)
                ++offer;
            if (offer == lines.size() || lines[offer] == lan.modeWrite)
                continue;
            const std::string write = lines[i];
            lines.erase(lines.begin() + long(i));
            lines.insert(lines.begin() + long(offer - 1), write);
            i = offer - 1;
        }
    }
}

// A module found by a scan may be connected once or twice (the scan after its return and the
// look for it race): a connection repeated at once, the same requests again, is left out.
void DropRepeatedConnections(std::vector<std::string>& lines)
{
    static const std::string scan = "n × HWDY ";
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind(scan, 0) != 0)
            continue;
        for (size_t length = 2; i + 2 * length <= lines.size(); ++length) {
            if (lines[i + length] != lines[i])
                continue;
            if (std::equal(lines.begin() + long(i), lines.begin() + long(i + length),
                           lines.begin() + long(i + length))) {
                lines.erase(lines.begin() + long(i + length), lines.begin() + long(i + 2 * length));
                break;
            }
        }
    }
}

} // namespace

RequestSequence::RequestSequence(const std::vector<std::string>& transcript, const std::string& port, size_t from,
                                 size_t to)
{
    const std::string serialField = "\"serial\":\"" + port + "\"";
    for (size_t i = from; i < transcript.size() && i < to; ++i)
        if (transcript[i].find(serialField) != std::string::npos)
            Add(transcript[i], i);
}

void RequestSequence::Add(const std::string& line, size_t index)
{
    const std::string event = Field(line, "event");
    if (event == "answer") {
        mAwaiting = std::string::npos;
        return;
    }
    std::string text;
    if (event == "request")
        text = RequestText(line);
    else if (event == "bad-request")
        text = "bad request " + Field(line, "type") + ": " + Field(line, "error");
    else if (event == "plug")
        text = "-- plugged";
    else if (event == "unplug")
        text = "-- unplugged (" + Field(line, "reason") + ")";
    else if (event == "reboot")
        text = "-- rebooting";
    else if (event == "factory-reset")
        text = "-- factory settings restored";
    else if (event == "file")
        text = "-- file received: " + WithoutTemporaryName(Field(line, "name")) + ", " + Field(line, "size") + " bytes";
    else
        return; // stored values, fault changes and Kermit packets carry nothing the program sent
    // What the module does on its own (a reset, a received file) comes before its answer.
    const bool ownAction = event == "factory-reset" || event == "file";
    if (!ownAction && mAwaiting != std::string::npos) {
        mLines[mAwaiting] += " (no answer)";
        mAwaiting = std::string::npos;
    }
    if (event == "request")
        mAwaiting = mLines.size();
    mLines.push_back(text);
    mAt.push_back(index);
}

std::vector<std::string> RequestSequence::Normalised() const
{
    std::vector<std::string> out;
    std::vector<std::string> in = mLines;
    MoveDhcpSwitches(in);
    for (size_t i = 0; i < in.size();) {
        if (const size_t poll = PollAt(in, i)) {
            if (out.empty() || out.back() != kStatusPoll)
                out.push_back(kStatusPoll);
            i += poll;
            continue;
        }
        // The first half of a two-LAN module's poll, whose second half was not asked for because
        // the window had begun a change when the first came in, belongs to the poll before it.
        if (!out.empty() && out.back() == kStatusPoll && ReadsInOrder(in, i, kMediaPoll)) {
            i += kMediaPoll.size();
            continue;
        }
        if (const std::vector<std::string>* loop = LoopAt(in, i)) {
            std::string body;
            for (size_t k = 0; k < loop->size(); ++k)
                body += (k ? "; " : "") + in[i + k];
            // The same requests again (the values written included), unless a longer wait starts.
            const std::vector<std::string> first(in.begin() + long(i), in.begin() + long(i + loop->size()));
            while (LoopAt(in, i) == loop && std::equal(first.begin(), first.end(), in.begin() + long(i)))
                i += loop->size();
            out.push_back("n × " + body);
            continue;
        }
        if (in[i].find("(no answer)") != std::string::npos) {
            size_t end = i;
            while (end < in.size() && in[end] == in[i])
                ++end;
            out.push_back(end - i > 1 ? "n × " + in[i] : in[i]);
            i = end;
            continue;
        }
        out.push_back(in[i++]);
    }
    DropRepeatedConnections(out);
    // Between the steps of an action the timer puts its polls wherever they fall (a box stays
    // open, a worker waits): only the first and the last line keep theirs.
    for (size_t i = out.size() > 1 ? out.size() - 2 : 0; i > 0; --i)
        if (out[i] == kStatusPoll)
            out.erase(out.begin() + long(i));
    return out;
}

bool RequestSequence::PollAfter(size_t after, size_t* start, size_t* end) const
{
    for (size_t i = 0; i < mLines.size(); ++i) {
        if (mAt[i] < after)
            continue;
        if (const size_t poll = PollAt(mLines, i)) {
            *start = mAt[i];
            *end = mAt[i + poll - 1] + 1;
            return true;
        }
    }
    return false;
}

std::vector<std::string> RequestSequence::Writes() const
{
    std::vector<std::string> writes;
    for (const std::string& line : Normalised()) {
        const std::string request = line.rfind("n × ", 0) == 0 ? line.substr(std::string("n × ").size()) : line;
        if (line != kStatusPoll && !IsRead(request.substr(0, 4)))
            writes.push_back(line);
    }
    return writes;
}

int RequestSequence::StatusPolls() const
{
    int polls = 0;
    for (size_t i = 0; i < mLines.size();) {
        const size_t poll = PollAt(mLines, i);
        polls += poll > 0;
        i += poll ? poll : 1;
    }
    return polls;
}
