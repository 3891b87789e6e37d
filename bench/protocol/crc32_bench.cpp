/*
 * Times Crc32 and zlib's crc32 on identical data, with only the checksum call inside the timed
 * loop. The byte count set after each loop yields the rate that RatioReporter compares.
 */
#include "crc32.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>
#include <vector>

namespace {

std::vector<unsigned char> Buffer(size_t size)
{
    std::vector<unsigned char> bytes(size);
    // The fixed seed gives both benchmarks the same bytes for a given size.
    std::mt19937 rng(1);
    for (auto& b : bytes)
        b = static_cast<unsigned char>(rng());
    return bytes;
}

void BM_Crc32(benchmark::State& state)
{
    const auto bytes = Buffer(size_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Crc32(bytes.data(), unsigned(bytes.size()), 0));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_ZlibCrc32(benchmark::State& state)
{
    const auto bytes = Buffer(size_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(0, bytes.data(), uInt(bytes.size())));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

} // namespace

// Keep both size lists equal, since rows are paired by size.
BENCHMARK(BM_Crc32)->Arg(64)->Arg(2 << 10)->Arg(16 << 10)->Arg(1 << 20);
BENCHMARK(BM_ZlibCrc32)->Arg(64)->Arg(2 << 10)->Arg(16 << 10)->Arg(1 << 20);
