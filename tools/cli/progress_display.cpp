/*
 * Shows the progress of several updates from one background thread, while the update threads
 * report phases and messages. All of them share the entries and the bar's state under one mutex;
 * the methods ending in Locked expect the caller to hold it. Each Reset() starts a new phase, and
 * the sampling loop then raises the percentage from the engine's fraction. On a terminal the bar
 * is one line that is erased before other text is written.
 */
#include "progress_display.h"

#include "cli_output.h"
#include "cmd_engine.h"

#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

constexpr std::chrono::milliseconds kSamplePeriod{500};
constexpr int kBarWidth = 24;

} // namespace

// JSON output turns the terminal mode off, so no bar is drawn even when standard error is a
// terminal.
CProgressDisplay::CProgressDisplay(CCliOutput& output, bool terminal, bool prefixSerial)
    : mOutput(output), mTerminal(terminal && !output.IsJson()), mPrefixSerial(prefixSerial)
{
}

CProgressDisplay::~CProgressDisplay()
{
    // Destroying a std::thread that is still joinable would end the program.
    Stop();
}

// Meant for one run per object: mStop is never set back, and assigning over a running thread would
// end the program.
void CProgressDisplay::Start()
{
    mThread = std::thread(&CProgressDisplay::Loop, this);
}

// Can be called again, as the destructor does: the second time there is no thread left to join.
void CProgressDisplay::Stop()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Set under the mutex, so the loop cannot miss it between its test and its wait. The lock
        // is released before join(), since the loop needs it to finish.
        mStop = true;
    }
    mWake.notify_all();
    if (mThread.joinable())
        mThread.join();
    std::lock_guard<std::mutex> lock(mMutex);
    ClearBarLocked();
}

void CProgressDisplay::Add(const QString& serial, CCmdEngine* engine)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Only the pointer is kept and the sampling thread uses it, so the engine must live until
    // Stop() has returned. The entry starts in mode 0 and stays hidden until a Reset() with mode
    // 2.
    mEntries.push_back(Entry{serial, engine});
}

void CProgressDisplay::Reset(const QString& serial, int mode)
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (Entry& entry : mEntries) {
        if (entry.serial != serial)
            continue;
        entry.mode = mode;
        entry.percent = 0;
        // Every call counts, whatever the mode, so the number of resets alone decides the phase
        // name: the first is "transfer", the second "commit", later ones "reconnect".
        ++entry.phase;
    }
}

QString CProgressDisplay::PhaseName(int phase)
{
    switch (phase) {
    case 1:
        return QStringLiteral("transfer");
    case 2:
        return QStringLiteral("commit");
    default:
        return QStringLiteral("reconnect");
    }
}

void CProgressDisplay::Message(const QString& serial, const QString& text)
{
    if (mOutput.IsJson())
        return;
    std::lock_guard<std::mutex> lock(mMutex);
    ClearBarLocked();
    // One message is one line: a module text inside it cannot start another.
    const QString shown = CCliOutput::EscapeModuleText(text);
    mOutput.Text(mPrefixSerial ? QStringLiteral("[%1] %2").arg(CCliOutput::EscapeModuleText(serial), shown) : shown);
    DrawBarLocked();
}

// Holds the mutex until a line is entered, so neither the bar nor a message from another update
// can break into the question. Those threads wait meanwhile.
QString CProgressDisplay::Ask(const QString& question)
{
    std::lock_guard<std::mutex> lock(mMutex);
    ClearBarLocked();
    std::fputs(CCliOutput::EscapeLine(question).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    std::string line;
    if (!std::getline(std::cin, line))
        line.clear();
    return QString::fromLocal8Bit(line.c_str());
}

void CProgressDisplay::Loop()
{
    std::unique_lock<std::mutex> lock(mMutex);
    while (!mStop) {
        // Gives the mutex up while waiting. The condition lets Stop() end the wait early and
        // ignores chance wake-ups.
        mWake.wait_for(lock, kSamplePeriod, [this] { return mStop; });
        if (!mStop)
            SampleLocked();
    }
}

void CProgressDisplay::SampleLocked()
{
    bool changed = false;
    for (Entry& entry : mEntries) {
        if (entry.mode != 2 || !entry.engine->IsConnected())
            continue;
        const float fraction = entry.engine->GetProgress();
        // Bounded before the conversion (NaN counts as 0): a value out of range would not convert.
        const double bounded = fraction >= 1.0f ? 1.0 : (fraction > 0.0f ? double(fraction) : 0.0);
        const int percent = int(std::floor(bounded * 100.0));
        // Keeps the value from falling and skips repeats: 0.376 gives 37, and a later 0.372 is
        // ignored. As a phase starts at 0, 0% itself is not reported.
        if (percent <= entry.percent)
            continue;
        entry.percent = percent;
        changed = true;
        if (!mTerminal)
            ShowLocked(entry);
    }
    if (changed && mTerminal)
        DrawBarLocked();
}

void CProgressDisplay::ShowLocked(const Entry& entry)
{
    if (mOutput.IsJson()) {
        mOutput.JsonLine(QJsonObject{{"event", "progress"},
                                     {"serial", entry.serial},
                                     {"phase", PhaseName(entry.phase)},
                                     {"percent", entry.percent}});
        return;
    }
    mOutput.Diagnostic(
        QStringLiteral("%1%2 %3%")
            .arg(mPrefixSerial ? CCliOutput::EscapeModuleText(entry.serial) + ": " : QString(), PhaseName(entry.phase))
            .arg(entry.percent));
}

void CProgressDisplay::DrawBarLocked()
{
    if (!mTerminal)
        return;
    QStringList parts;
    for (const Entry& entry : mEntries) {
        if (entry.mode != 2)
            continue;
        const QString prefix = mPrefixSerial ? CCliOutput::EscapeModuleText(entry.serial) + " " : QString();
        // Nothing to measure while the module reboots.
        if (entry.phase > 2) {
            parts.append(prefix + PhaseName(entry.phase) + QStringLiteral("..."));
            continue;
        }
        // Whole-number division rounds down: 37% gives 37 * 24 / 100 = 8 marks and 16 dashes. The
        // percentage stays within 0 to 100, so neither count is negative.
        const int filled = entry.percent * kBarWidth / 100;
        parts.append(QStringLiteral("%1%2 [%3%4] %5%")
                         .arg(prefix, PhaseName(entry.phase))
                         .arg(QString(filled, QLatin1Char('#')), QString(kBarWidth - filled, QLatin1Char('-')))
                         .arg(entry.percent, 3));
    }
    // Returns to the first column and erases the old line, so a shorter bar leaves no remains.
    // With no line feed at the end, the next drawing lands on the same line.
    const QByteArray line = "\r\033[K" + parts.join(QStringLiteral("  ")).toLocal8Bit();
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
    mBarShown = true;
}

void CProgressDisplay::ClearBarLocked()
{
    // Without a bar on screen no control characters are written, which keeps them out of
    // redirected output.
    if (!mBarShown)
        return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    mBarShown = false;
}
