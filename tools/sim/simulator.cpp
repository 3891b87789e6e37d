/*
 * Runs the simulated modules in a single thread around one poll loop. Each pass moves bytes from a
 * module's port into its state machine, lets its timers run, sends the output back, and then
 * carries out pulls and reboots the module asked for. Modules that are out come back when their
 * plugAt time is reached. Text commands from standard input or a local socket go through the same
 * line handler and act on the same entries, so no locking is needed. Cleanup ends every way out of
 * the loop.
 */
#include "simulator.h"

#include "crc32.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The handler only sets this flag; Run looks at it once per pass, so the real shutdown happens
// outside signal context.
volatile std::sig_atomic_t gStopSignal = 0;

void OnStopSignal(int)
{
    gStopSignal = 1;
}

// Continues after partial writes and retries when interrupted or when the descriptor is full; any
// other error drops the rest of the text.
void WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n > 0)
            done += size_t(n);
        else if (n < 0 && errno != EINTR && errno != EAGAIN)
            return;
    }
}

// Splits at blanks into at most maxWords words, the last of which keeps its inner blanks. With
// maxWords 4, "set A1 name Living Room" gives "set", "A1", "name" and "Living Room": the loop
// stops after three words and the remainder becomes the fourth.
std::vector<std::string> Words(const std::string& line, size_t maxWords)
{
    std::vector<std::string> words;
    size_t pos = 0;
    while (pos < line.size() && words.size() + 1 < maxWords) {
        size_t start = line.find_first_not_of(' ', pos);
        if (start == std::string::npos)
            return words;
        size_t end = line.find(' ', start);
        words.push_back(line.substr(start, end - start));
        pos = end == std::string::npos ? line.size() : end;
    }
    size_t rest = line.find_first_not_of(' ', pos);
    if (rest != std::string::npos)
        words.push_back(line.substr(rest)); // last word: the rest of the line, blanks included
    return words;
}

} // namespace

// The steady clock never jumps when the system time is changed, so times stored as now plus a
// delay stay valid.
int64_t SimNowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void Simulator::InstallSignalHandlers()
{
    struct sigaction sa {
    };
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    // Writing to a client that has gone would otherwise kill the process; ignored, the write fails
    // and WriteAll gives up.
    signal(SIGPIPE, SIG_IGN);
}

// A transcript that cannot be opened is reported, but the simulation goes on.
Simulator::Simulator(const SimulatorOptions& options) : mOptions(options), mTranscript(SimNowMs())
{
    if (!mOptions.transcriptPath.empty() && !mTranscript.Open(mOptions.transcriptPath))
        std::fprintf(stderr, "qlix-sim: cannot open transcript %s\n", mOptions.transcriptPath.c_str());
}

Simulator::~Simulator()
{
    Cleanup();
}

// The port name is both the key for Find and the name of the published link, so it must be unique.
// The index is the position in mEntries, starting at 0.
bool Simulator::AddModule(const ModuleSpec& spec, std::string* error)
{
    if (Find(spec.PortName())) {
        *error = "two modules with port name " + spec.PortName();
        return false;
    }
    auto e = std::make_unique<Entry>();
    e->module = std::make_unique<SimModule>(spec, int(mEntries.size()), &mTranscript);
    mEntries.push_back(std::move(e));
    return true;
}

Simulator::Entry* Simulator::Find(const std::string& serial)
{
    for (auto& e : mEntries)
        if (e->module->Spec().PortName() == serial)
            return e.get();
    return nullptr;
}

bool Simulator::Plug(Entry& e, int64_t nowMs, std::string* error)
{
    if (mPortHost) {
        e.master = mPortHost->Plug(e.module->Spec(), &e.path, error);
        if (e.master < 0)
            return false;
    } else {
        SimPort::RemoveStaleLinks(mOptions.dir, e.module->Spec().PortName());
        if (!e.port.Open(mOptions.dir, e.module->Spec().PortName(), error))
            return false;
        e.master = e.port.Master();
        e.path = e.port.SlavePath();
    }
    e.plugged = true;
    e.plugAt = -1;
    e.pending.clear();
    // PowerUp must see the rebooting flag before it is cleared, as the flag decides whether the
    // module starts as after a reboot or as after a loss of power.
    e.module->PowerUp(nowMs, e.rebooting);
    e.rebooting = false;
    mTranscript.Record(nowMs, e.module->Spec().PortName(), "plug",
                       JsonLine().Add("path", e.path).Add("fw", e.module->Spec().firmware));
    if (!mPortHost)
        std::fprintf(stderr, "qlix-sim: %s (%s) at %s -> %s\n", e.module->Spec().serial.c_str(),
                     e.module->Spec().type.c_str(), e.port.LinkPath().c_str(), e.path.c_str());
    return true;
}

