#pragma once

#include <string>
#include <vector>

// A golden file: the lines a run is expected to produce, kept under the data folder of the
// golden tests. With the environment variable QLIX_GOLDEN_UPDATE=1 a run writes what it produced
// instead of comparing.
class GoldenFile
{
public:
    // name: the file's name in the data folder (QLIX_GOLDEN_DIR at build time).
    explicit GoldenFile(std::string name);

    // "" when lines equal the file's (or the file was written); otherwise the difference as a
    // unified diff from the file to lines, headed by title.
    std::string Check(const std::vector<std::string>& lines, const std::string& title) const;

    std::string Path() const;
    static bool Updating();
    static std::vector<std::string> Read(const std::string& path);
    // The unified diff (three lines of context) that turns expected into actual.
    static std::string UnifiedDiff(const std::vector<std::string>& expected, const std::vector<std::string>& actual,
                                   const std::string& expectedName, const std::string& actualName);

private:
    std::string mName;
};
