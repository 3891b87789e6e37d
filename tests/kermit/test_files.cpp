/*
 * Supplies scratch directories and repeatable file contents for the transfer tests.
 */
#include "test_files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

CTempDir::CTempDir()
{
    // mkdtemp overwrites the X characters in place, so it needs a writable string, which
    // afterwards holds the real path.
    std::string tmpl = (std::filesystem::temp_directory_path() / "qlix-kermit-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    mPath = tmpl;
}

CTempDir::~CTempDir()
{
    // The error_code overload reports failure without throwing, which matters inside a destructor.
    std::error_code ec;
    std::filesystem::remove_all(mPath, ec);
}

std::string CTempDir::Write(const std::string& name, const std::string& content) const
{
    const std::string path = mPath + "/" + name;
    // The temporary stream closes at the end of this statement, so the file is complete when the
    // path is returned.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string RandomBytes(size_t size, unsigned seed)
{
    // The standard fixes mt19937's output, so a seed gives the same bytes on every platform.
    std::mt19937 gen(seed);
    std::string s(size, '\0');
    for (auto& c : s)
        c = static_cast<char>(gen() & 0xFF);
    return s;
}

std::string AllByteValues(int repeats)
{
    std::string s;
    for (int r = 0; r < repeats; ++r)
        for (int v = 0; v < 256; ++v)
            s += static_cast<char>(v);
    return s;
}

std::string RunOf(char c, size_t length)
{
    return std::string(length, c);
}