// Does nothing for a module that is already out, so Cleanup can run more than once. Output not yet
// written is lost.
void Simulator::Unplug(Entry& e, int64_t nowMs, const std::string& why)
{
    if (!e.plugged)
        return;
    e.module->PowerDown();
    if (mPortHost)
        mPortHost->Unplug(e.module->Spec());
    else
        e.port.Close();
    e.master = -1;
    e.path.clear();
    e.plugged = false;
    e.pending.clear();
    mTranscript.Record(nowMs, e.module->Spec().PortName(), "unplug", JsonLine().Add("reason", why));
}

void Simulator::FlushOutput(Entry& e)
{
    while (!e.pending.empty()) {
        ssize_t n = write(e.master, e.pending.data(), e.pending.size());
        if (n <= 0)
            return; // pty full: try again when it is writable
        e.pending.erase(0, size_t(n));
    }
}

// alreadySaved is the file count from before the current pass, so only files received since then
// are written.
void Simulator::SaveUploads(Entry& e, size_t alreadySaved)
{
    if (mOptions.uploadDir.empty())
        return;
    const auto& files = e.module->Files();
    for (size_t i = alreadySaved; i < files.size(); ++i) {
        // Drops directories sent with the name: in "a/b\fw.img" the last separator is at 3, so the
        // name starts at 4, "fw.img". Without a separator npos + 1 wraps to 0 and the whole name
        // is used.
        std::string base = files[i].name.substr(files[i].name.find_last_of("/\\") + 1);
        std::string path = mOptions.uploadDir + "/" + e.module->Spec().PortName() + "-" + base;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(files[i].data.data()), std::streamsize(files[i].data.size()));
    }
}

