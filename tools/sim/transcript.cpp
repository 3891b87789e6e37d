/*
 * Builds one-line JSON objects piece by piece and appends them to a log file. A JsonLine holds its
 * members without the outer braces, so adding one needs only a comma check and the text can be
 * taken at any point. Record writes its own three members first and splices the caller's object in
 * behind them.
 */
#include "transcript.h"

std::string JsonEscape(const std::string& text)
{
    std::string out;
    // The unsigned type keeps UTF-8 bytes from 0x80 up from comparing as negative and being
    // escaped as control characters.
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out += buffer;
            } else {
                out += char(c); // UTF-8 passes through
            }
        }
    }
    return out;
}

// The limit counts input bytes, not digits: 01 ab ff with limit 2 gives "01ab...".
std::string HexBytes(const uint8_t* data, size_t count, size_t limit)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < count && i < limit; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    if (count > limit)
        out += "...";
    return out;
}

void JsonLine::Key(const std::string& key)
{
    if (!mBody.empty())
        mBody += ',';
    mBody += "\"" + JsonEscape(key) + "\":";
}

JsonLine& JsonLine::Add(const std::string& key, const std::string& text)
{
    Key(key);
    mBody += "\"" + JsonEscape(text) + "\"";
    return *this;
}

JsonLine& JsonLine::Add(const std::string& key, long long number)
{
    Key(key);
    mBody += std::to_string(number);
    return *this;
}

Transcript::~Transcript()
{
    if (mFile)
        std::fclose(mFile);
}

bool Transcript::Open(const std::string& path)
{
    mFile = std::fopen(path.c_str(), "a");
    return mFile != nullptr;
}

void Transcript::Record(int64_t nowMs, const std::string& serial, const std::string& event, const JsonLine& fields)
{
    if (!mFile)
        return;
    JsonLine line;
    line.Add("ms", nowMs - mStartMs).Add("serial", serial).Add("event", event);
    std::string text = line.Text();
    std::string extra = fields.Text();
    // An empty object is just the two braces. Otherwise one brace is dropped from each side of the
    // joint: {"a":1} and {"b":2} become {"a":1,"b":2}.
    if (extra.size() > 2)
        text = text.substr(0, text.size() - 1) + "," + extra.substr(1);
    std::fprintf(mFile, "%s\n", text.c_str());
    std::fflush(mFile);
}
