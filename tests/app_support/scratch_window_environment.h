#pragma once

#include <QTemporaryDir>

// A program that drives the window keeps the window's settings and the update state (history,
// pending put-backs) in a scratch folder, never the user's own, and runs offscreen unless told
// otherwise. Construct it before the application object, call ConfigureApplication() after.
class ScratchWindowEnvironment
{
public:
    ScratchWindowEnvironment();
    ScratchWindowEnvironment(const ScratchWindowEnvironment&) = delete;
    ScratchWindowEnvironment& operator=(const ScratchWindowEnvironment&) = delete;

    // Qt's own file dialogs (so the drivers can answer them) and the window's settings names.
    static void ConfigureApplication();

private:
    QTemporaryDir mScratch;
};
