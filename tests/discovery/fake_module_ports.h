#pragma once

#include "serial_if.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// Serial ports with a scripted module behind each, on a simulated clock: a read that finds no
// byte costs what a real port's time-out would, so greeting time-outs take no real time. Hand
// Now() to the engine's protocol clock.
class FakeModulePorts : public CSerialIF
{
public:
    struct Module {
        bool openable = true;
        int answersFromAttempt = 1; // greeting attempt that is answered first; 0: never
        std::string systemName = "Module";
        std::string serialNumber = "12345678";
        uint32_t nameStatus = 0;   // module status of the system-name read (0: success)
        uint32_t serialStatus = 0; // module status of both serial-number reads
        // Observed:
        int greetings = 0;
        int opens = 0;
    };

    explicit FakeModulePorts(std::vector<Module> modules) : mModules(std::move(modules)) {}

    int64_t Now() const { return mNow; }
    const Module& At(int index) const { return mModules.at(size_t(index)); }
    int enumerations = 0;

    void Enumerate() override { ++enumerations; }
    bool Open(int index) override;
    void Close() override;
    bool IsOpen() override { return mOpen >= 0; }
    int GetPortCount() override { return int(mModules.size()); }
    int Read(unsigned char* buffer, int count) override;
    bool Write(const unsigned char* buffer, int count, int* written) override;
    void PurgeInput() override { mInput.clear(); }

private:
    void Answer(const std::string& type, const std::vector<uint8_t>& payload);

    std::vector<Module> mModules;
    int mOpen = -1;
    std::vector<uint8_t> mRequest;
    std::deque<uint8_t> mInput;
    int64_t mNow = 1000000;
};
