#pragma once

class CUpdateSequence;

// qlixctl ended by SIGINT, SIGTERM or SIGHUP. The handler only writes the signal's number into a
// pipe; a thread of its own reads it, puts back the module of every update that is running (within
// a bounded wait for the engine), names what it did on standard error and ends the program with
// 128 plus the signal's number (130, 143, 129).
class CCliSignals
{
public:
    // Once, before any module is touched.
    static void Install();
    // While registered, an end by one of the signals puts this update's module back first.
    static void Register(CUpdateSequence* sequence);
    static void Unregister(CUpdateSequence* sequence);
};
