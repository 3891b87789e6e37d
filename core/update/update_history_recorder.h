#pragma once

#include "update_history.h"

#include <QElapsedTimer>

class CCmdEngine;

// Keeps one firmware update's log entry: Start() when the update begins (time, module, firmware
// before), Finish() when it has ended (firmware after, image, result, duration), which appends
// the entry to the update history. Module reads that fail leave the fields empty; a history that
// cannot be written changes nothing for the update.
class CUpdateHistoryRecorder
{
public:
    explicit CUpdateHistoryRecorder(const QString& historyPath = CUpdateHistory::DefaultPath()) : mHistory(historyPath)
    {
    }

    // engine: connected to the module about to be updated.
    void Start(CCmdEngine* engine, const QString& serial);
    // engine: the same engine; its firmware version is read when it is connected to the module
    // with the serial number of Start() (read again from the module). Does nothing
    // when Start() was not called since the last Finish(). True when the entry was written.
    bool Finish(CCmdEngine* engine, const QString& imageFile, int result);
    // The update was abandoned before its end (the program closed): recorded as interrupted,
    // without asking the module, which the update may still hold.
    bool FinishInterrupted(const QString& imageFile);

private:
    CUpdateHistory mHistory;
    CUpdateHistory::Entry mEntry;
    QElapsedTimer mClock;
    bool mStarted = false;
};
