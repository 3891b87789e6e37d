/*
 * Compares a run's lines with a stored file, or rewrites that file when updating is switched on.
 * Check reads the file and, on a mismatch, passes both line lists to UnifiedDiff. That turns them
 * into a script of keep, remove and add steps, then groups the steps into hunks with context.
 */
#include "golden_file.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#ifndef QLIX_GOLDEN_DIR
#error "QLIX_GOLDEN_DIR names the folder of the golden files"
#endif

namespace {

constexpr size_t kContext = 3;

enum class Edit { Keep, Remove, Add };

// The shortest edit script from a to b (longest common subsequence; the files are small).
std::vector<Edit> EditScript(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    const size_t n = a.size(), m = b.size();
    // common[i][j] is the length of the longest common subsequence of a from i and b from j. The
    // extra row and column stay zero for an exhausted side, and filling from the end has the
    // needed neighbours ready.
    std::vector<std::vector<size_t>> common(n + 1, std::vector<size_t>(m + 1, 0));
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    std::vector<Edit> script;
    size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a[i] == b[j]) {
            script.push_back(Edit::Keep);
            ++i, ++j;
        } else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1])) {
            // Ties favour removal, so a replaced line appears as "-" before "+": for {x} against
            // {y} every count is 0, giving Remove, then Add.
            script.push_back(Edit::Remove);
            ++i;
        } else {
            script.push_back(Edit::Add);
            ++j;
        }
    }
    return script;
}

} // namespace

GoldenFile::GoldenFile(std::string name) : mName(std::move(name)) {}

std::string GoldenFile::Path() const
{
    return std::string(QLIX_GOLDEN_DIR) + "/" + mName;
}

bool GoldenFile::Updating()
{
    const char* update = std::getenv("QLIX_GOLDEN_UPDATE");
    return update && std::string(update) == "1";
}

std::vector<std::string> GoldenFile::Read(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string GoldenFile::Check(const std::vector<std::string>& lines, const std::string& title) const
{
    if (Updating()) {
        std::ofstream out(Path(), std::ios::trunc);
        for (const std::string& line : lines)
            out << line << '\n';
        return out ? std::string() : title + ": cannot write " + Path() + "\n";
    }
    // Read returns no lines for a missing file as well as for an empty one, so existence is tested
    // separately.
    std::ifstream probe(Path());
    if (!probe)
        return title + ": no golden file " + Path() + " (QLIX_GOLDEN_UPDATE=1 writes it)\n";
    const std::vector<std::string> expected = Read(Path());
    if (expected == lines)
        return {};
    return title + ": the requests differ from the golden file\n" +
           UnifiedDiff(expected, lines, "golden/" + mName, "this run");
}

std::string GoldenFile::UnifiedDiff(const std::vector<std::string>& expected, const std::vector<std::string>& actual,
                                    const std::string& expectedName, const std::string& actualName)
{
    const std::vector<Edit> script = EditScript(expected, actual);
    std::string out = "--- " + expectedName + "\n+++ " + actualName + "\n";
    // Position in expected and actual before each step of the script.
    std::vector<size_t> atA(script.size() + 1), atB(script.size() + 1);
    for (size_t k = 0; k < script.size(); ++k) {
        // Keep and Remove use up a line of expected; Keep and Add use up a line of actual.
        atA[k + 1] = atA[k] + (script[k] != Edit::Add);
        atB[k + 1] = atB[k] + (script[k] != Edit::Remove);
    }
    for (size_t k = 0; k < script.size();) {
        if (script[k] == Edit::Keep) {
            ++k;
            continue;
        }
        // A hunk: the changes from k on, joined while fewer than 2 * kContext kept lines part them.
        const size_t start = k >= kContext ? k - kContext : 0;
        size_t end = k;
        // kept counts the unchanged lines since the last change. Six in a row are still bridged
        // when another change follows; the seventh ends the scan.
        for (size_t kept = 0; end < script.size() && kept <= 2 * kContext; ++end)
            kept = script[end] == Edit::Keep ? kept + 1 : 0;
        // Drops the kept lines the scan ran over; it cannot pass k, which is a change.
        while (end > k && script[end - 1] == Edit::Keep)
            --end;
        const size_t stop = std::min(script.size(), end + kContext);
        out += "@@ -" + std::to_string(atA[start] + 1) + "," + std::to_string(atA[stop] - atA[start]) + " +" +
               std::to_string(atB[start] + 1) + "," + std::to_string(atB[stop] - atB[start]) + " @@\n";
        for (size_t s = start; s < stop; ++s) {
            if (script[s] == Edit::Keep)
                out += " " + expected[atA[s]] + "\n";
            else if (script[s] == Edit::Remove)
                out += "-" + expected[atA[s]] + "\n";
            else
                out += "+" + actual[atB[s]] + "\n";
        }
        // Hunks cannot overlap: at least seven kept lines precede the next change, and the two
        // contexts take only six of them.
        k = stop;
    }
    return out;
}
