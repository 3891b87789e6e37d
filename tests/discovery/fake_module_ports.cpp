/*
 * Plays the module's side of the serial protocol without a device. Write collects bytes until a
 * whole request is there, Answer builds the reply from the open port's script, and Read hands out
 * that reply while advancing the simulated clock. Open and Close drop both buffers, so nothing
 * carries over from one port to the next. Greeting and open counts stay with the module and
 * survive a close.
 */
#include "fake_module_ports.h"

#include "engine_test_util.h"

bool FakeModulePorts::Open(int index)
{
    // Closing first means that a refused open also leaves no port open.
    Close();
    Module& module = mModules.at(size_t(index));
    if (!module.openable)
        return false;
    ++module.opens;
    mOpen = index;
    return true;
}

void FakeModulePorts::Close()
{
    mOpen = -1;
    mInput.clear();
    mRequest.clear();
}

int FakeModulePorts::Read(unsigned char* buffer, int count)
{
    if (mOpen < 0)
        return 0;
    if (mInput.empty()) {
        // The cost grows with the bytes asked for: an empty read of 1 adds 1000 to the clock, one
        // of 4 adds 2500.
        mNow += 500 * int64_t(count) + 500;
        return 0;
    }
    int n = 0;
    while (n < count && !mInput.empty()) {
        buffer[n++] = mInput.front();
        mInput.pop_front();
    }
    mNow += 1;
    return n;
}

bool FakeModulePorts::Write(const unsigned char* buffer, int count, int* written)
{
    if (written)
        *written = count;
    if (mOpen < 0)
        return false;
    mRequest.insert(mRequest.end(), buffer, buffer + count);
    // A request is complete once its CRC has arrived ("HURU" carries no length field).
    if (mRequest.size() < 8)
        return true;
    const std::string type(mRequest.begin(), mRequest.begin() + 4);
    size_t total = 8;
    if (type != "HURU") {
        const size_t length =
            size_t(mRequest[4]) << 24 | size_t(mRequest[5]) << 16 | size_t(mRequest[6]) << 8 | size_t(mRequest[7]);
        // Type, length and CRC take 4 bytes each, so a payload of 4 makes a request of 16. The CRC
        // is cut off without being checked.
        total = 12 + length;
        if (mRequest.size() < total)
            return true;
        Answer(type, std::vector<uint8_t>(mRequest.begin() + 8, mRequest.begin() + long(total) - 4));
    } else {
        Answer(type, {});
    }
    mRequest.erase(mRequest.begin(), mRequest.begin() + long(total));
    return true;
}

void FakeModulePorts::Answer(const std::string& type, const std::vector<uint8_t>& payload)
{
    Module& module = mModules.at(size_t(mOpen));
    const uint32_t id = payload.size() >= 4 ? uint32_t(payload[0]) << 24 | uint32_t(payload[1]) << 16 |
                                                  uint32_t(payload[2]) << 8 | uint32_t(payload[3])
                                            : 0;
    std::vector<uint8_t> reply;
    if (type == "HWDY") {
        ++module.greetings;
        if (module.answersFromAttempt > 0 && module.greetings >= module.answersFromAttempt)
            reply = Hiya(2);
    } else if (type == "HURU" && module.answersFromAttempt > 0) {
        reply = Iama("ZORLINK");
    } else if (type == "PGID" && id == 264) {
        reply = Pidc(id, module.systemName, module.nameStatus);
    } else if (type == "PGID" && (id == 0x2000002 || id == 0x50010000)) {
        reply = Pidc(id, module.serialNumber, module.serialStatus);
    } else {
        reply = Nack("UNSUPCMD");
    }
    // An unanswered greeting leaves the reply empty, so the next read finds nothing and costs
    // time.
    mInput.insert(mInput.end(), reply.begin(), reply.end());
}
