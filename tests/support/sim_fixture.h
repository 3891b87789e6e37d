#pragma once

#include <string>
#include <vector>

// Runs the module simulator qlix-sim for a test.
//
//   SimFixture sim({"type=DRAVENIK,serial=12345678", "type=VARK,serial=55"});
//   ASSERT_TRUE(sim.Start()) << sim.Error();
//   // QLIX_VIRTUAL_PORT_DIR now names sim.Dir(); sim.PortPath("12345678") is the module's port.
//   sim.SetParam("12345678", "link", "0");
//   sim.Unplug("12345678"); sim.Plug("12345678");
//   auto lines = sim.TranscriptLines();     // JSON lines, one per request/answer/state change
//
// Module SPEC syntax, parameter aliases and control commands: tools/sim/README.md.
// The simulator binary is found through the environment variable QLIX_SIM_PATH, else through the
// path compiled in by the build (the qlix-sim target). Start creates a fresh temporary directory,
// sets QLIX_VIRTUAL_PORT_DIR to it (the previous value is restored by Stop), and returns once every
// module is published. The destructor stops the simulator and removes the directory.
// Not thread-safe: use one SimFixture from one thread.
class SimFixture
{
public:
    explicit SimFixture(std::vector<std::string> moduleSpecs, std::vector<std::string> extraArgs = {});
    ~SimFixture();
    SimFixture(const SimFixture&) = delete;
    SimFixture& operator=(const SimFixture&) = delete;

    bool Start();
    void Stop(); // asks the simulator to quit, waits for it (kills it after 5 s)
    bool IsRunning() const { return mPid > 0; }
    const std::string& Error() const { return mError; }

    const std::string& Dir() const { return mDir; }        // the published port directory
    std::string PortPath(const std::string& serial) const; // Dir()/serial
    std::string TranscriptPath() const { return mWorkDir + "/transcript.jsonl"; }
    std::string UploadDir() const { return mWorkDir + "/uploads"; } // received files: <serial>-<name>
    std::string WorkDir() const { return mWorkDir; }                // scratch space that Stop removes

    // One control command (see README); returns the reply line, "ERR ..." on failure.
    std::string Command(const std::string& line);
    bool Unplug(const std::string& serial);
    bool Plug(const std::string& serial);
    // Sets a parameter inside the module (write protection bypassed): id in decimal, 0x-hex or an
    // alias such as "link", "name", "updatestate".
    bool SetParam(const std::string& serial, const std::string& param, const std::string& value);
    // The module's current value of a parameter ("" when unknown).
    std::string GetParam(const std::string& serial, const std::string& param);
    // Adds fault options (SPEC syntax) to a running module.
    bool SetFaults(const std::string& serial, const std::string& options);

    // Waits until DIR/serial exists (published) or is gone.
    bool WaitPublished(const std::string& serial, int timeoutMs = 5000) const;
    bool WaitRemoved(const std::string& serial, int timeoutMs = 5000) const;
    // Target of DIR/serial (the pty slave), "" when not published.
    std::string SlavePath(const std::string& serial) const;

    std::vector<std::string> TranscriptLines() const;
    // How many write requests (PSID, PSST, PS32) the module received for numeric parameter id with
    // this value, from transcript line `from` on.
    int CountWrites(const std::string& serial, unsigned id, unsigned value, size_t from = 0) const;
    // How many write requests of any parameter it received from transcript line `from` on.
    int CountAllWrites(const std::string& serial, size_t from = 0) const;
    // How many requests that write to any module (parameter and name writes, the start of an
    // upload) the simulator received in all.
    size_t CountWriteRequests() const;
    // Waits until some transcript line contains every one of the given fragments; returns it.
    std::string WaitForTranscript(const std::vector<std::string>& fragments, int timeoutMs = 5000) const;
    // The content of a received file (<serial>-<name> in UploadDir()) once it has reached `size` bytes:
    // the simulator stores it when its reception has ended, a moment after the sender is done.
    std::string WaitForUpload(const std::string& fileName, size_t size, int timeoutMs = 5000) const;

private:
    std::string ReadLine(int timeoutMs);

    std::vector<std::string> mSpecs;
    std::vector<std::string> mExtraArgs;
    std::string mWorkDir;
    std::string mDir;
    std::string mError;
    std::string mOutput; // unread text from the simulator's standard output
    std::string mPreviousPortDir;
    bool mHadPreviousPortDir = false;
    int mPid = -1;
    int mToSim = -1;
    int mFromSim = -1;
};
