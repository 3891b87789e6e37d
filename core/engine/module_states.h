#pragma once

// Values written to the module's update state register.
enum eUpdateState_t : int {
    eUpdateStateReset = 0,
    eUpdateStateLocked = 1,
    eUpdateStateTransferred = 2,
    eUpdateStateVerifying = 3,
    eUpdateStateVerified = 4,
    eUpdateStateCommitting = 5,
    eUpdateStateCommitted = 6,
    eUpdateStateRebooting = 7,
    eUpdateStateAborted = 8,
};

// Values of the module's verification state (parameter 520) and commit state (parameter 522) as
// the update sequence reads them. Other values carry no meaning for this program.
namespace ModuleState {

constexpr unsigned kVerifyIdle = 0;
constexpr unsigned kVerifying = 1;
constexpr unsigned kVerifyFailed = 2;
// Still checking; taken as verified when the polling ends there.
constexpr unsigned kVerifyChecking = 3;
// 4 to 6: further failure states.
constexpr unsigned kVerifyFailedLast = 6;
constexpr unsigned kVerified = 7;

constexpr unsigned kCommitIdle = 0;
constexpr unsigned kCommitting = 1;
constexpr unsigned kCommitFailed = 2;
constexpr unsigned kCommitted = 3;

constexpr bool VerificationRunning(unsigned state)
{
    return state == kVerifying || state == kVerifyChecking;
}

constexpr bool VerificationFailed(unsigned state)
{
    return state >= kVerifying && state <= kVerifyFailedLast && state != kVerifyChecking;
}

constexpr bool CommitRunning(unsigned state)
{
    return state == kCommitIdle || state == kCommitting;
}

constexpr bool CommitDone(unsigned state)
{
    return state == kCommitIdle || state == kCommitted;
}

} // namespace ModuleState
