#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A peer program (a Kermit sender or receiver) run as a child process in its own session and
// working directory, with its standard error on /dev/null. Killed when still running at the end.
class CPeerProcess
{
public:
    // Starts argv in dir; with stdioOnTty the program's standard input and output are the tty
    // at ttyPath, otherwise they are /dev/null.
    CPeerProcess(const std::vector<std::string>& argv, const std::string& dir, const std::string& ttyPath,
                 bool stdioOnTty);
    // Starts argv in dir with standard input and output on the open descriptor stdioFd; with
    // controllingTty that descriptor, a tty, becomes the program's controlling terminal.
    CPeerProcess(const std::vector<std::string>& argv, const std::string& dir, int stdioFd,
                 bool controllingTty = false);
    ~CPeerProcess();
    CPeerProcess(const CPeerProcess&) = delete;
    CPeerProcess& operator=(const CPeerProcess&) = delete;

    // Waits for the program to end; its exit status, or -1 when it had to be killed.
    int Wait(int timeoutMs);
    // User and system CPU time of the program, once Wait has seen it end.
    double CpuSeconds() const { return mCpuSeconds; }
    // Without waiting: the exit status once the program has ended (-1 when a signal ended it),
    // nothing while it runs.
    std::optional<int> Poll();

private:
    void Start(const std::vector<std::string>& argv, const std::string& dir, int stdioFd, const char* stdioPath,
               bool controllingTty);

    pid_t mPid = -1;
    double mCpuSeconds = 0;
};

bool ProgramAvailable(const char* name);
