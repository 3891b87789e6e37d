/*
 * Starts the simulator as a child process, sends it commands over one pipe, reads replies from
 * another and follows its work through the transcript file. Start creates the folders, forks,
 * waits for the READY line and only then sets QLIX_VIRTUAL_PORT_DIR. Command pairs one written
 * line with the next line that ReadLine takes out of mOutput, so replies must be consumed in
 * order. The waiting methods poll the file system, and Stop ends the child, resets the variable
 * and deletes the work folder.
 */
#include "sim_fixture.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

int64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string SimulatorPath()
{
    // The environment wins over the compiled-in path. The bare name at the end is not searched for
    // in PATH, because execv takes it relative to the current folder.
    if (const char* path = std::getenv("QLIX_SIM_PATH"))
        return path;
#ifdef QLIX_SIM_PATH
    return QLIX_SIM_PATH;
#else
    return "qlix-sim";
#endif
}

template <typename Pred> bool WaitUntil(Pred pred, int timeoutMs)
{
    const int64_t end = NowMs() + timeoutMs;
    // The condition is tested before the clock, so it is checked at least once even with a timeout
    // of 0.
    while (!pred()) {
        if (NowMs() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace

SimFixture::SimFixture(std::vector<std::string> moduleSpecs, std::vector<std::string> extraArgs)
    : mSpecs(std::move(moduleSpecs)), mExtraArgs(std::move(extraArgs))
{
}

SimFixture::~SimFixture()
{
    Stop();
}

std::string SimFixture::PortPath(const std::string& serial) const
{
    return mDir + "/" + serial;
}

bool SimFixture::Start()
{
    if (mPid > 0)
        return true;
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array.
    char pattern[] = "/tmp/qlix-sim-XXXXXX";
    if (!mkdtemp(pattern)) {
        mError = "mkdtemp failed";
        return false;
    }
    mWorkDir = pattern;
    mDir = mWorkDir + "/ports";
    fs::create_directories(mDir);
    fs::create_directories(UploadDir());

    std::vector<std::string> args = {SimulatorPath(),  "--dir",        mDir,        "--transcript",
                                     TranscriptPath(), "--upload-dir", UploadDir(), "--quit-on-eof"};
    for (const std::string& spec : mSpecs) {
        args.push_back("--module");
        args.push_back(spec);
    }
    args.insert(args.end(), mExtraArgs.begin(), mExtraArgs.end());

    int in[2], out[2];
    // O_CLOEXEC keeps these four descriptors out of the executed program, while the dup2 copies on
    // 0 and 1 stay open. If the child inherited the write end of its own input, it would never see
    // end of file there.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
        mError = "pipe failed";
        return false;
    }
    // The pointers refer to the strings in args, which must not change or go away before execv.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    mPid = fork();
    if (mPid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        execv(argv[0], argv.data());
        // _exit leaves the forked copy without running the parent's exit handlers or flushing its
        // buffered output a second time.
        _exit(127);
    }
    // With the child's ends closed here, the end of the child shows up as end of file on mFromSim.
    close(in[0]);
    close(out[1]);
    mToSim = in[1];
    mFromSim = out[0];
    if (mPid < 0) {
        mError = "fork failed";
        return false;
    }
    std::string ready = ReadLine(10000);
    // A prefix test: text may follow READY. If execv failed, the pipe closes and ReadLine returns
    // an empty string well before the 10 s are over.
    if (ready.rfind("READY", 0) != 0) {
        mError = "simulator did not start (" + args[0] + "): '" + ready + "'";
        Stop();
        return false;
    }
    // The old value has to be copied before setenv replaces it; the flag tells an unset variable
    // from an empty one.
    if (const char* previous = std::getenv("QLIX_VIRTUAL_PORT_DIR")) {
        mHadPreviousPortDir = true;
        mPreviousPortDir = previous;
    }
    setenv("QLIX_VIRTUAL_PORT_DIR", mDir.c_str(), 1);
    return true;
}

void SimFixture::Stop()
{
    if (mPid > 0) {
        Command("quit");
        // End of input is the second request to leave, the one --quit-on-eof asks for.
        close(mToSim);
        int status = 0;
        // A successful waitpid also reaps the child. After SIGKILL the blocking call does so, so
        // that no zombie remains.
        bool exited = WaitUntil([&] { return waitpid(mPid, &status, WNOHANG) == mPid; }, 5000);
        if (!exited) {
            kill(mPid, SIGKILL);
            waitpid(mPid, &status, 0);
        }
        close(mFromSim);
        mPid = -1;
        mToSim = mFromSim = -1;
        if (mHadPreviousPortDir)
            setenv("QLIX_VIRTUAL_PORT_DIR", mPreviousPortDir.c_str(), 1);
        else
            unsetenv("QLIX_VIRTUAL_PORT_DIR");
    }
    // Kept outside the check on mPid so that the folder of a failed Start is removed too.
    if (!mWorkDir.empty()) {
        std::error_code ec;
        fs::remove_all(mWorkDir, ec);
        mWorkDir.clear();
    }
}

std::string SimFixture::ReadLine(int timeoutMs)
{
    // One deadline covers the whole line, however many pieces it arrives in.
    const int64_t end = NowMs() + timeoutMs;
    for (;;) {
        size_t nl = mOutput.find('\n');
        if (nl != std::string::npos) {
            std::string line = mOutput.substr(0, nl);
            // Text after the newline stays in mOutput for the next call.
            mOutput.erase(0, nl + 1);
            return line;
        }
        int64_t left = end - NowMs();
        if (left <= 0 || mFromSim < 0)
            return {};
        pollfd p{mFromSim, POLLIN, 0};
        // A timeout or an interrupted poll goes back to the top, where the remaining time is
        // checked again.
        if (poll(&p, 1, int(left)) <= 0)
            continue;
        char buffer[4096];
        ssize_t n = read(mFromSim, buffer, sizeof buffer);
        if (n <= 0)
            return {};
        mOutput.append(buffer, size_t(n));
    }
}

std::string SimFixture::Command(const std::string& line)
{
    if (mPid <= 0)
        return "ERR not running";
    std::string text = line + "\n";
    if (write(mToSim, text.data(), text.size()) != ssize_t(text.size()))
        return "ERR write failed";
    std::string reply = ReadLine(5000);
    return reply.empty() ? "ERR no reply" : reply;
}

bool SimFixture::Unplug(const std::string& serial)
{
    return Command("unplug " + serial) == "OK";
}

bool SimFixture::Plug(const std::string& serial)
{
    return Command("plug " + serial).rfind("OK", 0) == 0;
}

bool SimFixture::SetParam(const std::string& serial, const std::string& param, const std::string& value)
{
    return Command("set " + serial + " " + param + " " + value) == "OK";
}

std::string SimFixture::GetParam(const std::string& serial, const std::string& param)
{
    std::string reply = Command("get " + serial + " " + param);
    // "OK 42" gives "42"; a reply without the "OK " prefix gives an empty string.
    return reply.rfind("OK ", 0) == 0 ? reply.substr(3) : std::string();
}

bool SimFixture::SetFaults(const std::string& serial, const std::string& options)
{
    return Command("fault " + serial + " " + options) == "OK";
}

std::string SimFixture::SlavePath(const std::string& serial) const
{
    std::error_code ec;
    fs::path target = fs::read_symlink(PortPath(serial), ec);
    return ec ? std::string() : target.string();
}

bool SimFixture::WaitPublished(const std::string& serial, int timeoutMs) const
{
    // exists follows the link, so a link whose target is missing does not count as published.
    return WaitUntil([&] { return fs::exists(PortPath(serial)); }, timeoutMs);
}

bool SimFixture::WaitRemoved(const std::string& serial, int timeoutMs) const
{
    // symlink_status looks at the link itself, so a link left without a target still counts as
    // present.
    return WaitUntil([&] { return !fs::is_symlink(fs::symlink_status(PortPath(serial))); }, timeoutMs);
}

std::vector<std::string> SimFixture::TranscriptLines() const
{
    std::vector<std::string> lines;
    std::ifstream in(TranscriptPath());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

namespace {

bool IsWriteRequest(const std::string& line, const std::string& serial)
{
    // The type is matched without its closing quote, so that PSID, PSST and PS32 all fit. The
    // match is on plain text and relies on JSON without spaces after the colons.
    return line.find("\"serial\":\"" + serial + "\"") != std::string::npos &&
           line.find("\"event\":\"request\"") != std::string::npos && line.find("\"type\":\"PS") != std::string::npos;
}

} // namespace

int SimFixture::CountWrites(const std::string& serial, unsigned id, unsigned value, size_t from) const
{
    char payload[64];
    // Id 18 with value 255 gives the payload 00000012000000ff. The id field is decimal, and its
    // trailing comma keeps 18 from matching 180.
    std::snprintf(payload, sizeof payload, "\"payload\":\"%08x%08x\"", id, value);
    const std::string idField = "\"id\":" + std::to_string(id) + ",";
    const std::vector<std::string> lines = TranscriptLines();
    int count = 0;
    for (size_t i = from; i < lines.size(); ++i)
        count += IsWriteRequest(lines[i], serial) && lines[i].find(idField) != std::string::npos &&
                 lines[i].find(payload) != std::string::npos;
    return count;
}

int SimFixture::CountAllWrites(const std::string& serial, size_t from) const
{
    const std::vector<std::string> lines = TranscriptLines();
    int count = 0;
    for (size_t i = from; i < lines.size(); ++i)
        count += IsWriteRequest(lines[i], serial);
    return count;
}

size_t SimFixture::CountWriteRequests() const
{
    const std::vector<std::string> lines = TranscriptLines();
    return size_t(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        if (line.find("\"event\":\"request\"") == std::string::npos)
            return false;
        return line.find("\"type\":\"PS") != std::string::npos || line.find("\"type\":\"EDTM\"") != std::string::npos;
    }));
}

std::string SimFixture::WaitForTranscript(const std::vector<std::string>& fragments, int timeoutMs) const
{
    std::string found;
    WaitUntil(
        [&] {
            // Each check reads the transcript from its first line, so a line written before the
            // call can match, and the earliest match is returned.
            for (const std::string& line : TranscriptLines()) {
                bool all = true;
                for (const std::string& f : fragments)
                    all = all && line.find(f) != std::string::npos;
                if (all) {
                    found = line;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

std::string SimFixture::WaitForUpload(const std::string& fileName, size_t size, int timeoutMs) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        std::ifstream in(UploadDir() + "/" + fileName, std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The is_open test matters for a size of 0, where a missing file would look complete. At
        // the deadline the content is returned as it stands, possibly short or empty, so the
        // caller has to compare it.
        if ((in.is_open() && content.size() == size) || std::chrono::steady_clock::now() >= deadline)
            return content;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}
