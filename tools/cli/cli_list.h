#pragma once

class CCliOptions;
class CCliOutput;

// `list`: every module found, one row each.
class CCliList
{
public:
    CCliList(const CCliOptions& options, CCliOutput& output) : mOptions(options), mOutput(output) {}
    int Run();

private:
    const CCliOptions& mOptions;
    CCliOutput& mOutput;
};
