#pragma once

class CUpdateSequence;

// qlixctl ended by SIGINT, SIGTERM or SIGHUP. The signals are blocked and taken by a thread of
// its own, which puts back the module of every update that is running (within a bounded wait for
// the engine), names what it did on standard error and ends the program with 128 plus the
// signal's number (130, 143, 129).
class CCliSignals
{
public:
    // Once, at the start of main, before any other thread is started.
    static void Install();
    // While registered, an end by one of the signals puts this update's module back first.
    static void Register(CUpdateSequence* sequence);
    static void Unregister(CUpdateSequence* sequence);
};
