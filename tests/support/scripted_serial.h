#pragma once

#include "serial_if.h"

#include <cstdint>
#include <deque>
#include <vector>

// A serial port that plays back a script: each Read call takes up to count bytes from the front
// chunk; an empty chunk, or an empty script, is a read that times out. Time is simulated: a read
// that delivers bytes takes 1 ms, one that times out takes what a real port would (500*n+500 ms).
// Writes are collected. Hand Now() to CCommProtocol::SetClock.
class ScriptedSerial : public CSerialIF
{
public:
    void Add(std::vector<uint8_t> chunk) { mChunks.push_back(std::move(chunk)); }
    void AddSilence() { mChunks.emplace_back(); }

    int64_t Now() const { return mNow; }
    int ReadCalls() const { return mReadCalls; }
    const std::vector<uint8_t>& Written() const { return mWritten; }

    void Enumerate() override {}
    bool Open(int) override { return true; }
    void Close() override {}
    bool IsOpen() override { return true; }
    int GetPortCount() override { return 1; }
    int Read(unsigned char* buffer, int count) override;
    bool Write(const unsigned char* buffer, int count, int* written) override;
    void PurgeInput() override {}

private:
    std::deque<std::vector<uint8_t>> mChunks;
    std::vector<uint8_t> mWritten;
    int64_t mNow = 1000000;
    int mReadCalls = 0;
};
