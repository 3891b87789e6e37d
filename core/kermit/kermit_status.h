#pragma once

#include <cstdint>

// Progress record of one Kermit transfer, filled by the sender as it goes.
struct KermitStatus {
    int16_t status;     // copy of the sender's state
    char name[1025];    // name of the file being sent
    char filedate[20];  // modification time sent in the attribute packet
    int64_t filesize;   // bytes; 0 until the attribute packet has been built
    int64_t bytesSoFar; // file bytes taken into data fields
    int32_t nameSent;   // bytes of the name that went out in the "F" packet (it holds one data field)
};
