#pragma once

#include "pty_pair.h"

#include <atomic>
#include <thread>

// Two pseudo-terminals joined master to master by a thread copying bytes both ways: a program that
// only speaks through a tty path can sit on each slave side (a sender on A, a receiver on B).
class CPtyRelay
{
public:
    CPtyRelay();
    ~CPtyRelay();
    CPtyRelay(const CPtyRelay&) = delete;
    CPtyRelay& operator=(const CPtyRelay&) = delete;

    const std::string& SidePathA() const { return mA.SlavePath(); }
    const std::string& SidePathB() const { return mB.SlavePath(); }

private:
    void Run();

    PtyPair mA;
    PtyPair mB;
    std::atomic<bool> mStop{false};
    std::thread mThread;
};
