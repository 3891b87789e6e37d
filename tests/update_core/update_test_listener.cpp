/*
 * Each callback records what the update sequence reports and answers from the public fields a test
 * has set. The two message lists sit behind mMutex and are read through copying accessors, while
 * the other records are plain fields. Progress messages also trigger sampling of the engine's
 * progress.
 */
#include "update_test_listener.h"

#include "cmd_engine.h"

void UpdateTestListener::UpdateStatusMessage(const QString& message)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mStatusMessages << message;
}

void UpdateTestListener::UpdateProgressMessage(const QString& message)
{
    // The text must match exactly, otherwise the sample keeps its initial -1. Both samples are
    // taken before mMutex is locked, so the engine is not called with it held.
    if (message == "File transfer succeeded")
        progressAfterTransfer = mEngine->GetProgress();
    if (message == "Firmware image committed")
        progressAtCommitted = mEngine->GetProgress();
    std::lock_guard<std::mutex> lock(mMutex);
    mMessages << message;
}

void UpdateTestListener::ResetUpdateProgress(int progressMode)
{
    progressResets << progressMode;
}

QString UpdateTestListener::ChooseFirmwareFile()
{
    if (beforeFileAnswer)
        beforeFileAnswer();
    return firmwareFile;
}

bool UpdateTestListener::ConfirmUpdate(const QString& title, const QString& message)
{
    dialogs << title + "|" + message;
    return confirmUpdate;
}

bool UpdateTestListener::ConfirmCommit(const QString& title, const QString& message)
{
    dialogs << title + "|" + message;
    // Runs before confirmCommit is read, so the hook can still change the answer.
    if (beforeCommitAnswer)
        beforeCommitAnswer();
    return confirmCommit;
}

void UpdateTestListener::AnnounceReboot(const QString& title, const QString& message)
{
    dialogs << title + "|" + message;
}

bool UpdateTestListener::PollModuleReturn(const QString& serialNumber)
{
    // Counts the poll even when reconnect is null and the result is therefore false.
    ++reconnectPolls;
    return reconnect && reconnect(serialNumber);
}

void UpdateTestListener::UpdateEnded(bool succeeded, int result, const QString& resultText)
{
    ended = true;
    endedSucceeded = succeeded;
    endedResult = result;
    endedText = resultText;
}

QStringList UpdateTestListener::Messages() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mMessages;
}

QStringList UpdateTestListener::StatusMessages() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mStatusMessages;
}

QStringList UpdateTestListener::FoldedMessages() const
{
    QStringList folded;
    for (const QString& message : Messages()) {
        // "Wait", "Wait.", "Wait.." end as the single entry "Wait..", since each adds one stop to
        // the entry it replaces. An exact repeat leaves an empty remainder and gets its own entry.
        if (!folded.isEmpty() && message.startsWith(folded.last()) && message.mid(folded.last().size()) == ".")
            folded.last() = message;
        else
            folded << message;
    }
    return folded;
}

QString UpdateTestListener::LastMessage() const
{
    const QStringList messages = Messages();
    return messages.isEmpty() ? QString() : messages.last();
}
