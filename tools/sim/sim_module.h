#pragma once

#include "kermit_receiver.h"
#include "module_options.h"
#include "sim_framing.h"
#include "transcript.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

// Parameter identifiers the modules know.
namespace SimParam {
constexpr uint32_t kSystemName = 264;
constexpr uint32_t kFirmwareVersion = 513;
constexpr uint32_t kSafebootVersion = 516;
constexpr uint32_t kBootloaderVersion = 517;
constexpr uint32_t kUpdateState = 518;
constexpr uint32_t kVerifyState = 520;
constexpr uint32_t kCommitRequest = 521;
constexpr uint32_t kCommitState = 522;
constexpr uint32_t kCommitProgress = 523;
constexpr uint32_t kReboot = 524;
constexpr uint32_t kVerifyFileName = 525;
constexpr uint32_t kUploadLock = 526;
constexpr uint32_t kUploadLocation = 527;
constexpr uint32_t kSerialNumber = 0x2000002;
constexpr uint32_t kSerialNumberAlt = 0x50010000;
constexpr uint32_t kSafebootMode = 0x50040000;
constexpr uint32_t kWebAuth = 0x32090000;
constexpr uint32_t kWebPassword = 0x7B020000;
constexpr uint32_t kFactoryRevert = 0x63010000;
constexpr uint32_t kVarkBusy1 = 0x7D011E0A;
constexpr uint32_t kVarkBusy2 = 0x7D011F0A;
} // namespace SimParam

// The name by which control commands know a parameter ("" when it has none).
std::string SimParamName(uint32_t id);

// Identifiers of one network interface.
struct SimLanIds {
    uint32_t mode, staticAddress, staticMask, staticGateway, address, mask, gateway, mac, dhcpAddress, applyCount, upnp,
        link;
};
extern const SimLanIds kControlLan;
extern const SimLanIds kMediaLan;

// Values of the verification (520) and commit (522) state registers.
namespace SimState {
constexpr uint32_t kVerifyIdle = 0, kVerifying = 1, kVerifyFailed = 2, kVerified = 7;
constexpr uint32_t kCommitIdle = 0, kCommitting = 1, kCommitFailed = 2, kCommitted = 3;
} // namespace SimState

// One simulated module without its port: takes the bytes the program sends, answers through an
// output queue, and keeps the module's parameters and update state machine.
class SimModule
{
public:
    SimModule(const ModuleSpec& spec, int index, Transcript* transcript);

    void Feed(const uint8_t* data, size_t count, int64_t nowMs);
    void Tick(int64_t nowMs);
    // Bytes whose (possibly delayed) time has come.
    std::string TakeOutput(int64_t nowMs);

    // Reboot handshake with the owner of the port: true once, when the module goes away.
    bool TakeRebootRequest(int64_t nowMs);
    // Pull-out fault (unplug=PHASE): true once, when the module is pulled out; backMs: when it
    // comes back (-1: only by the plug command).
    bool TakeUnplugRequest(int64_t nowMs, int* backMs);
    // The same for a pull-out during the reboot, asked when the module goes away to reboot.
    bool TakeUnplugAtReboot(int* backMs);
    // The module starts again, after a reboot or being plugged back in. A reboot clears the
    // update registers; power lost by a pull keeps the update state and the upload lock.
    void PowerUp(int64_t nowMs, bool afterReboot = true);
    void PowerDown();

    const ModuleSpec& Spec() const { return mSpec; }
    bool ApplyOptions(const std::string& options, std::string* error);
    // Control access that bypasses write protection; id may be a number or an alias (see README).
    bool SetValue(const std::string& id, const std::string& value, int64_t nowMs, std::string* error);
    bool GetValue(const std::string& id, std::string* value) const;
    const std::vector<KermitReceivedFile>& Files() const { return mFiles; }
    bool InFileTransfer() const { return mKermit != nullptr; }

private:
    struct Param {
        bool text = false;
        bool readable = true;
        bool writable = false;
        std::string value;   // text value
        uint32_t number = 0; // numeric value
    };

    void BuildParameters();
    void AddText(uint32_t id, const std::string& value, bool writable);
    void AddNumber(uint32_t id, uint32_t value, bool writable, bool readable = true);
    void AddLan(const SimLanIds& ids, int lanIndex);
    void FactoryReset();
    std::vector<const SimLanIds*> Lans() const;

    void HandleEvent(const SimRxEvent& event, int64_t nowMs);
    void HandleRequest(uint32_t type, const std::vector<uint8_t>& payload, int64_t nowMs);
    void HandleGet(uint32_t type, uint32_t id);
    void HandleSet(uint32_t type, const std::vector<uint8_t>& payload, int64_t nowMs);
    uint32_t WriteParam(uint32_t id, Param& param, const std::vector<uint8_t>& value, int64_t nowMs);
    uint32_t AfterNumberWrite(uint32_t id, uint32_t oldValue, uint32_t value, int64_t nowMs);
    bool ValidTextFor(uint32_t id, const std::string& text) const;
    void Answer(uint32_t type, const std::vector<uint8_t>& payload, int64_t nowMs);
    int LateBy(uint32_t type, const std::vector<uint8_t>& payload) const;
    void Nack(const std::string& reason, int64_t nowMs);
    void SetNumber(uint32_t id, uint32_t value, int64_t nowMs);
    void SetText(uint32_t id, const std::string& value, int64_t nowMs);
    void ApplyNetwork(const SimLanIds& lan, int64_t nowMs);

    void StartFileTransfer(int64_t nowMs);
    void FeedKermit(const uint8_t* data, size_t count, int64_t nowMs);
    void EndFileTransfer(int64_t nowMs);
    void TickUpdate(int64_t nowMs);
    void FinishVerification(int64_t nowMs);
    void Record(int64_t nowMs, const std::string& event, const JsonLine& fields = {});

    ModuleSpec mSpec;
    int mIndex;
    Transcript* mTranscript;
    std::map<uint32_t, Param> mParams;
    ModuleFramer mFramer;
    std::unique_ptr<KermitReceiver> mKermit;
    std::vector<KermitReceivedFile> mFiles;
    std::deque<std::pair<int64_t, std::string>> mOutput;
    std::mt19937 mNoise;
    int64_t mNowMs = 0;

    // timers (-1: not running)
    int64_t mDhcpOfferAt[2] = {-1, -1};
    int64_t mVerifyDoneAt = -1;
    int64_t mCommitStartedAt = -1;
    int64_t mRebootAt = -1;
    int64_t mUnplugAt = -1;
    bool mMuteAfterAnswer = false; // mute=PHASE: silent from the next answer on
    size_t mKermitBytes = 0;
    std::string mVerifiedVersion;
    std::string mCommittedVersion;
};
