#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

// One JSON object under construction: fields in the order they are added.
class JsonLine
{
public:
    JsonLine& Add(const std::string& key, const std::string& text);
    JsonLine& Add(const std::string& key, const char* text) { return Add(key, std::string(text)); }
    JsonLine& Add(const std::string& key, long long number);
    std::string Text() const { return "{" + mBody + "}"; }

private:
    void Key(const std::string& key);
    std::string mBody;
};

std::string JsonEscape(const std::string& text);
std::string HexBytes(const uint8_t* data, size_t count, size_t limit);

// Append-only JSON-lines record of everything the modules received, answered and changed;
// every line is flushed at once so that a reader sees it while the simulator runs. Without a file
// it records nothing.
class Transcript
{
public:
    explicit Transcript(int64_t startMs) : mStartMs(startMs) {}
    ~Transcript();
    bool Open(const std::string& path);
    // Writes {"ms":..., "serial":..., "event":..., <fields>}.
    void Record(int64_t nowMs, const std::string& serial, const std::string& event, const JsonLine& fields = {});

private:
    FILE* mFile = nullptr;
    int64_t mStartMs;
};
