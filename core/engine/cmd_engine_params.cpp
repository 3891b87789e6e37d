// The named parameter accessors of the command engine. Only these use literal identifiers.
#include "cmd_engine.h"
#include "param_ids.h"

#ifndef QLIX_DEFAULT_WEB_PASSWORD
// A build may define this macro itself, but it has to expand to a string literal, because
// ResetWebPassword passes it to QStringLiteral, which does not accept a runtime string.
#define QLIX_DEFAULT_WEB_PASSWORD "kumquats"
#endif

namespace {

// Only eNetIfMedia selects the media id. An integer cast to eNetIf_t that is neither 0 nor 1
// therefore falls to the control LAN instead of failing.
uint32_t ForNetIf(CCmdEngine::eNetIf_t netIf, ParamId::NetIfPair pair)
{
    return netIf == CCmdEngine::eNetIfMedia ? pair.media : pair.control;
}

} // namespace

// Reads the number with GetParam32 and takes every nonzero value as true. On failure value keeps
// what the caller put there, so the result must be checked before value is used.
int CCmdEngine::GetFlag(uint32_t id, bool& value)
{
    unsigned number = 0;
    const int result = GetParam32(id, number);
    if (result == 0)
        value = number != 0;
    return result;
}

// Identity, versions and state.

int CCmdEngine::GetSystemName(QString& value)
{
    return GetParamById(ParamId::SystemName, value);
}

// The one text setter here that goes through SetParamStringReadBack. The reply comes back apart
// from value, so a caller can compare the two instead of assuming the text was taken unchanged.
int CCmdEngine::SetSystemName(const QString& value, QString& reply)
{
    return SetParamStringReadBack(ParamId::SystemName, value, reply);
}

int CCmdEngine::GetFirmwareVersion(QString& value)
{
    return GetParamById(ParamId::FirmwareVersion, value);
}

int CCmdEngine::GetSafebootVersion(QString& value)
{
    return GetParamById(ParamId::SafebootVersion, value);
}

int CCmdEngine::GetBootloaderVersion(QString& value)
{
    return GetParamById(ParamId::BootloaderVersion, value);
}

int CCmdEngine::GetSerialNumber(QString& value)
{
    // Held across both reads, so that no other thread's transaction falls between them. The mutex
    // is recursive, so the calls below may lock it again.
    auto lock = LockTransactions();
    const int result = GetParamById(ParamId::SerialNumber, value);
    // The second id is read when the first one answers "0" or the module returns
    // ePktModuleStatus1, and the result is then that of the second read. Any other error is
    // returned at once, without a second attempt.
    if ((result == 0 && value == QLatin1String("0")) || result == ePktModuleStatus1)
        return GetParamById(ParamId::SerialNumberFallback, value);
    return result;
}

int CCmdEngine::GetSafebootMode(unsigned& value)
{
    return GetParam32(ParamId::SafebootMode, value);
}

// Network settings, per interface.

int CCmdEngine::GetIpMode(eNetIf_t netIf, unsigned& value)
{
    return GetParam32(ForNetIf(netIf, ParamId::IpMode), value);
}

int CCmdEngine::SetIpMode(eNetIf_t netIf, int value)
{
    return SetParamById(ForNetIf(netIf, ParamId::IpMode), value);
}

// Address, mask and gateway are three separate writes, and none of them checks its text here. A
// caller that uses these setters one after another needs LockTransactions() around them to keep
// other threads out; SetNetworkConfig holds the lock for its whole sequence.
int CCmdEngine::SetStaticIpAddress(eNetIf_t netIf, const QString& value)
{
    return SetParamString(ForNetIf(netIf, ParamId::StaticIpAddress), value);
}

int CCmdEngine::SetStaticSubnetMask(eNetIf_t netIf, const QString& value)
{
    return SetParamString(ForNetIf(netIf, ParamId::StaticSubnetMask), value);
}

int CCmdEngine::SetStaticGateway(eNetIf_t netIf, const QString& value)
{
    return SetParamString(ForNetIf(netIf, ParamId::StaticGateway), value);
}

int CCmdEngine::GetIpAddress(eNetIf_t netIf, QString& value)
{
    return GetParamById(ForNetIf(netIf, ParamId::IpAddress), value);
}

int CCmdEngine::GetSubnetMask(eNetIf_t netIf, QString& value)
{
    return GetParamById(ForNetIf(netIf, ParamId::SubnetMask), value);
}

