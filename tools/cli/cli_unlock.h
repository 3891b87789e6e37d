#pragma once

#include <QString>

class CCliOptions;
class CCliOutput;

// `unlock [--force] [--yes]`: releases the chosen module's update lock. Without --force only a
// lock that an update of this host left behind (recorded in its pending put-backs) is released;
// --force releases any lock after a question on the terminal (or --yes), since another host may
// be updating the module.
class CCliUnlock
{
public:
    CCliUnlock(const CCliOptions& options, CCliOutput& output) : mOptions(options), mOutput(output) {}
    int Run();

private:
    int Done(const QString& serial, bool released, const QString& text);
    bool Confirm(const QString& question) const;

    const CCliOptions& mOptions;
    CCliOutput& mOutput;
};
