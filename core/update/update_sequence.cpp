#include "update_sequence.h"

#include "cmd_engine.h"
#include "link_port.h"
#include "log_categories.h"
#include "module_link.h"
#include "module_states.h"
#include "module_type.h"
#include "update_listener_if.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

namespace {

// Translation contexts: the classes that produce the texts in the window.
constexpr const char* kWindow = "MainWindow";
constexpr const char* kFirmware = "UpdateFirmwareThread";
constexpr const char* kReconnect = "ReconnectThread";
constexpr const char* kCleanup = "UpdateCleanupThread";

QString Tr(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

} // namespace

CUpdateSequence::CUpdateSequence(CCmdEngine* engine, CUpdateListenerIF* listener, const CUpdateTiming& timing)
    : mEngine(engine), mListener(listener), mTiming(timing)
{
}

void CUpdateSequence::SetTiming(const CUpdateTiming& timing)
{
    std::lock_guard<std::mutex> lock(mTextMutex);
    mTiming = timing;
}

CUpdateTiming CUpdateSequence::Timing() const
{
    std::lock_guard<std::mutex> lock(mTextMutex);
    return mTiming;
}

void CUpdateSequence::SetPendingResetsPath(const QString& path)
{
    std::lock_guard<std::mutex> lock(mTextMutex);
    mPendingResets = CPendingResets(path);
}

QString CUpdateSequence::StillLockedText()
{
    return Tr(kWindow, "The module is still locked for updates; it is released when it is connected again");
}

QString CUpdateSequence::NotRecordedText(const QString& moduleName, const QString& serialNumber)
{
    return Tr(kWindow, "The put-back of the %1 %2 could not be recorded: the module stays locked for updates")
        .arg(moduleName, serialNumber);
}

QString CUpdateSequence::PutBackText() const
{
    if (!mResetUpdateOnReconnect.load())
        return QString();
    return LockedText();
}

QString CUpdateSequence::LockedText() const
{
    if (mPutBackRecorded.load())
        return StillLockedText();
    return NotRecordedText(DisplayName(), GetModuleSerialNumber());
}

QString CUpdateSequence::FirmwareBefore() const
{
    std::lock_guard<std::mutex> lock(mTextMutex);
    return mFirmwareBefore;
}

QString CUpdateSequence::FirmwareAfter() const
{
    std::lock_guard<std::mutex> lock(mTextMutex);
    return mFirmwareAfter;
}

std::optional<bool> CUpdateSequence::FirmwareChanged() const
{
    std::lock_guard<std::mutex> lock(mTextMutex);
    if (mFirmwareBefore.isEmpty() || mFirmwareAfter.isEmpty())
        return std::nullopt;
    return mFirmwareBefore != mFirmwareAfter;
}

QString CUpdateSequence::FailureCause() const
{
    {
        std::lock_guard<std::mutex> lock(mTextMutex);
        if (!mConflictPorts.isEmpty())
            return Tr(kWindow, "the serial number %1 also answers on another module's port (%2), so the updated "
                               "module cannot be told apart")
                .arg(mModuleSerialNumber, mConflictPorts.join(QStringLiteral(", ")));
    }
    const bool silent = mStoppedAnswering.load();
    switch (mDisconnectedPhase.load()) {
    case ePhaseTransfer:
        return silent ? Tr(kWindow, "the module stopped answering during transfer")
                      : Tr(kWindow, "the module was disconnected during transfer");
    case ePhaseVerification:
        return silent ? Tr(kWindow, "the module stopped answering during verification")
                      : Tr(kWindow, "the module was disconnected during verification");
    case ePhaseCommit:
        return silent ? Tr(kWindow, "the module stopped answering during commit")
                      : Tr(kWindow, "the module was disconnected during commit");
    default:
        return QString();
    }
}

int CUpdateSequence::WriteState(int state)
{
    unsigned bits = 1u << state;
    // The module moves from committing to committed by itself.
    if (state == eUpdateStateCommitting)
        bits |= 1u << eUpdateStateCommitted;
    const unsigned before = mWrittenStates.fetch_or(bits);
    // The record names every state before the module can show it.
    if ((before | bits) != before && mPutBackRecorded.load())
        RecordPutBack();
    return mEngine->SetUpdateState(state);
}

QString CUpdateSequence::UpdateResultText(int result, bool english)
{
    const auto Tr = [english](const char* context, const char* text) {
        return english ? QString::fromLatin1(text) : QCoreApplication::translate(context, text);
    };
    switch (result) {
    case eUpdateSucceeded:
        return Tr(kWindow, "Update succeeded");
    case eUpdateUploadUnavailable:
        return Tr(kWindow, "Uploading unavailable");
    case eUpdateInvalidFile:
        return Tr(kWindow, "Invalid firmware file");
    case eUpdateTransferFailed:
        return Tr(kWindow, "File transfer failed");
    case eUpdateVerifyFailed:
        return Tr(kWindow, "Image verification failed");
    case eUpdateCommitFailed:
        return Tr(kWindow, "Image commit failed");
    case eUpdateRebootFailed:
        return Tr(kWindow, "Could not reboot module");
    case eUpdateReconnectFailed:
        return Tr(kWindow, "Could not reconnect with module");
    case eUpdateNotConnected:
        return Tr(kWindow, "Module not connected");
    case eUpdateAborted:
        return Tr(kWindow, "Update aborted");
    default:
        return Tr(kWindow, "Unknown error");
    }
}

QString CUpdateSequence::GetUpdateSerialNumber() const
{
    std::lock_guard<std::mutex> lock(mTextMutex);
    return mUpdateSerialNumber;
}

void CUpdateSequence::ClearUpdateSerialNumber()
{
    std::lock_guard<std::mutex> lock(mTextMutex);
    mUpdateSerialNumber.clear();
}

double CUpdateSequence::Progress()
{
    // The transfer's own share follows the engine's fraction, which the file transfer moves.
    if (mUpdating.load() && mProgress.Phase() == CUpdateProgress::eTransfer)
        mProgress.Advance(CUpdateProgress::eTransfer, mEngine->GetProgress());
    return mProgress.Value();
}

QString CUpdateSequence::GetFirmwareFilePath() const
{
    std::lock_guard<std::mutex> lock(mTextMutex);
    return mFirmwareFilePath;
}

void CUpdateSequence::Message(const char* context, const char* text)
{
    mListener->UpdateProgressMessage(Tr(context, text));
}

void CUpdateSequence::Message(const QString& text)
{
    mListener->UpdateProgressMessage(text);
}

QString CUpdateSequence::DisplayName() const
{
    return ModuleDisplayName(CCmdEngine::sModuleNameMap.value(mEngine->GetModuleId()));
}

// ---------------------------------------------------------------------------------------------
// Begin: the checks and choices before the upload.

int CUpdateSequence::Refuse(int result, const QString& statusMessage)
{
    mUpdateResult.store(result);
    mUpdateFinished.store(true);
    if (!statusMessage.isEmpty())
        mListener->UpdateStatusMessage(statusMessage);
    return result;
}

bool CUpdateSequence::Release()
{
    const bool unlocked = mEngine->SetUploadLock(0) == 0;
    if (WriteState(eUpdateStateAborted) == 0 && unlocked) {
        DropPutBack();
        return true;
    }
    KeepPutBackPending();
    return false;
}

int CUpdateSequence::ReleaseAndRefuse(int result, const QString& statusMessage)
{
    if (Release())
        return Refuse(result, statusMessage);
    const QString locked = PutBackText();
    return Refuse(result, statusMessage.isEmpty() ? locked : statusMessage + QStringLiteral(" ") + locked);
}

int CUpdateSequence::Begin(const QString& connectedSerialNumber)
{
    if (mUpdating.load()) {
        qCDebug(lcUpdate) << "UpdatePushButtonChanged ignored: update in progress";
        return kIgnored;
    }
    mPhase.store(ePhaseNone);
    mDisconnectedPhase.store(ePhaseNone);
    mStoppedAnswering.store(false);
    {
        std::lock_guard<std::mutex> lock(mTextMutex);
        mFirmwareBefore.clear();
        mFirmwareAfter.clear();
        mConflictPorts.clear();
    }
    if (!mEngine->IsConnected())
        return Refuse(eUpdateNotConnected, Tr(kWindow, "Not Connected"));
    // A module of unknown type has no update: refuse before anything is written to it.
    if (mEngine->GetModuleId() == eModuleUnknown)
        return Refuse(eUpdateUploadUnavailable, Tr(kWindow, "Firmware update is not available for this module."));

    // An earlier update of this module that could not put it back does so now, before its lock is
    // read (with what the earlier update knew of its module); a put-back still pending for another
    // module stays pending.
    ApplyDeferredReset(connectedSerialNumber);
    mWrittenStates.store(0);
    mSerialRead.store(false);
    mPutBackRecorded.store(false);
    {
        std::lock_guard<std::mutex> lock(mTextMutex);
        mModuleSerialNumber = connectedSerialNumber;
    }
    mResetUpdateOnReconnect.store(IsResetPending(connectedSerialNumber));
    // The module is named by what it reports (an unprogrammed module may report an empty serial
    // number): read before anything is written, so that the put-back can be recorded at once.
    QString serialNumber;
    if (mEngine->GetSerialNumber(serialNumber) != 0)
        return Refuse(eUpdateNotConnected, QString());
    QString firmware;
    const bool firmwareRead = mEngine->GetFirmwareVersion(firmware) == 0;
    const QString name = DisplayName();
    {
        std::lock_guard<std::mutex> lock(mTextMutex);
        mModuleSerialNumber = serialNumber;
        mModuleName = name;
        mFirmwareBefore = firmwareRead ? firmware : QString();
    }
    mSerialRead.store(true);
    if (int result = CheckUploadAvailable())
        return result;
    if (WriteState(eUpdateStateLocked) != 0) {
        PutBack(eUpdateStateAborted);
        return Refuse(eUpdateNotConnected, QString());
    }
    if (int result = ChooseAndConfirmFile())
        return result;

    mUpdateFinished.store(false);
    {
        std::lock_guard<std::mutex> lock(mTextMutex);
        mUpdateSerialNumber = serialNumber;
    }
    mEngine->SetProgress(0.0f);
    mProgress.Start();
    mUpdating.store(true);
    return eUpdateSucceeded;
}

int CUpdateSequence::CheckUploadAvailable()
{
    bool allowed = false;
    mEngine->IsUpdateAllowed(allowed);
    if (!allowed)
        return Refuse(eUpdateUploadUnavailable, Tr(kWindow, "The device is busy.  Update ignored."));
    if (int result = TakeUploadLock())
        return result;
    return WaitForUploadLocation();
}

int CUpdateSequence::TakeUploadLock()
{
    unsigned lock = 0;
    unsigned state = 0;
    // A lock that cannot be read cannot be taken safely: nothing is written in that case.
    if (mEngine->GetUploadLock(lock) != 0)
        return Refuse(eUpdateUploadUnavailable, Tr(kWindow, "Device upload space unavailable."));
    const bool stateRead = mEngine->GetUpdateState(state) == 0;
    if (lock != 0)
        return Refuse(eUpdateUploadUnavailable, Tr(kWindow, "Another system is updating the device. Update ignored."));

    const bool written = mEngine->SetUploadLock(1) == 0;
    const bool readBack = mEngine->GetUploadLock(lock) == 0;
    if (lock == 1) {
        // The lock is this update's from now on, with the state the module showed when it was
        // taken: recorded before anything waits, so that a program that ends here (a signal, a
        // crash, a closed window) leaves the put-back to the next one.
        unsigned ours = 1u << eUpdateStateLocked;
        if (stateRead && state < 32)
            ours |= 1u << state;
        mWrittenStates.fetch_or(ours);
        mPutBackRecorded.store(RecordPutBack());
        return eUpdateSucceeded;
    }
    // The lock this program wrote must not stay behind when it cannot be confirmed.
    if (written && !readBack)
        mEngine->SetUploadLock(0);
    return Refuse(eUpdateUploadUnavailable, Tr(kWindow, "Device upload space unavailable."));
}

int CUpdateSequence::WaitForUploadLocation()
{
    QString location;
    mEngine->GetUploadLocation(location);
    QElapsedTimer clock;
    clock.start();
    const qint64 waitMs = Timing().uploadLocationWaitMs;
    while (location.size() < 2 && clock.elapsed() < waitMs) {
        mEngine->GetUploadLocation(location);
        mListener->ProcessPendingEvents();
    }
    if (location.size() >= 2)
        return eUpdateSucceeded;
    return ReleaseAndRefuse(eUpdateUploadUnavailable, Tr(kWindow, "Could not get upload location."));
}

int CUpdateSequence::ChooseAndConfirmFile()
{
    const QString path = mListener->ChooseFirmwareFile();
    if (path.isEmpty())
        return ReleaseAndRefuse(eUpdateAborted, QString());
    const QString text = Tr(kWindow, "Update the ") + DisplayName() + Tr(kWindow, " with ") +
                         QFileInfo(path).fileName() +
                         Tr(kWindow, "?\n\nThe update should take about 30 seconds and will require a reboot.");
    if (!mListener->ConfirmUpdate(Tr(kWindow, "Software Update Confirmation"), text))
        return ReleaseAndRefuse(eUpdateAborted, QString());
    {
        std::lock_guard<std::mutex> lock(mTextMutex);
        mFirmwareFilePath = path;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReleaseAndRefuse(eUpdateInvalidFile, Tr(kWindow, "Could not open firmware file."));
    return eUpdateSucceeded;
}

// ---------------------------------------------------------------------------------------------
// Transfer, verification and commit.

void CUpdateSequence::Fail(int result, const QString& message)
{
    if (!message.isEmpty())
        Message(message);
    mUpdateResult.store(result);
    mUpdateFinished.store(true);
    mResetUpdateOnReconnect.store(true);
}

void CUpdateSequence::Abort(int result)
{
    WriteState(eUpdateStateAborted);
    mUpdateResult.store(result);
    mUpdateFinished.store(true);
}

void CUpdateSequence::RunFirmware()
{
    mListener->ResetUpdateProgress(2);
    mRebootPending.store(false);
    mUpdateResult.store(eUpdateSucceeded);

    if (!Transfer() || !Verify() || !ConfirmCommit() || !Commit() || !WaitForCommitted())
        return;

    mRebootPending.store(true);
    const QString name = DisplayName();
    mListener->AnnounceReboot(name, Tr(kWindow, "The ") + name + Tr(kWindow, " must now reboot."));
}

bool CUpdateSequence::Transfer()
{
    mPhase.store(ePhaseTransfer);
    Message(kFirmware, "Transferring file... ");
    if (!mEngine->UploadFile(GetFirmwareFilePath())) {
        WriteState(eUpdateStateAborted);
        Message(kFirmware, "File transfer aborted");
        mUpdateResult.store(eUpdateTransferFailed);
        mUpdateFinished.store(true);
        return false;
    }
    if (WriteState(eUpdateStateTransferred) != 0) {
        Fail(eUpdateVerifyFailed, Tr(kFirmware, "File transfer failed"));
        return false;
    }
    Message(kFirmware, "File transfer succeeded");
    return true;
}

bool CUpdateSequence::Verify()
{
    mPhase.store(ePhaseVerification);
    mProgress.Enter(CUpdateProgress::eVerification);
    Message(kFirmware, "Verifying firmware image");
    if (mEngine->SetVerifyFileName(GetFirmwareFilePath()) != 0) {
        Fail(eUpdateVerifyFailed, Tr(kFirmware, "File verification request failed"));
        return false;
    }
    if (WriteState(eUpdateStateVerifying) != 0) {
        Fail(eUpdateVerifyFailed, Tr(kFirmware, "File verification failed"));
        return false;
    }
    unsigned state = 0;
    if (mEngine->GetVerifyState(state) != 0) {
        Fail(eUpdateVerifyFailed, Tr(kFirmware, "File verification state query failed"));
        return false;
    }
    const CUpdateTiming timing = Timing();
    for (int poll = 0; poll < timing.verifyPolls && ModuleState::VerificationRunning(state); ++poll) {
        QThread::msleep(timing.verifyPollMs);
        // The verification's time is not known: each poll moves on by the share of the longest wait.
        mProgress.Advance(CUpdateProgress::eVerification, double(poll + 1) / timing.verifyPolls);
        if (mEngine->GetVerifyState(state) != 0) {
            Fail(eUpdateVerifyFailed, Tr(kFirmware, "File verification state query failed."));
            return false;
        }
    }
    if (ModuleState::VerificationFailed(state)) {
        Abort(eUpdateVerifyFailed);
        return false;
    }
    Message(kFirmware, "Firmware image verified");
    if (WriteState(eUpdateStateVerified) != 0) {
        Fail(eUpdateVerifyFailed, Tr(kFirmware, "File verification state set failed"));
        return false;
    }
    return true;
}

bool CUpdateSequence::ConfirmCommit()
{
    if (mListener->ConfirmCommit(Tr(kFirmware, "Confirm Update"), Tr(kFirmware, "Commit Uploaded File?")))
        return true;
    mUpdateResult.store(eUpdateAborted);
    Release();
    mUpdateFinished.store(true);
    return false;
}

bool CUpdateSequence::Commit()
{
    mPhase.store(ePhaseCommit);
    mProgress.Enter(CUpdateProgress::eCommit);
    Message(kFirmware, "Committing firmware image");
    if (mEngine->RequestCommit() != 0) {
        Fail(eUpdateCommitFailed, Tr(kFirmware, "Failed to commit firmware image"));
        return false;
    }
    if (WriteState(eUpdateStateCommitting) != 0) {
        Fail(eUpdateCommitFailed, Tr(kFirmware, "Failed to commit firmware image."));
        return false;
    }
    unsigned state = 0;
    if (mEngine->GetCommitState(state) != 0) {
        Fail(eUpdateCommitFailed, Tr(kFirmware, "Failed querying firmware image commit state"));
        return false;
    }
    mListener->ResetUpdateProgress(2);
    mEngine->SetProgress(0.0f);
    const CUpdateTiming timing = Timing();
    for (int poll = 0; poll < timing.commitPolls && ModuleState::CommitRunning(state); ++poll) {
        QThread::msleep(timing.commitPollMs);
        unsigned percent = 0;
        if (mEngine->GetCommitState(state) != 0 || mEngine->GetCommitProgress(percent) != 0) {
            Fail(eUpdateCommitFailed);
            return false;
        }
        const unsigned bounded = std::min(percent, 100u);
        mEngine->SetProgress(float(bounded) / 100.0f);
        mProgress.Advance(CUpdateProgress::eCommit, bounded / 100.0);
    }
    if (!ModuleState::CommitDone(state)) {
        Message(kFirmware, "Firmware update FAILED!");
        Abort(eUpdateCommitFailed);
        return false;
    }
    return true;
}

bool CUpdateSequence::WaitForCommitted()
{
    // Every read counts here: a state that cannot be read is not taken for committed.
    unsigned state = 0;
    if (mEngine->GetUpdateState(state) != 0) {
        Fail(eUpdateCommitFailed);
        return false;
    }
    const CUpdateTiming timing = Timing();
    for (int poll = 0; poll < timing.committedStatePolls && state != eUpdateStateCommitted; ++poll) {
        QThread::msleep(timing.committedStatePollMs);
        if (mEngine->GetUpdateState(state) != 0) {
            Fail(eUpdateCommitFailed);
            return false;
        }
    }
    // A module that never reports update state 6 counts as committed after the last read: the
    // commit state (3, or 0 throughout) has already said so.
    Message(kFirmware, "Firmware image committed");
    if (WriteState(eUpdateStateCommitted) != 0) {
        Fail(eUpdateCommitFailed);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Reboot and the wait for the module's return.

void CUpdateSequence::DisconnectModule()
{
    // The port is shared with whoever finds the module again: the link closes it under the
    // engine's lock, held here until the serial number is cleared too.
    auto lock = mEngine->LockTransactions();
    CLinkPort(mEngine).Disconnect();
    ClearUpdateSerialNumber();
}

void CUpdateSequence::RunReconnect()
{
    if (mUpdateFinished.load() || !mRebootPending.load()) {
        qCDebug(lcUpdate) << "ReconnectThread Aborted";
        return;
    }
    mListener->ResetUpdateProgress(2);
    mProgress.Enter(CUpdateProgress::eReturn);
    if (mReconnecting.load()) {
        Message(kReconnect, "Connection in progress - Module reconnect failed.");
        mUpdateResult.store(eUpdateReconnectFailed);
        mUpdateFinished.store(false);
    } else {
        mReconnecting.store(true);
        Message(kReconnect, "Reconnecting...");
        if (!RequestRebootAndDisconnect())
            return;
        WaitForModuleReturn();
        mReconnecting.store(false);
    }
    if (mUpdateFinished.load() && mEngine->IsConnected()) {
        Message(kReconnect, "Connected to the module.");
        mUpdateResult.store(eUpdateSucceeded);
        QString firmware;
        if (mEngine->GetFirmwareVersion(firmware) == 0) {
            std::lock_guard<std::mutex> lock(mTextMutex);
            mFirmwareAfter = firmware;
        }
    }
}

bool CUpdateSequence::RequestRebootAndDisconnect()
{
    // From the reboot request on, the module going away is what it is asked to do.
    mPhase.store(ePhaseRebootWait);
    if (WriteState(eUpdateStateRebooting) != 0) {
        mUpdateResult.store(eUpdateRebootFailed);
        mUpdateFinished.store(true);
        mResetUpdateOnReconnect.store(true);
        return false;
    }
    const bool requested = mEngine->RequestReboot(1) == 0;
    DisconnectModule();
    mModuleReturned.store(false);
    if (!requested) {
        mUpdateResult.store(eUpdateRebootFailed);
        Message(kReconnect, "Module update failed.");
        mUpdateFinished.store(true);
        mResetUpdateOnReconnect.store(true);
        return false;
    }
    return true;
}

void CUpdateSequence::WaitForModuleReturn()
{
    mPhase.store(ePhaseRebootWait);
    QString message = Tr(kReconnect, "Rebooting the module...");
    Message(message);
    mListener->UpdateStatusMessage(Tr(kReconnect, "Waiting for reboot to complete"));

    QString serialNumber;
    {
        std::lock_guard<std::mutex> lock(mTextMutex);
        serialNumber = mModuleSerialNumber;
    }
    const CUpdateTiming timing = Timing();
    int waited = 0;
    while (waited < timing.reconnectPolls) {
        QThread::msleep(timing.reconnectPollMs);
        ++waited;
        // Only the updated module counts: another module found meanwhile is not a return.
        const bool announced = mModuleReturned.exchange(false) || mListener->PollModuleReturn(serialNumber);
        if (announced && IsModuleConnected(serialNumber)) {
            std::lock_guard<std::mutex> lock(mTextMutex);
            mConflictPorts.clear();
            mUpdateFinished.store(true);
            return;
        }
        mProgress.Advance(CUpdateProgress::eReturn, double(waited) / timing.reconnectPolls);
        // A serial number on several ports identifies no module: the wait goes on.
        const QStringList conflict = mListener->ReturnConflictPorts();
        if (!conflict.isEmpty()) {
            std::lock_guard<std::mutex> lock(mTextMutex);
            mConflictPorts = conflict;
        }
        message += QLatin1Char('.');
        Message(message);
    }
    mUpdateResult.store(eUpdateReconnectFailed);
    qCDebug(lcUpdate).noquote() << QString("  Update not completed.  Waited %1 seconds.").arg(waited);
}

// ---------------------------------------------------------------------------------------------
// Cleanup.

void CUpdateSequence::RunCleanup()
{
    const int result = mUpdateResult.load();
    const bool succeeded = mUpdateFinished.load() && result == eUpdateSucceeded;
    QString outcome = Tr(kCleanup, "Update Succeeded");
    if (succeeded) {
        mProgress.Complete();
        Message(outcome);
        // The module's reboot has cleared its lock: nothing is left to put back.
        DropPutBack();
    } else {
        // One read tells both whether the module went away and whether it can be put back now.
        const bool connected = IsModuleConnected(GetModuleSerialNumber());
        NoteCause(connected);
        outcome = FailureText(result);
        Message(outcome);
        PutBack(eUpdateStateReset, connected);
    }
    ReportOutcome(outcome);
    // Writing the same version again is legitimate, but the user is told so.
    if (succeeded && FirmwareChanged() == false)
        mListener->UpdateStatusMessage(
            Tr(kCleanup, "Update succeeded, but the firmware version of the %1 %2 "
                         "did not change: %3 before the update, %4 after it")
                .arg(DisplayName(), GetModuleSerialNumber(), FirmwareBefore(), FirmwareAfter()));

    mSucceeded.store(succeeded);
    mUpdating.store(false);
    mReconnecting.store(false);
    mUpdateFinished.store(false);
    mRebootPending.store(false);
    mListener->UpdateEnded(succeeded, result, UpdateResultText(result));
}

int CUpdateSequence::Run(const QString& connectedSerialNumber)
{
    if (int result = Begin(connectedSerialNumber))
        return result;
    RunFirmware();
    RunReconnect();
    RunCleanup();
    if (Succeeded())
        return eUpdateSucceeded;
    const int result = GetResult();
    return result == eUpdateSucceeded ? eUpdateReconnectFailed : result;
}

bool CUpdateSequence::ApplyDeferredReset(const QString& serialNumber)
{
    // A running update owns its module: the put-back waits for its end.
    if (mUpdating.load())
        return false;
    // This program's last update could not record its put-back: it is done from its own states.
    if (mResetUpdateOnReconnect.load() && !mPutBackRecorded.load() && mSerialRead.load() &&
        serialNumber == GetModuleSerialNumber() && IsModuleConnected(serialNumber)) {
        const int outcome = PutBackIfOurs();
        if (outcome >= 0)
            mResetUpdateOnReconnect.store(false);
        return outcome > 0;
    }
    if (serialNumber.isEmpty())
        return false;
    const bool written = PutBackPending(mEngine, PendingResets(), serialNumber);
    // A put-back of this program that could not be recorded stays to do.
    const bool unrecorded = mResetUpdateOnReconnect.load() && !mPutBackRecorded.load();
    mResetUpdateOnReconnect.store(IsResetPending(GetModuleSerialNumber()) || unrecorded);
    return written;
}

bool CUpdateSequence::PutBackPending(CCmdEngine* engine, const CPendingResets& pending, const QString& serialNumber)
{
    return CModuleLink::PutBackPending(engine, pending, serialNumber);
}

bool CUpdateSequence::AwaitReturnAndPutBack()
{
    const QString serialNumber = GetModuleSerialNumber();
    if (!mResetUpdateOnReconnect.load())
        return true;
    const CUpdateTiming timing = Timing();
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (mListener->PollModuleReturn(serialNumber) && IsModuleConnected(serialNumber)) {
            // A recorded put-back goes through its entry; one that could not be recorded is
            // done with this update's own states.
            if (mPutBackRecorded.load()) {
                ApplyDeferredReset(serialNumber);
                if (!IsResetPending(serialNumber)) {
                    mPutBackRecorded.store(false);
                    mResetUpdateOnReconnect.store(false);
                    return true;
                }
            } else if (PutBackIfOurs() >= 0) {
                mResetUpdateOnReconnect.store(false);
                return true;
            }
        }
        if (clock.elapsed() >= timing.returnWaitMs)
            return false;
        QThread::msleep(timing.returnPollMs);
    }
}

void CUpdateSequence::NoteCause(bool connected)
{
    const int phase = mPhase.load();
    if (connected || phase == ePhaseNone || phase == ePhaseRebootWait)
        return;
    // The module no longer answers during the phase. One pulled out hangs up its port, which the
    // first failed read or write closes; one that merely stopped answering leaves the port open.
    mStoppedAnswering.store(CLinkPort(mEngine).IsOpen());
    mDisconnectedPhase.store(phase);
}

QString CUpdateSequence::FailureText(int result) const
{
    const QString cause = FailureCause();
    return Tr(kCleanup, "Update Failed: %1").arg(cause.isEmpty() ? UpdateResultText(result) : cause);
}

void CUpdateSequence::ReportOutcome(const QString& outcome)
{
    QString text = outcome;
    // Still locked whenever the put-back could not be written, even if it could not be recorded.
    if (mResetUpdateOnReconnect.load())
        text += QStringLiteral(". ") + LockedText();
    QString name;
    {
        std::lock_guard<std::mutex> lock(mTextMutex);
        name = mModuleName;
    }
    mListener->UpdateStatusMessage(Tr(kCleanup, "%1 %2: %3").arg(name, GetModuleSerialNumber(), text));
}

CPendingResets CUpdateSequence::PendingResets() const
{
    std::lock_guard<std::mutex> lock(mTextMutex);
    return mPendingResets;
}

bool CUpdateSequence::IsModuleConnected(const QString& serialNumber)
{
    // An empty serial number counts only when the module itself reported it.
    if ((serialNumber.isEmpty() && !mSerialRead.load()) || !mEngine->IsConnected())
        return false;
    QString connected;
    return mEngine->GetSerialNumber(connected) == 0 && connected == serialNumber;
}

void CUpdateSequence::PutBack(int state)
{
    PutBack(state, IsModuleConnected(GetModuleSerialNumber()));
}

void CUpdateSequence::PutBack(int state, bool connected)
{
    const QString serialNumber = GetModuleSerialNumber();
    const CPendingResets pending = PendingResets();
    // Written only to the module being updated, and only while it is connected; any other module
    // connected meanwhile is left alone.
    if (connected && WriteState(state) == 0 && mEngine->SetUploadLock(0) == 0) {
        pending.Remove(serialNumber);
        mPutBackRecorded.store(false);
        mResetUpdateOnReconnect.store(false);
        return;
    }
    KeepPutBackPending();
}

void CUpdateSequence::KeepPutBackPending()
{
    // Kept for whichever program of this host connects the module next, with every state this
    // update wrote (a state written just before a refused unlock included).
    mPutBackRecorded.store(RecordPutBack());
    mResetUpdateOnReconnect.store(true);
}

bool CUpdateSequence::RecordPutBack()
{
    // An empty serial number cannot name the module on its next connection: nothing is recorded.
    const QString serialNumber = GetModuleSerialNumber();
    return !serialNumber.isEmpty() &&
           PendingResets().Record({serialNumber, mWrittenStates.load(), QDateTime::currentDateTimeUtc()});
}

void CUpdateSequence::DropPutBack()
{
    if (mPutBackRecorded.exchange(false))
        PendingResets().Remove(GetModuleSerialNumber());
}

int CUpdateSequence::PutBackIfOurs()
{
    unsigned lock = 0;
    unsigned state = 0;
    if (mEngine->GetUploadLock(lock) != 0 || mEngine->GetUpdateState(state) != 0)
        return -1;
    if (lock != 1 || state >= 32 || (mWrittenStates.load() & (1u << state)) == 0)
        return 0;
    if (WriteState(eUpdateStateAborted) != 0 || mEngine->SetUploadLock(0) != 0)
        return -1;
    return 1;
}

bool CUpdateSequence::PutBackNow(int waitMs, std::unique_lock<std::recursive_mutex>& lock)
{
    lock = mEngine->TryLockTransactions(waitMs);
    if (!lock.owns_lock())
        return mWrittenStates.load() == 0;
    if (mWrittenStates.load() == 0)
        return true;
    if (!IsModuleConnected(GetModuleSerialNumber()) || PutBackIfOurs() < 0)
        return false;
    DropPutBack();
    mResetUpdateOnReconnect.store(false);
    return true;
}

QString CUpdateSequence::GetModuleSerialNumber() const
{
    std::lock_guard<std::mutex> lock(mTextMutex);
    return mModuleSerialNumber;
}

bool CUpdateSequence::IsResetPending(const QString& serialNumber) const
{
    return !serialNumber.isEmpty() && PendingResets().Find(serialNumber).has_value();
}