// The order matters: input first, then timers, then output, and only then a pull or reboot. Unplug
// discards pending bytes, so an answer given just before the module goes away has to be flushed
// first.
void Simulator::ServiceModule(Entry& e, int64_t nowMs, bool readable)
{
    const size_t filesBefore = e.module->Files().size();
    if (readable) {
        uint8_t buffer[4096];
        for (;;) {
            ssize_t n = read(e.master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            e.module->Feed(buffer, size_t(n), nowMs);
        }
    }
    e.module->Tick(nowMs);
    e.pending += e.module->TakeOutput(nowMs);
    FlushOutput(e);
    SaveUploads(e, filesBefore);
    int backMs = -1;
    if (e.module->TakeUnplugRequest(nowMs, &backMs)) {
        Unplug(e, nowMs, "fault");
        // With nowMs 1000 and backMs 500 the module returns at 1500; -1 leaves it out until the
        // plug command.
        e.plugAt = backMs >= 0 ? nowMs + backMs : -1;
        return;
    }
    if (e.module->TakeRebootRequest(nowMs)) {
        Unplug(e, nowMs, "reboot");
        if (e.module->TakeUnplugAtReboot(&backMs))
            e.plugAt = backMs >= 0 ? nowMs + backMs : -1;
        else if (!e.module->Spec().noReturn)
            e.plugAt = nowMs + e.module->Spec().rebootMs;
        // A module that never finishes its reboot is only back by the plug command, as after a pull.
        e.rebooting = e.plugAt >= 0;
    }
}

// Each entry begins with a blank so that the result can be appended directly to "OK".
std::string Simulator::ListModules() const
{
    std::string out;
    for (const auto& e : mEntries) {
        const ModuleSpec& s = e->module->Spec();
        out += " " + s.serial + ":" + s.type + ":" + (e->plugged ? e->path : "-");
    }
    return out;
}

// Turns one line into one reply beginning with OK or ERR. Commands that need no module are settled
// first; the others share the lookup by port name.
std::string Simulator::Command(const std::string& rawLine)
{
    std::string line = rawLine;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    std::vector<std::string> w = Words(line, 4);
    if (w.empty())
        return "ERR empty command";
    const std::string& cmd = w[0];
    if (cmd == "quit") {
        mStop = true;
        return "OK";
    }
    if (cmd == "list")
        return "OK" + ListModules();
    if (cmd == "help")
        return "OK commands: list, plug S, unplug S, set S PARAM VALUE, get S PARAM, fault S OPTIONS, files S, quit";
    static const char* const kModuleCommands[] = {"plug", "unplug", "get", "set", "fault", "files"};
    // Checked before the serial number, so that a mistyped command is reported as unknown and not
    // as lacking an argument.
    if (std::find(std::begin(kModuleCommands), std::end(kModuleCommands), cmd) == std::end(kModuleCommands))
        return "ERR unknown command " + cmd;
    if (w.size() < 2)
        return "ERR missing serial number";
    Entry* e = Find(w[1]);
    if (!e)
        return "ERR no module " + w[1];
    const int64_t now = SimNowMs();
    std::string error;
    if (cmd == "plug") {
        if (e->plugged)
            return "OK already plugged";
        return Plug(*e, now, &error) ? "OK " + e->path : "ERR " + error;
    }
    if (cmd == "unplug") {
        Unplug(*e, now, "command");
        // Also cancels a timed return when the module was already out and Unplug did nothing.
        e->plugAt = -1;
        return "OK";
    }
    if (cmd == "get") {
        std::string value;
        if (w.size() < 3 || !e->module->GetValue(w[2], &value))
            return "ERR unknown parameter";
        return "OK " + value;
    }
    if (cmd == "set") {
        if (w.size() < 3)
            return "ERR usage: set SERIAL PARAM VALUE";
        return e->module->SetValue(w[2], w.size() > 3 ? w[3] : "", now, &error) ? "OK" : "ERR " + error;
    }
    if (cmd == "fault") {
        // Words split the options after the first blank; they are joined again here, so "fault A1
        // x y" passes on "x y".
        std::string options = w.size() > 2 ? w[2] + (w.size() > 3 ? " " + w[3] : "") : "";
        if (!e->module->ApplyOptions(options, &error))
            return "ERR " + error;
        mTranscript.Record(now, w[1], "fault", JsonLine().Add("options", options));
        return "OK";
    }
    if (cmd == "files") {
        std::string out = "OK";
        for (const auto& f : e->module->Files()) {
            char crc[16];
            std::snprintf(crc, sizeof crc, "%08x", Crc32(f.data.data(), unsigned(f.data.size()), 0));
            out += " " + std::to_string(f.data.size()) + ":" + crc + ":" + (f.complete ? "1" : "0") + ":" + f.name;
        }
        return out;
    }
    return "ERR unknown command " + cmd;
}

// Runs complete lines only and leaves the remainder for the next read: "li" followed by "st\nge"
// runs "list" and keeps "ge".
void Simulator::HandleInputLines(std::string& buffer, int replyFd)
{
    size_t nl;
    while ((nl = buffer.find('\n')) != std::string::npos) {
        std::string line = buffer.substr(0, nl);
        buffer.erase(0, nl + 1);
        WriteAll(replyFd, Command(line) + "\n");
    }
}

void Simulator::AcceptClient()
{
    int fd = accept(mListenFd, nullptr, nullptr);
    if (fd < 0)
        return;
    // An accepted socket does not inherit close-on-exec from the listening one.
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    mClients.push_back({fd, {}});
}

int Simulator::Run()
{
    const int64_t start = SimNowMs();
    for (auto& e : mEntries) {
        std::string error;
        if (!Plug(*e, start, &error)) {
            std::fprintf(stderr, "qlix-sim: %s\n", error.c_str());
            Cleanup();
            return 1;
        }
    }
    if (!mOptions.controlPath.empty()) {
        mListenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, mOptions.controlPath.c_str(), sizeof addr.sun_path - 1);
        // bind fails if the path exists, for instance as a leftover socket.
        unlink(mOptions.controlPath.c_str());
        if (bind(mListenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(mListenFd, 4) != 0) {
            std::fprintf(stderr, "qlix-sim: cannot listen on %s: %s\n", mOptions.controlPath.c_str(),
                         std::strerror(errno));
            Cleanup();
            return 1;
        }
    }
    mStdinOpen = mOptions.stdinControl;
    std::printf("READY %zu\n", mEntries.size());
    // Output to a pipe is buffered, so without the flush a waiting parent would not see READY. By
    // now all ports and the control socket exist.
    std::fflush(stdout);

    while (!mStop && !gStopSignal) {
        std::vector<pollfd> fds;
        std::vector<Entry*> owners;
        for (auto& e : mEntries) {
            if (!e->plugged)
                continue;
            // POLLOUT is requested only while output is waiting; otherwise a writable port would
            // end every poll at once.
            short events = short(POLLIN | (e->pending.empty() ? 0 : POLLOUT));
            fds.push_back({e->master, events, 0});
            owners.push_back(e.get());
        }
        const size_t moduleCount = fds.size();
        if (mStdinOpen)
            fds.push_back({0, POLLIN, 0});
        if (mListenFd >= 0)
            fds.push_back({mListenFd, POLLIN, 0});
        for (const Client& c : mClients)
            fds.push_back({c.fd, POLLIN, 0});

        // The 10 ms limit keeps module timers and plugAt times running when no input arrives.
        poll(fds.data(), fds.size(), 10);
        const int64_t now = SimNowMs();
        for (size_t i = 0; i < moduleCount; ++i)
            ServiceModule(*owners[i], now, fds[i].revents & POLLIN);
        for (auto& e : mEntries) {
            std::string error;
            if (!e->plugged && e->plugAt >= 0 && now >= e->plugAt && !Plug(*e, now, &error))
                std::fprintf(stderr, "qlix-sim: %s\n", error.c_str());
        }
        // From here k must step through fds in the order they were added: standard input,
        // listening socket, clients.
        size_t k = moduleCount;
        if (mStdinOpen) {
            // A closed pipe may report only POLLHUP; the read then returns 0 and ends input.
            if (fds[k].revents & (POLLIN | POLLHUP)) {
                char buffer[1024];
                ssize_t n = read(0, buffer, sizeof buffer);
                if (n > 0) {
                    mStdinBuffer.append(buffer, size_t(n));
                    HandleInputLines(mStdinBuffer, 1);
                } else if (n == 0) {
                    mStdinOpen = false;
                    if (mOptions.quitOnStdinEof)
                        mStop = true;
                }
            }
            ++k;
        }
        if (mListenFd >= 0) {
            if (fds[k].revents & POLLIN)
                AcceptClient();
            ++k;
        }
        // A client accepted in this pass has no entry in fds yet; the bound on k leaves it for the
        // next pass.
        for (size_t c = 0; c < mClients.size() && k < fds.size(); ++c, ++k) {
            if (!(fds[k].revents & (POLLIN | POLLHUP)))
                continue;
            char buffer[1024];
            ssize_t n = read(mClients[c].fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(mClients[c].fd);
                // Only marked here, since erasing at once would put c and k out of step.
                mClients[c].fd = -1;
                continue;
            }
            mClients[c].input.append(buffer, size_t(n));
            HandleInputLines(mClients[c].input, mClients[c].fd);
        }
        mClients.erase(std::remove_if(mClients.begin(), mClients.end(), [](const Client& c) { return c.fd < 0; }),
                       mClients.end());
    }
    Cleanup();
    return 0;
}

// Called by Run and again by the destructor. Each step resets what it released, so the second call
// finds nothing to close.
void Simulator::Cleanup()
{
    const int64_t now = SimNowMs();
    for (auto& e : mEntries)
        Unplug(*e, now, "exit");
    for (Client& c : mClients)
        close(c.fd);
    mClients.clear();
    if (mListenFd >= 0) {
        close(mListenFd);
        unlink(mOptions.controlPath.c_str());
        mListenFd = -1;
    }
}
