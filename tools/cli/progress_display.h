#pragma once

#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class CCmdEngine;
class CCliOutput;

// The progress of one or more running updates. Every 500 ms it samples each module's engine
// progress fraction (as the window's update timer does) while that module's progress display is
// on and its engine connected; the shown value never moves backwards until the next reset.
// Human mode: a bar line on standard error when it is a terminal (one line for all modules),
// plain percentage lines otherwise. JSON mode: "progress" events on standard output.
class CProgressDisplay
{
public:
    CProgressDisplay(CCliOutput& output, bool terminal, bool prefixSerial);
    ~CProgressDisplay();
    CProgressDisplay(const CProgressDisplay&) = delete;
    CProgressDisplay& operator=(const CProgressDisplay&) = delete;

    void Add(const QString& serial, CCmdEngine* engine);
    // The display starts again from 0; mode 2 follows the engine, mode 0 stops following it.
    void Reset(const QString& serial, int mode);
    // A human message line on standard output, without tearing the bar.
    void Message(const QString& serial, const QString& text);
    // Asks a question on the terminal (standard error) and reads one line from standard input.
    QString Ask(const QString& question);

    void Start();
    void Stop();

private:
    struct Entry {
        QString serial;
        CCmdEngine* engine;
        int mode = 0;
        int percent = 0;
        int phase = 0;
    };

    void Loop();
    void SampleLocked();
    void ShowLocked(const Entry& entry);
    void DrawBarLocked();
    void ClearBarLocked();
    static QString PhaseName(int phase);

    CCliOutput& mOutput;
    const bool mTerminal;
    const bool mPrefixSerial;
    std::mutex mMutex;
    std::condition_variable mWake;
    std::vector<Entry> mEntries; // guarded by mMutex
    bool mStop = false;          // guarded by mMutex
    bool mBarShown = false;      // guarded by mMutex
    std::thread mThread;
};
