#pragma once

#include "module_options.h"
#include "sim_module.h"
#include "sim_port.h"
#include "transcript.h"

#include <csignal>
#include <memory>
#include <string>
#include <vector>

struct SimulatorOptions {
    std::string dir;            // where DIR/<serial> links are published
    std::string transcriptPath; // JSON lines; empty: none
    std::string controlPath;    // Unix socket for control commands; empty: none
    std::string uploadDir;      // received files are also written here; empty: kept in memory only
    bool stdinControl = true;   // read control commands from standard input
    bool quitOnStdinEof = false;
};

// Supplies a module's port when the module is plugged in and takes it away when it is pulled out.
// Without one, every module gets its own pseudo-terminal published as DIR/<serial>.
class SimPortHost
{
public:
    virtual ~SimPortHost() = default;
    // The non-blocking descriptor the module reads and writes, -1 with error set when there is none;
    // path: what the control commands report as the module's port.
    virtual int Plug(const ModuleSpec& spec, std::string* path, std::string* error) = 0;
    // The descriptor returned by Plug is no longer used after this.
    virtual void Unplug(const ModuleSpec& spec) = 0;
};

// Runs the modules: one poll loop over every module's pseudo-terminal, standard input and the
// control socket; answers control commands (see README.md) with one line each.
class Simulator
{
public:
    explicit Simulator(const SimulatorOptions& options);
    ~Simulator();

    bool AddModule(const ModuleSpec& spec, std::string* error);
    // Ports come from host (not owned; it outlives Run) instead of published pseudo-terminals.
    void SetPortHost(SimPortHost* host) { mPortHost = host; }
    // Publishes the modules, prints "READY <count>" and runs until Stop() or a stop signal.
    int Run();
    // Executes one control command line and returns the one-line reply ("OK ..." or "ERR ...").
    std::string Command(const std::string& line);

    static void InstallSignalHandlers();

private:
    struct Entry {
        std::unique_ptr<SimModule> module;
        SimPort port;     // the published pseudo-terminal, when there is no port host
        int master = -1;  // the descriptor the module is served on while plugged
        std::string path; // its port as the control commands report it
        bool plugged = false;
        int64_t plugAt = -1;    // scheduled return after a reboot or a pull
        bool rebooting = false; // away for a reboot that completes (not pulled out, not hung)
        std::string pending;    // bytes not yet accepted by the pty
    };
    struct Client {
        int fd;
        std::string input;
    };

    Entry* Find(const std::string& serial);
    bool Plug(Entry& e, int64_t nowMs, std::string* error);
    void Unplug(Entry& e, int64_t nowMs, const std::string& why);
    void ServiceModule(Entry& e, int64_t nowMs, bool readable);
    void FlushOutput(Entry& e);
    void SaveUploads(Entry& e, size_t alreadySaved);
    void HandleInputLines(std::string& buffer, int replyFd);
    void AcceptClient();
    void Cleanup();
    std::string ListModules() const;

    SimulatorOptions mOptions;
    SimPortHost* mPortHost = nullptr;
    Transcript mTranscript;
    std::vector<std::unique_ptr<Entry>> mEntries;
    int mListenFd = -1;
    std::vector<Client> mClients;
    std::string mStdinBuffer;
    bool mStdinOpen = true;
    bool mStop = false;
};

int64_t SimNowMs();
