#pragma once

#include "module_states.h"
#include "pending_resets.h"
#include "update_progress.h"
#include "update_timing.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <optional>

class CCmdEngine;
class CUpdateListenerIF;

// Update result codes.
enum eUpdateResult_t : int {
    eUpdateSucceeded = 0,
    eUpdateUploadUnavailable = 1,
    eUpdateInvalidFile = 2,
    eUpdateTransferFailed = 3,
    eUpdateVerifyFailed = 4,
    eUpdateCommitFailed = 5,
    eUpdateRebootFailed = 6,
    eUpdateReconnectFailed = 7,
    eUpdateNotConnected = 8,
    eUpdateAborted = 9,
};

// One firmware update of the module connected through the engine, from the checks before the
// upload to the module's return with the new image and the cleanup.
//
// The steps run one after another, possibly each on its own thread:
//   Begin()         checks, lock, upload location, file choice and first confirmation;
//                   returns 0 when the remaining steps are to run
//   RunFirmware()   transfer, verification, commit confirmation, commit, reboot notice
//   RunReconnect()  reboot request, disconnection and the wait for the module's return
//   RunCleanup()    outcome message, reset of the module's update state after a failure
// RunReconnect() and RunCleanup() always follow a successful Begin(); they find out themselves
// whether there is anything left to do. Run() performs all four on the calling thread.
//
// Everything the sequence tells the user, and every choice it needs, goes through the listener.
// The flags below are read by other threads (the window's device notifications and timers).
class CUpdateSequence
{
public:
    // Begin() result when an update is already running: nothing was done.
    static constexpr int kIgnored = -1;

    // Phases of the update after Begin(), named in the cause of a failure.
    enum ePhase_t : int { ePhaseNone, ePhaseTransfer, ePhaseVerification, ePhaseCommit, ePhaseRebootWait };

    CUpdateSequence(CCmdEngine* engine, CUpdateListenerIF* listener, const CUpdateTiming& timing = CUpdateTiming{});

    // The waits of the next update (set while no update runs).
    void SetTiming(const CUpdateTiming& timing);
    CUpdateTiming Timing() const;
    // Where the put-backs still to do are kept (the user's state file unless a test moves it).
    void SetPendingResetsPath(const QString& path);

    // The result's text in the program's language, or in English (as the update history keeps it).
    static QString UpdateResultText(int result, bool english = false);

    // connectedSerialNumber: the serial number the front end knows for the connected module, if
    // any; it identifies the module for a deferred reset until Begin() has read it itself.
    int Begin(const QString& connectedSerialNumber = QString());
    void RunFirmware();
    void RunReconnect();
    void RunCleanup();
    // All steps; 0 only when the module came back with the new image, else the result code.
    int Run(const QString& connectedSerialNumber = QString());

    // The rebooted module is back and connected (for front ends that learn it by notification).
    void NotifyModuleReturned() { mModuleReturned.store(true); }

    // On a new connection of the module with this serial number: if an update of this host (in
    // this program or another) could not put the module's update state back, do it now (update
    // state 8, upload lock 0) unless the module shows an update this host did not start, which is
    // left alone. The pending entry is removed once the module has been looked at. Returns true
    // when it wrote. Nothing happens while an update runs.
    bool ApplyDeferredReset(const QString& serialNumber);
    // The same for any program that has just connected a module through engine, with no update of
    // its own running (CModuleLink::PutBackPending).
    static bool PutBackPending(CCmdEngine* engine, const CPendingResets& pending, const QString& serialNumber);
    // Whether the put-back of this module is still pending (for any program of this host).
    bool IsResetPending(const QString& serialNumber) const;
    // For a program about to end after a failed update: while the put-back of the updated module is
    // pending, look for the module's return (the listener's PollModuleReturn) for up to the
    // timing's return wait and put it back at once when it is there. True when nothing is pending
    // any more.
    bool AwaitReturnAndPutBack();

    // Why the last update failed when the module went away or stopped answering during it ("the
    // module was disconnected during verification") or when its serial number answered on several
    // ports during the wait for its return; empty otherwise.
    QString FailureCause() const;
    // How a module is left whose put-back could not be done yet and is recorded for its next
    // connection.
    static QString StillLockedText();
    // How a module is left whose put-back could neither be done nor recorded.
    static QString NotRecordedText(const QString& moduleName, const QString& serialNumber);
    // How the module of the last update is left while its put-back is still to do: one of the two
    // texts above; empty when nothing is left to put back.
    QString PutBackText() const;
    // One of the two texts above for this update's module, whatever is left to put back.
    QString LockedText() const;

    // The firmware version the module reported before the update, and after its return; empty
    // when it was not read.
    QString FirmwareBefore() const;
    QString FirmwareAfter() const;
    // Whether the returned module reports another version than before; nothing when either
    // version was not read.
    std::optional<bool> FirmwareChanged() const;

