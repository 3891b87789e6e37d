#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>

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

    // Seconds the rebooted module is awaited.
    static constexpr int kReconnectWaitSeconds = 45;
    // Shortens the wait (tests); 0 or less restores kReconnectWaitSeconds.
    void SetReconnectWaitSeconds(int seconds) { mReconnectWaitSeconds.store(seconds); }
    int ReconnectWaitSeconds() const
    {
        const int seconds = mReconnectWaitSeconds.load();
        return seconds > 0 ? seconds : kReconnectWaitSeconds;
    }

    CUpdateSequence(CCmdEngine* engine, CUpdateListenerIF* listener);

    static QString UpdateResultText(int result);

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

    // On a new connection of the module with this serial number: if an earlier update could not
    // put the module's update state back, do it now (update state 8, upload lock 0). Returns
    // true when it wrote. Nothing happens while an update runs.
    bool ApplyDeferredReset(const QString& serialNumber);
    // Whether the put-back of this module is still pending.
    bool IsResetPending(const QString& serialNumber) const;

    bool IsUpdating() const { return mUpdating.load(); }
    bool IsReconnecting() const { return mReconnecting.load(); }
    bool IsFinished() const { return mUpdateFinished.load(); }
    bool IsRebootPending() const { return mRebootPending.load(); }
    bool GetResetUpdateOnReconnect() const { return mResetUpdateOnReconnect.load(); }
    int GetResult() const { return mUpdateResult.load(); }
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
    void Release();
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
    std::atomic<int> mReconnectWaitSeconds{0};
    std::atomic<int> mUpdateResult{eUpdateSucceeded};

    mutable std::mutex mTextMutex;
    QString mFirmwareFilePath;
    QString mUpdateSerialNumber; // emptied on disconnection
    QString mModuleSerialNumber; // kept: finds the module again
    QStringList mDeferredResets; // modules whose update state and lock are put back on return
};
