// Builds a folder of simulated ports from the input and lists it: each entry gets a name from the
// input (any bytes but "/" and NUL) and is a link to a pseudo-terminal of this process, to
// /dev/null, to a missing path or to another entry, or a plain file. Every port listed must be an
// entry of the folder that leads to the pseudo-terminal, named by it, in byte order of the names;
// nothing is left out as another user's (the folder and tty are this process's own).
#include "virtual_port_list.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The slave side of a pseudo-terminal opened once for the whole run.
const std::string& PtySlave()
{
    static const std::string path = [] {
        const int master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
            std::abort();
        return std::string(ptsname(master));
    }();
    return path;
}

std::string BaseName(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char pattern[] = "/tmp/qlix-fuzz-ports-XXXXXX";
    if (!mkdtemp(pattern))
        std::abort();
    const std::string dir = pattern;
    size_t pos = 0;
    std::string previous;
    for (int entries = 0; pos < size && entries < 16; ++entries) {
        const uint8_t kind = data[pos++];
        std::string name;
        while (pos < size && data[pos] != 0 && name.size() < 200) {
            if (data[pos] != '/')
                name += char(data[pos]);
            ++pos;
        }
        ++pos;
        if (name.empty() || name == "." || name == "..")
            continue;
        const std::string path = dir + "/" + name;
        std::error_code error;
        switch (kind % 5) {
        case 0:
            fs::create_symlink(PtySlave(), path, error);
            break;
        case 1:
            fs::create_symlink("/dev/null", path, error);
            break;
        case 2:
            fs::create_symlink(dir + "/missing", path, error);
            break;
        case 3:
            if (!previous.empty())
                fs::create_symlink(previous, path, error);
            break;
        default:
            if (FILE* file = std::fopen(path.c_str(), "w"))
                std::fclose(file);
        }
        previous = path;
    }

    std::vector<std::string> ignored;
    const std::vector<VirtualPort> ports = ListVirtualPorts(dir.c_str(), &ignored);
    if (!ignored.empty())
        std::abort();
    const std::string ttyName = BaseName(PtySlave());
    for (size_t i = 0; i < ports.size(); ++i) {
        const VirtualPort& port = ports[i];
        if (port.path.rfind(dir + "/", 0) != 0 || port.path.find('/', dir.size() + 1) != std::string::npos ||
            port.ttyName != ttyName)
            std::abort();
        if (i > 0 && !(ports[i - 1].path < port.path))
            std::abort();
    }
    std::error_code error;
    fs::remove_all(dir, error);
    return 0;
}
