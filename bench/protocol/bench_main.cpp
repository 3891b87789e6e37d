// Runs the benchmarks and prints, for each buffer size, the throughput of Crc32 relative to zlib.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Passes all output through to the base class and keeps a copy of the rates on the side; the two
// benchmarks of a pair are reported at different times, so they are joined only in Finalize.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            const std::string name = run.benchmark_name();
            const auto slash = name.find('/');
            const auto rate = run.counters.find("bytes_per_second");
            // A run that never set its processed bytes, such as BM_Pg32RoundTrip, has no such
            // counter and is left out.
            if (slash == std::string::npos || rate == run.counters.end())
                continue;
            // "BM_Crc32/64" is stored under "64", then "BM_Crc32".
            mRates[name.substr(slash + 1)][name.substr(0, slash)] = rate->second.value;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-10s %14s %14s %8s\n", "bytes", "Crc32 MiB/s", "zlib MiB/s", "ratio");
        for (const auto& [size, rates] : mRates) {
            const auto own = rates.find("BM_Crc32");
            const auto zlib = rates.find("BM_ZlibCrc32");
            // A size measured for only one of the two, as under a filter, gets no row.
            if (own == rates.end() || zlib == rates.end() || zlib->second <= 0)
                continue;
            std::printf("%-10s %14.1f %14.1f %8.2f\n", size.c_str(), own->second / 1048576.0, zlib->second / 1048576.0,
                        own->second / zlib->second);
        }
    }

private:
    // Sizes are text and sort as text: 1048576 comes before 16384, 2048 and 64.
    std::map<std::string, std::map<std::string, double>> mRates;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
