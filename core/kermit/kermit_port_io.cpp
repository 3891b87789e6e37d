/*
 * Connects the engine's operation table to the serial port and the local file system. Received
 * bytes pass through portBuf, which Refill loads and readpkt drains, and file bytes pass through
 * zinbuf, which KermitFillInput loads and readfile drains. Both buffers live in the context, so
 * leftovers carry over to the next call.
 */
#include "kermit_port_io.h"

#include "kermit_context.h"
#include "serial_if.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMaxWriteCalls = 10;
constexpr int kEmptyReadPauseMs = 10;
constexpr long long kReadSliceMs = 1000; // longest single wait for input

long long MsUntil(Clock::time_point deadline)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
}

// Refills the port read buffer with what the port has, waiting only while nothing has arrived: a
// packet is handled as soon as its end mark is here. -1 when the port failed, closed or stayed
// silent too long.
int Refill(KermitContext* k, Clock::time_point deadline)
{
    for (;;) {
        if (!SerialIsOpen(k->port))
            return -1;
        const long long remaining = MsUntil(deadline);
        if (remaining <= 0)
            return -1;
        // Waiting in slices lets the loop check again that the port is open: with 5000 ms left it
        // waits 1000, with 300 left it waits 300.
        const int waitMs = static_cast<int>(remaining < kReadSliceMs ? remaining : kReadSliceMs);
        const int got = SerialReadAvailable(k->port, k->portBuf, kKermitPortBufferSize, waitMs);
        if (got < 0)
            return -1;
        if (got > 0) {
            k->portCount = got;
            k->portPos = 0;
            return 0;
        }
        // Keeps the loop from spinning when a read returns nothing without having waited.
        std::this_thread::sleep_for(std::chrono::milliseconds(kEmptyReadPauseMs));
    }
}

} // namespace

void KermitInstallPortIO(KermitIO* io)
{
    io->readpkt = readpkt;
    io->tx_data = tx_data;
    io->openfile = openfile;
    io->fileinfo = fileinfo;
    io->readfile = readfile;
    io->closefile = closefile;
}

// Returns the characters between the start and end marks, without either; buffer needs room for
// maximum + 1 because of the closing zero.
int readpkt(KermitContext* k, unsigned char* buffer, int maximum)
{
    if (!SerialIsOpen(k->port) || buffer == nullptr)
        return -1;
    // One deadline covers the whole call, including noise skipped before the start mark; it is
    // checked only when the buffer has to be refilled.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(k->packetWaitMs);
    bool inPacket = false;
    int count = 0;
    for (;;) {
        if (k->portPos >= k->portCount && Refill(k, deadline) < 0)
            return -1;
        const unsigned char c = k->portBuf[k->portPos++];
        if (k->remote && c == 3) {
            // Three bytes of value 3 in a row abort the read. The count is kept in the context, so
            // a run may span two calls.
            if (++k->ctlcCount >= 3)
                return -1;
        } else {
            k->ctlcCount = 0;
        }
        if (c == k->s_soh) {
            inPacket = true;
            continue;
        }
        if (!inPacket)
            continue;
        // After CR LF the LF stays buffered, and the next call skips it while looking for a start
        // mark.
        if (c == k->r_eom || c == '\n') {
            buffer[count] = 0;
            return count;
        }
        // An overlong packet is reported as length 0, which KermitStep treats as damaged, like any
        // length under 4.
        if (count >= maximum)
            return 0;
        buffer[count++] = c;
    }
}

int tx_data(KermitContext* k, const unsigned char* bytes, int count)
{
    int pending = count;
    // Partial writes continue where the last one stopped. Calls that write nothing count too, so
    // the loop ends after ten at the latest.
    for (int calls = 0; pending > 0; ++calls) {
        if (calls == kMaxWriteCalls)
            return -1;
        int written = pending;
        if (!SerialWrite(k->port, bytes, pending, &written) || written < 0)
            return -1;
        if (written > pending)
            written = pending;
        bytes += written;
        pending -= written;
    }
    return 0;
}

int openfile(KermitContext* k, const char* name, int mode)
{
    if (mode != 1 || name == nullptr)
        return -1;
    // Releases a file still open from before, whose handle would otherwise be lost when zifile is
    // replaced.
    closefile(k, 0, 1);
    FILE* f = std::fopen(name, "rb");
    if (f == nullptr)
        return -1;
    struct stat st {
    };
    // Tests the opened file itself rather than its name, and turns away directories and devices.
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(f);
        return -1;
    }
    k->zifile = f;
    k->s_first = 1;
    // Emptying the buffer keeps unread bytes of the previous file out of this one.
    k->zincnt = 0;
    k->zinptr = k->zinbuf;
    k->zinerror = 0;
    return 0;
}

long fileinfo(KermitContext*, const char* name, char* dateBuffer, int bufferSize, int*, int)
{
    // The date text has 17 characters, as in 20240131 10:20:30, plus the terminator.
    if (bufferSize < 18 || name == nullptr)
        return -1;
    struct stat st {
    };
    if (stat(name, &st) != 0)
        return -1;
    struct tm local {
    };
    if (localtime_r(&st.st_mtime, &local) == nullptr)
        return -1;
    std::snprintf(dateBuffer, static_cast<size_t>(bufferSize), "%04d%02d%02d %02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return static_cast<long>(st.st_size);
}

int KermitFillInput(KermitContext* k)
{
    k->zinptr = k->zinbuf;
    k->zincnt = 0;
    if (k->zifile == nullptr)
        return 0;
    const size_t got = std::fread(k->zinbuf, 1, sizeof k->zinbuf, k->zifile);
    // Checked only when nothing was read, so bytes obtained before an error are still delivered.
    if (got == 0 && std::ferror(k->zifile))
        k->zinerror = 1;
    k->zincnt = static_cast<int>(got);
    return k->zincnt;
}

int readfile(KermitContext* k)
{
    // End of file and a failed read both give -1; zinerror tells them apart.
    if (k->zincnt <= 0 && KermitFillInput(k) <= 0)
        return -1;
    k->zincnt--;
    return *k->zinptr++;
}

int closefile(KermitContext* k, int, int mode)
{
    if (mode != 1 || k->zifile == nullptr)
        return 0;
    const int result = std::fclose(k->zifile);
    // Cleared even if fclose failed, since the handle may not be used again; a second close then
    // returns 0.
    k->zifile = nullptr;
    return result == 0 ? 0 : -1;
}
