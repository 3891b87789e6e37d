#pragma once

#include "serial_if.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// One packet the sender wrote, as the module saw it.
struct ModulePacket {
    char type = 0;
    int seq = -1;
    std::string raw;  // start mark to end mark
    std::string data; // data field as sent (still encoded)
    bool checkOk = false;
};

// Block checks written independently of the sender's, for the module side.
int RefCheck1(const std::string& s);
int RefCheck2(const std::string& s);
unsigned RefCrc(const std::string& s);
std::string RefCheckChars(const std::string& s, int type);

// A module's Kermit receiver played in-process: it parses every packet the sender writes, decodes
// data packets into the received file and answers through a responder (by default "Y" with the
// packet's sequence number; "S" is answered with the parameters given at construction).
class CScriptedModule : public CSerialIF
{
public:
    using Responder = std::function<bool(CScriptedModule&, const ModulePacket&)>;

    explicit CScriptedModule(std::string sAckParams);

    // A responder returning true has answered the packet itself; false falls back to the default.
    void SetResponder(Responder responder) { mResponder = std::move(responder); }

    // Answers for responders.
    void Ack(int seq, const std::string& data = "");
    void SendPacket(char type, int seq, const std::string& data, int check, char endMark = '\r');
    void Inject(const std::string& bytes) { mToSender.insert(mToSender.end(), bytes.begin(), bytes.end()); }
    int CheckType() const { return mCheck; }

    const std::vector<ModulePacket>& Packets() const { return mPackets; }
    std::string Types() const;
    std::string ReceivedFile() const { return mFile; }
    int Count(char type) const;
    // A data field decoded with the prefixes agreed in the "S" exchange.
    std::string DecodeField(const std::string& data) const;

    void Enumerate() override {}
    bool Open(int) override { return true; }
    void Close() override { mOpen = false; }
    bool IsOpen() override { return mOpen; }
    int GetPortCount() override { return 1; }
    int Read(unsigned char* buffer, int count) override;
    bool Write(const unsigned char* buffer, int count, int* written) override;
    void PurgeInput() override {}

private:
    void OnPacket(const std::string& raw);

    std::string mSAck;
    int mCheck = 1;
    char mEbq = 0;
    char mRpt = 0;
    bool mOpen = true;
    Responder mResponder;
    std::deque<unsigned char> mToSender;
    std::string mIncoming;
    bool mInPacket = false;
    std::vector<ModulePacket> mPackets;
    std::string mFile;
};
