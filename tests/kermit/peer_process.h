#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// A Kermit program run as the module's receiver, in its own working directory.
class CPeerProcess
{
public:
    // Starts argv in dir; with stdioOnTty the program's standard input and output are the tty
    // at ttyPath, otherwise they are /dev/null.
    CPeerProcess(const std::vector<std::string>& argv, const std::string& dir, const std::string& ttyPath,
                 bool stdioOnTty);
    // Starts argv in dir with standard input and output on the open descriptor stdioFd.
    CPeerProcess(const std::vector<std::string>& argv, const std::string& dir, int stdioFd);
    ~CPeerProcess();
    CPeerProcess(const CPeerProcess&) = delete;
    CPeerProcess& operator=(const CPeerProcess&) = delete;

    // Waits for the program to end; its exit status, or -1 when it had to be killed.
    int Wait(int timeoutMs);
    // User and system CPU time of the program, once Wait has seen it end.
    double CpuSeconds() const { return mCpuSeconds; }

private:
    void Start(const std::vector<std::string>& argv, const std::string& dir, int stdioFd, const char* stdioPath);

    pid_t mPid = -1;
    double mCpuSeconds = 0;
};

bool ProgramAvailable(const char* name);
