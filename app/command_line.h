#pragma once

// Outcome of reading the program's switches.
struct CommandLine {
    bool run = true; // false: the program ends at once with exitCode
    int exitCode = 0;
    int operatingMode = 0; // 0 end-user mode, 1 manufacturing mode
};

// Reads the switches (argv[1] onwards), printing the usage text or an error to standard output
// where the switches ask for it.
CommandLine ParseCommandLine(int argc, char** argv);