    // For a program that is being ended: waits at most waitMs for the running step to leave the
    // engine free, then puts the module back when it is connected and still holds this update
    // (update state 8, upload lock 0) and drops its pending entry. lock keeps the engine's
    // transactions held, so that the update does nothing more to the module. True when the module
    // holds nothing of this update any more; false leaves the pending entry (if any) in place.
    bool PutBackNow(int waitMs, std::unique_lock<std::recursive_mutex>& lock);
    // The put-back of the running or last update is on record for the module's next connection.
    bool IsPutBackRecorded() const { return mPutBackRecorded.load(); }

    bool IsUpdating() const { return mUpdating.load(); }
    bool IsReconnecting() const { return mReconnecting.load(); }
    bool IsFinished() const { return mUpdateFinished.load(); }
    bool IsRebootPending() const { return mRebootPending.load(); }
    bool GetResetUpdateOnReconnect() const { return mResetUpdateOnReconnect.load(); }
    int GetResult() const { return mUpdateResult.load(); }
    // How far the running update has come over all its phases (0 to 1; 1 only after success).
    double Progress();
    // Outcome of the last completed cleanup.
    bool Succeeded() const { return mSucceeded.load(); }

    // Serial number of the module being updated; emptied whenever its connection is closed.
    QString GetUpdateSerialNumber() const;
    void ClearUpdateSerialNumber();
    QString GetFirmwareFilePath() const;
    // Serial number of the module of the last update, kept after its connection was closed.
    QString GetModuleSerialNumber() const;

private:
    int Refuse(int result, const QString& statusMessage);
    // Unlocks the module and writes the aborted state; false (and the put-back kept pending) when a
    // write fails.
    bool Release();
    // Release, then Refuse; the status says so when the module stays locked.
    int ReleaseAndRefuse(int result, const QString& statusMessage);
    int CheckUploadAvailable();
    int TakeUploadLock();
    int WaitForUploadLocation();
    int ChooseAndConfirmFile();

    bool Transfer();
    bool Verify();
    bool ConfirmCommit();
    bool Commit();
    bool WaitForCommitted();
    void Fail(int result, const QString& message = QString());
    void Abort(int result);

    bool RequestRebootAndDisconnect();
    void WaitForModuleReturn();
    void DisconnectModule();
    // The engine is connected to the module with this serial number (one read of it).
    bool IsModuleConnected(const QString& serialNumber);
    // Writes the update state and releases the upload lock of the module being updated while it
    // is still connected; otherwise, or when a write fails, its put-back waits for its return.
    void PutBack(int state);
    void PutBack(int state, bool connected);
    // Records the put-back of the module being updated for its next connection.
    void KeepPutBackPending();
    // Writes an update state of the running update and remembers it as one of this host's.
    int WriteState(int state);
    void NoteCause(bool connected);
    // "Update Failed: " with the cause when the module went away, else the result's text.
    QString FailureText(int result) const;
    // The outcome on the status line, naming the module and how it is left.
    void ReportOutcome(const QString& outcome);
    CPendingResets PendingResets() const;
    // Records the put-back of the module being updated with every state written so far.
    bool RecordPutBack();
    // Drops the put-back of the module of this update: there is nothing left to put back.
    void DropPutBack();
    // The connected module still holds this update (lock set, an update state this update
    // wrote): writes state 8 and releases the lock. 1 written, 0 nothing to do, -1 failed.
    int PutBackIfOurs();

    void Message(const char* context, const char* text);
    void Message(const QString& text);
    QString DisplayName() const;

    CCmdEngine* mEngine;
    CUpdateListenerIF* mListener;

    std::atomic<bool> mUpdating{false};
    std::atomic<bool> mReconnecting{false};
    std::atomic<bool> mResetUpdateOnReconnect{false};
    std::atomic<bool> mUpdateFinished{false};
    std::atomic<bool> mRebootPending{false};
    std::atomic<bool> mModuleReturned{false};
    std::atomic<bool> mSucceeded{false};
    std::atomic<int> mUpdateResult{eUpdateSucceeded};
    std::atomic<int> mPhase{ePhaseNone};
    std::atomic<int> mDisconnectedPhase{ePhaseNone};
    std::atomic<bool> mStoppedAnswering{false}; // the module went silent rather than away
    std::atomic<unsigned> mWrittenStates{0};
    std::atomic<bool> mSerialRead{false};      // mModuleSerialNumber was read from the module
    std::atomic<bool> mPutBackRecorded{false}; // the pending entry of this update is on record

    mutable std::mutex mTextMutex;
    QString mFirmwareFilePath;
    QString mUpdateSerialNumber; // emptied on disconnection
    QString mModuleSerialNumber; // kept: finds the module again
    QString mModuleName;         // display name of the module's type, for the outcome
    CUpdateTiming mTiming;
    CPendingResets mPendingResets; // modules whose update state and lock are put back on return
    CUpdateProgress mProgress;
    QString mFirmwareBefore;
    QString mFirmwareAfter;
    QStringList mConflictPorts; // ports that answered with the awaited serial number at once
};
