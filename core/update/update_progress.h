#pragma once

#include <mutex>

// How far one firmware update has come, as a single fraction over all of its phases: the
// transfer, the verification, the commit, and the reboot with the module's return. Each phase
// has its own share of the whole; the value never goes back, and it reaches 1 only when the
// update has succeeded. Written by the thread running the update, read by any other.
class CUpdateProgress
{
public:
    enum ePhase_t : int { eTransfer, eVerification, eCommit, eReturn, ePhaseCount };

    // A new update: nothing done yet, in the transfer phase.
    void Start();
    // The update has moved on to phase; a phase before the current one is ignored.
    void Enter(int phase);
    // fraction (0 to 1) of phase is done; ignored unless phase is the current one.
    void Advance(int phase, double fraction);
    // The module is back with its new image.
    void Complete();

    int Phase() const;
    // 0 to 1; below 1 until Complete().
    double Value() const;

    // Where phase starts on the whole, and the highest value shown before the update has succeeded.
    static double PhaseStart(int phase);
    static constexpr double kBelowComplete = 0.99;

private:
    void Raise(double value);

    mutable std::mutex mMutex;
    int mPhase = eTransfer;
    double mValue = 0.0;
};