int CCmdEngine::GetGateway(eNetIf_t netIf, QString& value)
{
    return GetParamById(ForNetIf(netIf, ParamId::Gateway), value);
}

int CCmdEngine::GetMacAddress(eNetIf_t netIf, QString& value)
{
    return GetParamById(ForNetIf(netIf, ParamId::MacAddress), value);
}

int CCmdEngine::GetDhcpAddress(eNetIf_t netIf, QString& value)
{
    return GetParamString(ForNetIf(netIf, ParamId::DhcpAddress), value);
}

int CCmdEngine::GetNetworkApplyCount(eNetIf_t netIf, unsigned& value)
{
    return GetParam32(ForNetIf(netIf, ParamId::NetworkApplyCount), value);
}

int CCmdEngine::SetNetworkApplyCount(eNetIf_t netIf, int value)
{
    return SetParamById(ForNetIf(netIf, ParamId::NetworkApplyCount), value);
}

int CCmdEngine::GetUPnPHostEnabled(eNetIf_t netIf, bool& value)
{
    return GetFlag(ForNetIf(netIf, ParamId::UPnPHostEnabled), value);
}

// Writes exactly 1 or 0, which GetFlag turns back into the same bool.
int CCmdEngine::SetUPnPHostEnabled(eNetIf_t netIf, bool value)
{
    return SetParamById(ForNetIf(netIf, ParamId::UPnPHostEnabled), value ? 1 : 0);
}

int CCmdEngine::GetLinkUp(eNetIf_t netIf, bool& value)
{
    return GetFlag(ForNetIf(netIf, ParamId::LinkUp), value);
}

// Web access and maintenance.

int CCmdEngine::GetWebAuthEnabled(bool& value)
{
    return GetFlag(ParamId::WebAuthEnabled, value);
}

int CCmdEngine::SetWebAuthEnabled(bool value)
{
    return SetParamById(ParamId::WebAuthEnabled, value ? 1 : 0);
}

int CCmdEngine::ResetWebPassword()
{
    return SetParamString(ParamId::WebPassword, QStringLiteral(QLIX_DEFAULT_WEB_PASSWORD));
}

int CCmdEngine::RevertToFactory()
{
    return SetParamById(ParamId::RevertToFactory, 2);
}

// Firmware update.

int CCmdEngine::GetUpdateState(unsigned& value)
{
    return GetParam32(ParamId::UpdateState, value);
}

// Passes the number on without checking its range or the order of states, so the caller has to
// keep to the sequence of eUpdateState_t.
int CCmdEngine::SetUpdateState(int value)
{
    return SetParamById(ParamId::UpdateState, value);
}

// Returns the raw state, to be judged with the ModuleState helpers: 3, for example, still counts
// as running, while 7 is verified.
int CCmdEngine::GetVerifyState(unsigned& value)
{
    return GetParam32(ParamId::VerifyState, value);
}

// A result of 0 says only that the write succeeded. How the commit goes on has to be polled with
// GetCommitState.
int CCmdEngine::RequestCommit()
{
    return SetParamById(ParamId::RequestCommit, 1);
}

// State 0 satisfies both CommitRunning and CommitDone, so a single reading of 0 does not tell a
// commit that has not begun from one that is over. State 2 satisfies neither.
int CCmdEngine::GetCommitState(unsigned& value)
{
    return GetParam32(ParamId::CommitState, value);
}

int CCmdEngine::GetCommitProgress(unsigned& value)
{
    return GetParam32(ParamId::CommitProgress, value);
}

int CCmdEngine::RequestReboot(int value)
{
    return SetParamById(ParamId::RequestReboot, value);
}

// Call this after UploadFile for the same path, since SentFileName otherwise falls back to the
// unshortened transfer name. Latin-1 maps each byte to one character, so the bytes survive the
// trip through QString: C3 A9 becomes two characters and goes out as C3 A9 again.
int CCmdEngine::SetVerifyFileName(const QString& value)
{
    // The module compares this name byte for byte with the file name of the transfer: the name as it
    // went out in the "F" packet, which holds one data field (a long path arrives shortened).
    return SetParamString(ParamId::VerifyFileName, QString::fromLatin1(SentFileName(value)));
}

int CCmdEngine::GetUploadLock(unsigned& value)
{
    return GetParam32(ParamId::UploadLock, value);
}

int CCmdEngine::SetUploadLock(int value)
{
    return SetParamById(ParamId::UploadLock, value);
}

int CCmdEngine::GetUploadLocation(QString& value)
{
    return GetParamString(ParamId::UploadLocation, value);
}
