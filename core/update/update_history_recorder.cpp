/*
 * Builds one history entry across two calls: Start() resets it and takes the state before the
 * update, then Finish() or FinishInterrupted() completes and appends it. Both clear mStarted
 * first, so a second finishing call returns false and appends nothing.
 */
#include "update_history_recorder.h"

#include "cmd_engine.h"
#include "update_sequence.h"

#include <QFileInfo>

void CUpdateHistoryRecorder::Start(CCmdEngine* engine, const QString& serial)
{
    mEntry = CUpdateHistory::Entry{};
    mEntry.time = QDateTime::currentDateTimeUtc();
    mEntry.serial = serial;
    if (engine) {
        mEntry.type = CCmdEngine::sModuleNameMap.value(engine->GetModuleId());
        // The caller's serial number takes precedence; Finish() later compares the module against
        // whichever value ends up here.
        if (mEntry.serial.isEmpty())
            engine->GetSerialNumber(mEntry.serial);
        if (engine->IsConnected())
            engine->GetFirmwareVersion(mEntry.firmwareBefore);
    }
    mClock.start();
    mStarted = true;
}

bool CUpdateHistoryRecorder::Finish(CCmdEngine* engine, const QString& imageFile, int result)
{
    if (!mStarted)
        return false;
    mStarted = false;
    mEntry.durationMs = mClock.elapsed();
    // Only the updated module's version counts: whatever else the engine may be connected to
    // leaves the field empty.
    QString serial;
    if (engine && engine->IsConnected() && engine->GetSerialNumber(serial) == 0 && serial == mEntry.serial) {
        QString version;
        if (engine->GetFirmwareVersion(version) == 0)
            mEntry.firmwareAfter = version;
    }
    mEntry.imageFile = QFileInfo(imageFile).fileName();
    // Hashed from the full path only now, so the sum describes the file as it is when the update
    // ends.
    mEntry.imageSha256 = imageFile.isEmpty() ? QString() : CUpdateHistory::FileSha256(imageFile);
    mEntry.result = result;
    // Passing true selects the untranslated English text, whatever the interface language.
    mEntry.resultText = CUpdateSequence::UpdateResultText(result, true);
    return mHistory.Append(mEntry);
}

bool CUpdateHistoryRecorder::FinishInterrupted(const QString& imageFile)
{
    if (!mStarted)
        return false;
    mStarted = false;
    mEntry.durationMs = mClock.elapsed();
    mEntry.imageFile = QFileInfo(imageFile).fileName();
    mEntry.imageSha256 = imageFile.isEmpty() ? QString() : CUpdateHistory::FileSha256(imageFile);
    // firmwareAfter stays empty, as Start() left it.
    mEntry.result = eUpdateAborted;
    mEntry.resultText = QStringLiteral("Interrupted: the program was closed during the update");
    return mHistory.Append(mEntry);
}
