// The sender's data fields against a plain byte-by-byte encoding written from the protocol's rules:
// the table-driven encoder reading its file buffer directly, and the same encoder fed one byte at a
// time through a caller's readfile, must cut exactly the same fields.
#include "kermit_context.h"
#include "kermit_encoder.h"
#include "kermit_engine.h"
#include "kermit_port_io.h"
#include "kermit_status.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

struct Prefixing {
    const char* name;
    int maxLength; // longest packet to the module
    int check;     // block check type
    char ebq;      // 8th-bit prefix, 0 for none
    bool repeat;   // repeat prefixing on
};

const Prefixing kPrefixings[] = {
    {"Long3Repeat", 2048, 3, 0, true},          {"Long1EighthBitRepeat", 2048, 1, '&', true},
    {"Long3EighthBit", 2048, 3, '&', false},    {"Short1Repeat", 94, 1, 0, true},
    {"Short2EighthBit", 94, 2, '&', false},     {"Short3Plain", 94, 3, 0, false},
    {"Tiny1EighthBitRepeat", 20, 1, '&', true},
};

std::string EncodeByte(unsigned char c, const Prefixing& p)
{
    std::string out;
    if (p.ebq && (c & 0x80)) {
        out += p.ebq;
        c &= 0x7F;
    }
    const int c7 = c & 0x7F;
    if (c7 < 32 || c7 == 127) {
        out += '#';
        c ^= 64;
    } else if (c7 == '#' || (p.ebq && c7 == p.ebq) || (p.repeat && c7 == '~')) {
        out += '#';
    }
    out += static_cast<char>(c);
    return out;
}

std::string EncodeRun(unsigned char c, size_t count, const Prefixing& p)
{
    const std::string one = EncodeByte(c, p);
    if (count >= 3)
        return std::string("~") + static_cast<char>(count + 32) + one;
    return count == 2 ? one + one : one;
}

// Data fields as the protocol cuts them: runs of up to 94 equal bytes, each field filled up to the
// capacity, an encoding that does not fit opening the next field.
std::vector<std::string> ReferenceFields(const std::string& file, const Prefixing& p)
{
    const size_t capacity = static_cast<size_t>(std::max(6, p.maxLength - p.check - 8));
    std::vector<std::string> fields;
    std::string remain;
    size_t i = 0;
    for (;;) {
        std::string field = remain;
        remain.clear();
        while (field.size() < capacity && i < file.size()) {
            const unsigned char c = static_cast<unsigned char>(file[i]);
            size_t count = 1;
            while (p.repeat && count < 94 && i + count < file.size() && file[i + count] == file[i])
                ++count;
            i += count;
            const std::string encoded = EncodeRun(c, count, p);
            if (field.size() + encoded.size() > capacity) {
                remain = encoded;
                break;
            }
            field += encoded;
        }
        if (field.empty())
            return fields;
        fields.push_back(field);
    }
}

int ReadThroughHook(KermitContext* k)
{
    return readfile(k);
}

// The fields getpkt cuts from the file, and the file bytes it counted as taken.
std::vector<std::string> SenderFields(const std::string& path, const Prefixing& p, bool byteHook, int64_t* taken)
{
    std::string name = path;
    char* files[] = {name.data(), nullptr};
    auto k = std::make_unique<KermitContext>();
    KermitStatus status{};
    EXPECT_EQ(KermitInit(k.get(), &status, files, nullptr), 0);
    k->s_maxlen = p.maxLength;
    k->bct = static_cast<int16_t>(p.check);
    k->ebqflg = p.ebq ? 1 : 0;
    k->ebq = p.ebq ? static_cast<unsigned char>(p.ebq) : 'Y';
    k->rptflg = p.repeat ? 1 : 0;
    if (byteHook)
        k->io.readfile = ReadThroughHook;
    EXPECT_EQ(k->io.openfile(k.get(), name.c_str(), 1), 0);
    std::vector<std::string> fields;
    int32_t count = 0;
    for (int n = getpkt(k.get(), &count); n > 0; n = getpkt(k.get(), &count))
        fields.emplace_back(reinterpret_cast<const char*>(k->xdata), static_cast<size_t>(n));
    k->io.closefile(k.get(), 0, 1);
    *taken = count;
    return fields;
}

// Random bytes from a small alphabet: many runs of two and three, cut anywhere by the field ends.
std::string ShortRuns(size_t size, unsigned seed)
{
    const char alphabet[] = {'~', '#', '&', '\x80', '\x03', 'A'};
    std::mt19937 rng(seed);
    std::string s(size, 0);
    for (auto& c : s)
        c = alphabet[rng() % sizeof alphabet];
    return s;
}

// Runs of every length that matters around the repeat limit of 94, of bytes that need prefixes.
std::string EdgeRuns()
{
    std::string s;
    for (const char c : {'~', '#', '&', '\0', '\x7f', '\x80', '\x9f', '\xff', '\xa6', 'Y', 'A'})
        for (const size_t length : {1, 2, 3, 4, 93, 94, 95, 96, 97, 187, 188, 189, 190})
            s += RunOf(c, length) + 'z';
    return s;
}

struct Content {
    const char* name;
    std::string bytes;
};

const std::vector<Content>& Contents()
{
    static const std::vector<Content> contents = {
        {"Random", RandomBytes(50000, 11)},
        {"AllValues", AllByteValues(5)},
        {"ShortRuns", ShortRuns(30000, 12)},
        {"EdgeRuns", EdgeRuns()},
        // A run across the end of the 4096-byte input block, and one ending the file.
        {"RunAcrossInputBlock", RandomBytes(4090, 13) + RunOf('\x01', 40) + RandomBytes(4096, 14) + RunOf('~', 150)},
        {"OneByte", "\xff"},
    };
    return contents;
}

class KermitEncoder : public testing::TestWithParam<std::tuple<int, int>>
{
};

TEST_P(KermitEncoder, FieldsMatchTheByteByByteEncoding)
{
    const Prefixing& p = kPrefixings[std::get<0>(GetParam())];
    const Content& content = Contents()[static_cast<size_t>(std::get<1>(GetParam()))];
    CTempDir dir;
    const std::string path = dir.Write("f.bin", content.bytes);
    const std::vector<std::string> expected = ReferenceFields(content.bytes, p);
    for (const bool byteHook : {false, true}) {
        int64_t taken = 0;
        const std::vector<std::string> fields = SenderFields(path, p, byteHook, &taken);
        ASSERT_EQ(fields.size(), expected.size()) << (byteHook ? "through readfile" : "from the buffer");
        for (size_t i = 0; i < fields.size(); ++i)
            ASSERT_EQ(fields[i], expected[i]) << "field " << i << (byteHook ? " through readfile" : " from the buffer");
        EXPECT_EQ(taken, static_cast<int64_t>(content.bytes.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, KermitEncoder,
                         testing::Combine(testing::Range(0, static_cast<int>(std::size(kPrefixings))),
                                          testing::Range(0, static_cast<int>(Contents().size()))),
                         [](const auto& info) {
                             return std::string(kPrefixings[std::get<0>(info.param)].name) + "_" +
                                    Contents()[static_cast<size_t>(std::get<1>(info.param))].name;
                         });

} // namespace
