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

// Runs the modules: one poll loop over every module's pseudo-terminal, standard input and the
// control socket; answers control commands (see README.md) with one line each.
class Simulator
{
public:
    explicit Simulator(const SimulatorOptions& options);
    ~Simulator();

    bool AddModule(const ModuleSpec& spec, std::string* error);
    // Publishes the modules, prints "READY <count>" and runs until Stop() or a stop signal.
    int Run();
    // Executes one control command line and returns the one-line reply ("OK ..." or "ERR ...").
    std::string Command(const std::string& line);

    static void InstallSignalHandlers();

private:
    struct Entry {
        std::unique_ptr<SimModule> module;
        SimPort port;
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
    Transcript mTranscript;
    std::vector<std::unique_ptr<Entry>> mEntries;
    int mListenFd = -1;
    std::vector<Client> mClients;
    std::string mStdinBuffer;
    bool mStdinOpen = true;
    bool mStop = false;
};

int64_t SimNowMs();
