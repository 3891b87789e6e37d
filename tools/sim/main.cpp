// qlix-sim: simulated modules on pseudo-terminals. See README.md.
#include "module_options.h"
#include "simulator.h"
#include "ylos_image.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const char kUsage[] =
    "usage: qlix-sim [--dir DIR] [--module SPEC]... [--transcript FILE] [--control SOCKET]\n"
    "                [--upload-dir DIR] [--no-stdin] [--quit-on-eof]\n"
    "       qlix-sim --make-image VERSION PAYLOAD OUT.ylos\n"
    "DIR defaults to $QLIX_VIRTUAL_PORT_DIR. Without --module two modules run:\n"
    "  type=ZORLINK,name=Zor-Link Demo,serial=10000001 and type=DRAVENIK,name=ZARN Demo,serial=10000002\n"
    "SPEC keys and control commands: see tools/sim/README.md.\n";

// Wraps the payload file's bytes with MakeYlosImage and writes the result. Returns the exit code
// of the program: 0 on success, 1 when a file cannot be read or written.
int MakeImage(const std::string& version, const std::string& payloadPath, const std::string& outPath)
{
    std::ifstream in(payloadPath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "qlix-sim: cannot read %s\n", payloadPath.c_str());
        return 1;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> payload((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> image = MakeYlosImage(version, payload);
    std::ofstream out(outPath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    // A failed open also sets the stream's error state, so this one test covers both open and
    // write.
    if (!out) {
        std::fprintf(stderr, "qlix-sim: cannot write %s\n", outPath.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    SimulatorOptions options;
    std::vector<std::string> specs;
    // Read before the arguments, so that --dir overrides it.
    if (const char* dir = std::getenv("QLIX_VIRTUAL_PORT_DIR"))
        options.dir = dir;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument whatever it looks like and moves i past it: "--dir --no-stdin"
        // uses "--no-stdin" as the directory. At the end of the list it exits with 2.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "qlix-sim: %s needs a value\n%s", arg.c_str(), kUsage);
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--dir")
            options.dir = value();
        else if (arg == "--module")
            specs.push_back(value());
        else if (arg == "--transcript")
            options.transcriptPath = value();
        else if (arg == "--control")
            options.controlPath = value();
        else if (arg == "--upload-dir")
            options.uploadDir = value();
        else if (arg == "--no-stdin")
            options.stdinControl = false;
        else if (arg == "--quit-on-eof")
            options.quitOnStdinEof = true;
        else if (arg == "--make-image" && i + 3 < argc)
            return MakeImage(argv[i + 1], argv[i + 2], argv[i + 3]);
        else if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            // A --make-image with fewer than three arguments after it also ends up here.
            std::fprintf(stderr, "qlix-sim: unknown argument %s\n%s", arg.c_str(), kUsage);
            return 2;
        }
    }
    // A variable that is set but empty counts as missing too.
    if (options.dir.empty()) {
        std::fprintf(stderr, "qlix-sim: no --dir and QLIX_VIRTUAL_PORT_DIR is not set\n%s", kUsage);
        return 2;
    }
    // One --module is enough to drop both default modules.
    if (specs.empty()) {
        specs = {"type=ZORLINK,name=Zor-Link Demo,serial=10000001", "type=DRAVENIK,name=ZARN Demo,serial=10000002"};
    }
    Simulator::InstallSignalHandlers();
    Simulator simulator(options);
    for (const std::string& text : specs) {
        // Fresh for each module, so options of one do not carry over to the next.
        ModuleSpec spec;
        std::string error;
        // AddModule sees only a spec that parsed. The first bad one ends the program before Run,
        // so the simulator does not start with part of the modules.
        if (!ParseModuleSpec(text, &spec, &error) || !simulator.AddModule(spec, &error)) {
            std::fprintf(stderr, "qlix-sim: --module %s: %s\n", text.c_str(), error.c_str());
            return 2;
        }
    }
    return simulator.Run();
}
