/*
 * Runs a program as a child in its own session, with standard input and output on a descriptor or
 * path and standard error discarded. Both constructors fork through Start, Poll collects the exit
 * without blocking, Wait repeats Poll, and the destructor kills a child not yet collected. They
 * share mPid, which is positive only while there is a child to collect, so a process id that the
 * system may have reused is not signalled.
 */
#include "peer_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

CPeerProcess::CPeerProcess(const std::vector<std::string>& argv, const std::string& dir, const std::string& ttyPath,
                           bool stdioOnTty)
{
    Start(argv, dir, -1, stdioOnTty ? ttyPath.c_str() : "/dev/null", false);
}

CPeerProcess::CPeerProcess(const std::vector<std::string>& argv, const std::string& dir, int stdioFd,
                           bool controllingTty)
{
    Start(argv, dir, stdioFd, nullptr, controllingTty);
}

void CPeerProcess::Start(const std::vector<std::string>& argv, const std::string& dir, int stdioFd,
                         const char* stdioPath, bool controllingTty)
{
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    mPid = fork();
    // A failed fork returns here too, with mPid at -1: Poll then gives nothing and Wait returns -1
    // at once.
    if (mPid != 0)
        return;
    // Must come before TIOCSCTTY, since only a session leader can take a controlling terminal.
    setsid();
    if (controllingTty)
        ioctl(stdioFd, TIOCSCTTY, 0);
    if (chdir(dir.c_str()) != 0)
        _exit(126);
    const int io = stdioFd >= 0 ? stdioFd : open(stdioPath, O_RDWR);
    const int null = open("/dev/null", O_RDWR);
    if (io < 0 || null < 0)
        _exit(126);
    dup2(io, 0);
    dup2(io, 1);
    dup2(null, 2);
    execvp(args[0], args.data());
    _exit(127);
}

CPeerProcess::~CPeerProcess()
{
    if (mPid > 0) {
        kill(mPid, SIGKILL);
        waitpid(mPid, nullptr, 0);
    }
}

int CPeerProcess::Wait(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (mPid > 0) {
        if (const std::optional<int> status = Poll())
            return *status;
        if (std::chrono::steady_clock::now() > deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Also the result for a time-out, a signal or an exit that an earlier Poll already collected.
    return -1;
}

std::optional<int> CPeerProcess::Poll()
{
    if (mPid <= 0)
        return std::nullopt;
    int status = 0;
    rusage usage{};
    if (wait4(mPid, &status, WNOHANG, &usage) != mPid)
        return std::nullopt;
    mPid = -1;
    mCpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                  static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ProgramAvailable(const char* name)
{
    const std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}
