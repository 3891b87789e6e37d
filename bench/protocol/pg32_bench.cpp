// Round trips of a "PG32" transaction over a pty against a minimal module that answers "P32C".
#include "comm_protocol.h"
#include "fixed_port_source.h"
#include "linux_serial_if.h"
#include "pty_pair.h"
#include "wire_packet.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

namespace {

constexpr size_t kPg32WireSize = 16; // type, length, identifier, CRC

// Runs on its own thread and looks at stop only between reads, so it ends after the read in
// progress returns. A read of any other length gets no answer.
void Respond(PtyPair& pty, const std::atomic<bool>& stop)
{
    const auto answer = WirePacket("P32C", Payload({264, 0, 12345}));
    while (!stop.load()) {
        if (pty.ReadMaster(kPg32WireSize, 50).size() == kPg32WireSize)
            pty.WriteMaster(answer);
    }
}

void BM_Pg32RoundTrip(benchmark::State& state)
{
    PtyPair pty;
    auto port = OpenSerialAt(pty.SlavePath());
    // Leaving here is simple because the thread has not started yet, so there is nothing to join.
    if (!port) {
        state.SkipWithError("cannot open the pty");
        return;
    }
    CCommProtocol protocol(port.get(), nullptr);
    std::atomic<bool> stop{false};
    std::thread module(Respond, std::ref(pty), std::cref(stop));
    std::string text;
    int failures = 0;
    for (auto _ : state) {
        pkt_t request{PktType("NVLD"), 0, nullptr, 0};
        protocol.BuildPkt(&request, PktType("PG32"), uint32_t(264));
        protocol.sendpkt(&request);
        // The comparison adds 0 or 1, so a failed trip is counted and the loop goes on.
        failures += protocol.RecvResponse(PktType("PG32"), text) != ePktOk;
        protocol.FreePkt(&request);
    }
    // Must come before join, or Respond would loop forever.
    stop = true;
    module.join();
    state.counters["round_trips_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["failures"] = failures;
}

} // namespace

// Wall time is used because much of a trip is spent waiting for the other thread, which this
// thread's CPU time would miss.
BENCHMARK(BM_Pg32RoundTrip)->UseRealTime()->MinTime(2.0);
