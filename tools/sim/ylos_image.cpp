/*
 * Converts between a firmware payload and an image with a text header in front of it. The parser
 * moves one position through the buffer line by line, so the fields must come in the order the
 * builder writes them. Whatever follows the empty line is the payload, and the caller's image is
 * filled in only after its length and CRC-32 both match.
 */
#include "ylos_image.h"

#include "crc32.h"

#include <cstdio>
#include <fstream>

namespace {

const char kMagic[] = "YLOS-IMAGE 1";

// Leaves pos just past the newline. Fails when the input ends first or 256 characters come without
// one, so the longest accepted line has 255.
bool ReadLine(const std::vector<uint8_t>& bytes, size_t* pos, std::string* line)
{
    line->clear();
    while (*pos < bytes.size() && line->size() < 256) {
        char c = char(bytes[(*pos)++]);
        if (c == '\n')
            return true;
        line->push_back(c);
    }
    return false;
}

bool ReadField(const std::vector<uint8_t>& bytes, size_t* pos, const std::string& key, std::string* value)
{
    std::string line;
    // A line shorter than the key simply compares unequal, and after a match substr starts within
    // the line.
    if (!ReadLine(bytes, pos, &line) || line.compare(0, key.size() + 1, key + "=") != 0)
        return false;
    *value = line.substr(key.size() + 1);
    return true;
}

} // namespace

std::vector<uint8_t> MakeYlosImage(const std::string& version, const std::vector<uint8_t>& payload)
{
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08x", Crc32(payload.data(), unsigned(payload.size()), 0));
    std::string header = std::string(kMagic) + "\nversion=" + version + "\nsize=" + std::to_string(payload.size()) +
                         "\ncrc32=" + crc + "\n\n";
    std::vector<uint8_t> out(header.begin(), header.end());
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

bool ParseYlosImage(const std::vector<uint8_t>& bytes, YlosImage* image, std::string* error)
{
    size_t pos = 0;
    std::string line, version, size, crc;
    if (!ReadLine(bytes, &pos, &line) || line != kMagic) {
        *error = "not a .ylos image";
        return false;
    }
    if (!ReadField(bytes, &pos, "version", &version) || version.empty() || !ReadField(bytes, &pos, "size", &size) ||
        !ReadField(bytes, &pos, "crc32", &crc) || !ReadLine(bytes, &pos, &line) || !line.empty()) {
        *error = "damaged image header";
        return false;
    }
    // The checks before stoull keep it from throwing: 12 digits cannot overflow it. Bytes appended
    // after the payload also count as a mismatch.
    if (size.empty() || size.size() > 12 || size.find_first_not_of("0123456789") != std::string::npos ||
        std::stoull(size) != bytes.size() - pos) {
        *error = "payload size does not match the header";
        return false;
    }
    std::vector<uint8_t> payload(bytes.begin() + long(pos), bytes.end());
    char actual[16];
    std::snprintf(actual, sizeof actual, "%08x", Crc32(payload.data(), unsigned(payload.size()), 0));
    // Compared as text, so the header needs lowercase digits and leading zeros: 0000ab12 passes
    // where AB12 fails.
    if (crc != actual) {
        *error = "payload CRC does not match the header";
        return false;
    }
    image->version = version;
    image->payload = std::move(payload);
    return true;
}

bool WriteYlosImage(const std::string& path, const std::string& version, const std::vector<uint8_t>& payload)
{
    const std::vector<uint8_t> image = MakeYlosImage(version, payload);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    // Closing flushes the buffered bytes, so a late write error still shows in the returned state.
    out.close();
    return bool(out);
}
