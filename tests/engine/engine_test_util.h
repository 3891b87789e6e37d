#pragma once

#include "app_if.h"
#include "cmd_engine.h"
#include "scripted_serial.h"
#include "wire_packet.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

// A platform shell that only counts the engine's signal requests.
class FakeAppIF : public CAppIF
{
public:
    std::atomic<int> changeModuleType{0};
    std::atomic<int> newConnection{0};

    void EmitChangeModuleType() override { ++changeModuleType; }
    void EmitNewConnection() override { ++newConnection; }
    void NotifyDisconnection() override {}
    bool IsManufacturingMode() override { return false; }
    CSerialIF* CreateSerialIF() override { return nullptr; }
    QString GetCurrentDir() override { return {}; }
    QString GetWindowStyleSheet() override { return {}; }
    QString GetAppStyleSheet() override { return {}; }
    QString GetPageStyleSheet() override { return {}; }
    QString GetVersionString() override { return {}; }
};

// One request as the engine wrote it.
struct SentPacket {
    std::string type;
    std::vector<uint8_t> payload;

    uint32_t Word(size_t n) const
    {
        return uint32_t(payload.at(4 * n)) << 24 | uint32_t(payload.at(4 * n + 1)) << 16 |
               uint32_t(payload.at(4 * n + 2)) << 8 | uint32_t(payload.at(4 * n + 3));
    }
    std::vector<uint8_t> Tail(size_t offset) const { return {payload.begin() + long(offset), payload.end()}; }
};

// Splits the bytes the engine wrote into requests (only "HURU" goes out without a payload).
std::vector<SentPacket> SplitPackets(const std::vector<uint8_t>& bytes);

// Module answers.
std::vector<uint8_t> Hiya(uint32_t version);
std::vector<uint8_t> Iama(const std::string& name);
std::vector<uint8_t> Pidc(uint32_t id, const std::string& text, uint32_t status = 0, uint32_t kind = 1);
std::vector<uint8_t> Pstc(uint32_t id, const std::string& text, uint32_t status = 0);
std::vector<uint8_t> P32c(uint32_t id, uint32_t value, uint32_t status = 0);
std::vector<uint8_t> Nack(const std::string& reason);

// An engine on a scripted port with the port's simulated clock: replies are queued in advance,
// time-outs cost no real time, and every written byte is kept.
struct ScriptedEngine {
    ScriptedSerial* serial = new ScriptedSerial; // owned by the engine
    FakeAppIF app;
    CCmdEngine engine{serial, nullptr, &app, 0};

    ScriptedEngine()
    {
        ScriptedSerial* port = serial;
        engine.GetProtocol().SetClock([port] { return port->Now(); });
    }
    void Reply(const std::vector<uint8_t>& packet) { serial->Add(packet); }
    std::vector<SentPacket> Sent() const { return SplitPackets(serial->Written()); }
};
