#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A pseudo-terminal pair in raw mode. The test plays the module on the master side; the code under
// test opens the slave by its path. The pair keeps a slave descriptor of its own so that the master
// stays readable while the code under test closes and reopens the slave.
class PtyPair
{
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    int MasterFd() const { return mMaster; }
    const std::string& SlavePath() const { return mSlavePath; }

    // Writes all bytes to the master; false on failure.
    bool WriteMaster(const void* data, size_t length);
    bool WriteMaster(const std::vector<uint8_t>& bytes) { return WriteMaster(bytes.data(), bytes.size()); }
    // Reads up to count bytes from the master, waiting at most timeoutMs for the next byte.
    std::vector<uint8_t> ReadMaster(size_t count, int timeoutMs);
    // Closes the master (the module side hangs up) or the pair's own slave descriptor.
    void CloseMaster();
    void CloseSlave();

private:
    int mMaster = -1;
    int mSlave = -1;
    std::string mSlavePath;
};
