#pragma once

#include <cstdint>

// Identifiers of the module parameters. Settings that exist once per network interface have a
// control-LAN and a media-LAN identifier.
namespace ParamId {

// Identity, versions and state.
constexpr uint32_t SystemName = 264;
constexpr uint32_t FirmwareVersion = 513;
constexpr uint32_t SafebootVersion = 516;
constexpr uint32_t BootloaderVersion = 517;
constexpr uint32_t SerialNumber = 0x2000002;
constexpr uint32_t SerialNumberFallback = 0x50010000;
constexpr uint32_t SafebootMode = 0x50040000;

// Network settings: {control, media}.
struct NetIfPair {
    uint32_t control;
    uint32_t media;
};
constexpr NetIfPair IpMode{257, 42};
constexpr NetIfPair StaticIpAddress{258, 43};
constexpr NetIfPair StaticSubnetMask{259, 44};
constexpr NetIfPair StaticGateway{260, 45};
constexpr NetIfPair IpAddress{261, 47};
constexpr NetIfPair SubnetMask{262, 48};
constexpr NetIfPair Gateway{263, 46};
constexpr NetIfPair MacAddress{265, 49};
constexpr NetIfPair DhcpAddress{266, 50};
constexpr NetIfPair NetworkApplyCount{267, 51};
constexpr NetIfPair UPnPHostEnabled{269, 60};
constexpr NetIfPair LinkUp{270, 53};

// Web access and maintenance.
constexpr uint32_t WebAuthEnabled = 0x32090000;
constexpr uint32_t WebPassword = 0x7B020000;
constexpr uint32_t RevertToFactory = 0x63010000;

// Firmware update.
constexpr uint32_t UpdateState = 518;
constexpr uint32_t VerifyState = 520;
constexpr uint32_t RequestCommit = 521;
constexpr uint32_t CommitState = 522;
constexpr uint32_t CommitProgress = 523;
constexpr uint32_t RequestReboot = 524;
constexpr uint32_t VerifyFileName = 525;
constexpr uint32_t UploadLock = 526;
constexpr uint32_t UploadLocation = 527;

// Busy registers of the VARK; 1 or 3 means idle.
constexpr uint32_t VarkBusyFirst = 0x7D011E0A;
constexpr uint32_t VarkBusySecond = 0x7D011F0A;

} // namespace ParamId
