#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Firmware image file (.ylos) as the simulated modules accept it: a text header of four lines,
//   YLOS-IMAGE 1
//   version=<firmware version text>
//   size=<payload length in decimal>
//   crc32=<CRC-32 of the payload, 8 hexadecimal digits>
// followed by one empty line and the payload bytes.
struct YlosImage {
    std::string version;
    std::vector<uint8_t> payload;
};

std::vector<uint8_t> MakeYlosImage(const std::string& version, const std::vector<uint8_t>& payload);
// Writes MakeYlosImage(version, payload) to path; false when the file cannot be written whole.
bool WriteYlosImage(const std::string& path, const std::string& version, const std::vector<uint8_t>& payload);

// Parses and checks an image; on failure returns false and says why in error.
bool ParseYlosImage(const std::vector<uint8_t>& bytes, YlosImage* image, std::string* error);
