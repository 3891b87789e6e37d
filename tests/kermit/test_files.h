#pragma once

#include <string>

// A temporary directory removed with its files at the end of the test.
class CTempDir
{
public:
    CTempDir();
    ~CTempDir();
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    const std::string& Path() const { return mPath; }
    // Writes a file in the directory; returns its full path.
    std::string Write(const std::string& name, const std::string& content) const;

private:
    std::string mPath;
};

std::string ReadWholeFile(const std::string& path);

// File contents that exercise the encoder.
std::string RandomBytes(size_t size, unsigned seed);
std::string AllByteValues(int repeats); // 0..255, repeated
std::string RunOf(char c, size_t length);
