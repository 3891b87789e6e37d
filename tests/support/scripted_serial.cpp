/*
 * Plays back queued chunks as serial input on a simulated clock and records what is written.
 */
#include "scripted_serial.h"

#include <algorithm>
#include <cstring>

int ScriptedSerial::Read(unsigned char* buffer, int count)
{
    ++mReadCalls;
    if (mChunks.empty() || mChunks.front().empty()) {
        if (!mChunks.empty())
            mChunks.pop_front();
        // A read of 1 byte that times out costs 1000 ms.
        mNow += 500 * int64_t(count) + 500;
        return 0;
    }
    auto& chunk = mChunks.front();
    const int n = std::min<int>(count, int(chunk.size()));
    std::memcpy(buffer, chunk.data(), size_t(n));
    // Bytes beyond count stay at the front for the next Read.
    chunk.erase(chunk.begin(), chunk.begin() + n);
    if (chunk.empty())
        mChunks.pop_front();
    mNow += 1;
    return n;
}

bool ScriptedSerial::Write(const unsigned char* buffer, int count, int* written)
{
    mWritten.insert(mWritten.end(), buffer, buffer + count);
    if (written)
        *written = count;
    return true;
}
