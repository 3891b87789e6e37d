#pragma once

#include "serial_if.h"

#include <atomic>
#include <cstdint>

// CSerialIF over an already open descriptor (the master side of a pseudo-terminal), with the
// read contract of the real ports: a read returns when the count arrived, after a gap following
// a received byte, or after 500 * count + 500 ms in all. Counts the bytes written.
class CFdSerialPort : public CSerialIF
{
public:
    explicit CFdSerialPort(int fd, int gapMs = 500) : mFd(fd), mGapMs(gapMs) {}

    void Enumerate() override {}
    bool Open(int) override { return mFd >= 0; }
    void Close() override { mOpen = false; }
    bool IsOpen() override { return mOpen; }
    int GetPortCount() override { return 1; }
    int Read(unsigned char* buffer, int count) override;
    int ReadAvailable(unsigned char* buffer, int count, int waitMs) override;
    bool Write(const unsigned char* buffer, int count, int* written) override;
    void PurgeInput() override {}

    uint64_t BytesWritten() const { return mWritten; }

private:
    int mFd;
    int mGapMs;
    std::atomic<bool> mOpen{true};
    std::atomic<uint64_t> mWritten{0};
};
