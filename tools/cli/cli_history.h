#pragma once

class CCliOptions;
class CCliOutput;

// `history [--serial S]`: the firmware updates logged by the window and by qlixctl, oldest first.
class CCliHistory
{
public:
    CCliHistory(const CCliOptions& options, CCliOutput& output) : mOptions(options), mOutput(output) {}
    int Run();

private:
    const CCliOptions& mOptions;
    CCliOutput& mOutput;
};
