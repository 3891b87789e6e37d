#pragma once

#include <string>

// The pseudo-terminal of one plugged-in module, published as the symlink DIR/<serial> to its
// slave device (slave in raw mode). The simulator keeps the slave open itself so that the master
// side stays usable while no program has the port open.
class SimPort
{
public:
    SimPort() = default;
    SimPort(const SimPort&) = delete;
    SimPort& operator=(const SimPort&) = delete;
    ~SimPort() { Close(); }

    bool Open(const std::string& dir, const std::string& serial, std::string* error);
    // Removes the symlink (if it is still ours) and closes both sides: readers of the slave see a
    // hang-up.
    void Close();
    bool IsOpen() const { return mMaster >= 0; }
    int Master() const { return mMaster; }
    const std::string& SlavePath() const { return mSlavePath; }
    const std::string& LinkPath() const { return mLinkPath; }

    // Removes DIR/<serial> when it is a symlink, and every symlink in DIR whose target is gone.
    static void RemoveStaleLinks(const std::string& dir, const std::string& serial);

private:
    int mMaster = -1;
    int mSlave = -1;
    std::string mSlavePath;
    std::string mLinkPath;
};
