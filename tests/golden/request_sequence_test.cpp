// The reading and normalising of a transcript, on small hand-written transcripts, and the diff a
// mismatch prints.
#include "golden_file.h"
#include "request_sequence.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Builds one transcript line by joining strings, with the port in the "serial" field. Nothing is
// escaped, so the arguments must hold no quotes or backslashes.
std::string Request(const std::string& port, const char* type, const std::string& payload)
{
    return R"({"ms":1,"serial":")" + port + R"(","event":"request","type":")" + type + R"(","payload":")" + payload +
           "\"}";
}

// Every answer has the same type and an empty payload, whatever was asked. It settles the request
// before it by coming next at the same port, not by matching it.
std::string Answer(const std::string& port)
{
    return R"({"ms":2,"serial":")" + port + R"(","event":"answer","type":"PIDC","payload":""})";
}

// Eight lower-case digits, padded with zeros, most significant first: 264 becomes "00000108". Ids
// and numeric values take this form in a payload.
std::string Hex(uint32_t word)
{
    // Eight digits and the terminating zero.
    char text[9];
    std::snprintf(text, sizeof text, "%08x", word);
    return text;
}

// An answered read of each id, in order.
void Reads(std::vector<std::string>& transcript, const std::vector<uint32_t>& ids, const char* type = "PGID")
{
    // The answer follows each request at once, so none of these reads counts as unanswered.
    for (uint32_t id : ids) {
        transcript.push_back(Request("A", type, Hex(id)));
        transcript.push_back(Answer("A"));
    }
}

// Both the ids and their order make up a complete poll; the cases below build on this, and a part
// of the list stays as single reads.
const std::vector<uint32_t> kPoll = {264, 261, 262, 263, 265, 257, 270, 269, 0x32090000};

std::vector<std::string> Normalised(const std::vector<std::string>& transcript)
{
    return RequestSequence(transcript, "A").Normalised();
}

} // namespace

TEST(RequestSequence, WritesNameTheParameterAndTheValue)
{
    std::vector<std::string> transcript = {
        Request("A", "PSID", Hex(258) + "31302e302e302e3500"),
        Answer("A"),
        Request("A", "PS32", Hex(267) + Hex(4)),
        Answer("A"),
        Request("B", "PS32", Hex(267) + Hex(9)),
        Answer("B"),
        Request("A", "HURU", ""),
        Answer("A"),
        // "/tmp/YLO Qlix-Setup-a1B2c3/f.ylos"
        Request("A", "PSID", Hex(525) + "2f746d702f594c4f20516c69782d53657475702d613142326333" + "2f662e796c6f7300"),
    };
    // Lines() is compared here, so the folder's changing name must be gone before any normalising.
    EXPECT_EQ(RequestSequence(transcript, "A").Lines(),
              (std::vector<std::string>{"PSID 258 staticaddress := \"10.0.0.5\"", "PS32 267 applycount := 4", "HURU",
                                        "PSID 525 verifyfile := \"<temporary folder>/f.ylos\""}));
}

TEST(RequestSequence, OnlyTimingIsNormalisedAway)
{
    const struct {
        const char* what;
        std::vector<std::string> transcript;
        std::vector<std::string> expected;
    } cases[] = {
        {"polls in a row are one",
         [] {
             // 27 answered reads, three times the nine of kPoll, become one line.
             std::vector<std::string> t;
             Reads(t, kPoll);
             Reads(t, kPoll);
             Reads(t, kPoll);
             return t;
         }(),
         {"status poll"}},
        {"a read between polls stays",
         [] {
             // 264 also begins a poll, yet alone it must stay a read of its own.
             std::vector<std::string> t;
             Reads(t, kPoll);
             Reads(t, {264});
             Reads(t, kPoll);
             return t;
         }(),
         {"status poll", "PGID 264 name", "status poll"}},
        {"a poll between the steps of an action is left out",
         [] {
             // Of three polls only the middle one goes: the first and the last keep their lines.
             std::vector<std::string> t;
             Reads(t, kPoll);
             Reads(t, {513});
             Reads(t, kPoll);
             Reads(t, {264});
             Reads(t, kPoll);
             return t;
         }(),
         {"status poll", "PGID 513 fw", "PGID 264 name", "status poll"}},
        {"a two-LAN poll cut short after a poll is part of it; the same reads elsewhere stay",
         [] {
             // The six reads before the complete poll and the six after it join its line. The last
             // six follow the read of 258, not a poll, so they stay.
             std::vector<std::string> t;
             Reads(t, {47, 48, 46, 49, 42, 53});
             Reads(t, kPoll);
             Reads(t, {47, 48, 46, 49, 42, 53});
             Reads(t, {258});
             Reads(t, {47, 48, 46, 49, 42, 53});
             return t;
         }(),
         {"status poll", "PGID 258 staticaddress", "PGID 47 mediaaddress", "PGID 48 mediamask", "PGID 46 mediagateway",
          "PGID 49 mediamac", "PGID 42 mediamode", "PGID 53 medialink"}},
        {"a read repeated outside a counted wait stays twice",
         [] {
             std::vector<std::string> t;
             Reads(t, {264, 264});
             return t;
         }(),
         {"PGID 264 name", "PGID 264 name"}},
        {"a counted wait is one line whatever its count",
         [] {
             std::vector<std::string> t;
             // The commit reads split in two: the first 522 has no 523 after it and is a run by
             // itself, then the pair 522, 523 comes twice.
             Reads(t, {527, 527, 527}, "PGST");
             Reads(t, {522, 522, 523, 522, 523}, "PG32");
             return t;
         }(),
         {"n × PGST 527 location", "n × PG32 522 commitstate", "n × PG32 522 commitstate; PG32 523 commitprogress"}},
        {"an unanswered request is marked, repeated ones counted",
         [] {
             // No answers are added here; the answered read of 513 ends the run.
             std::vector<std::string> t = {Request("A", "PGID", Hex(264)), Request("A", "PGID", Hex(264)),
                                           Request("A", "PGID", Hex(264))};
             Reads(t, {513});
             return t;
         }(),
         {"n × PGID 264 name (no answer)", "PGID 513 fw"}},
        {"the DHCP switch is put before the wait's offer reads",
         [] {
             // In the transcript the switch comes before the read of 513. It is expected after it,
             // directly before the reads of 266.
             std::vector<std::string> t;
             Reads(t, {264});
             t.push_back(Request("A", "PSID", Hex(257) + Hex(1)));
             t.push_back(Answer("A"));
             Reads(t, {513});
             Reads(t, {266, 266}, "PGST");
             return t;
         }(),
         {"PGID 264 name", "PGID 513 fw", "PSID 257 mode := 1", "n × PGST 266 dhcpaddress"}},
        {"a connection repeated at once is one",
         [] {
             // Both rounds make the same six requests, and the second one disappears. 0x2000002 is
             // printed in decimal, as 33554434.
             std::vector<std::string> t;
             for (int connection = 0; connection < 2; ++connection) {
                 Reads(t, {2}, "HWDY");
                 Reads(t, {264, 0x2000002});
                 Reads(t, {2}, "HWDY");
                 Reads(t, {264, 513});
             }
             // A single read is no repeated connection, so 513 stands there twice.
             Reads(t, {513});
             return t;
         }(),
         {"n × HWDY 2; PGID 264 name; PGID 33554434 serial", "HWDY 2", "PGID 264 name", "PGID 513 fw", "PGID 513 fw"}},
        {"an incomplete poll is kept as it is",
         [] {
             // Only the first three of the nine ids in kPoll.
             std::vector<std::string> t;
             Reads(t, {264, 261, 262});
             return t;
         }(),
         {"PGID 264 name", "PGID 261 address", "PGID 262 mask"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Normalised(c.transcript), c.expected) << c.what;
}

TEST(GoldenFile, DiffShowsTheChangedLinesWithTheirContext)
{
    std::vector<std::string> expected;
    for (int i = 0; i < 20; ++i)
        expected.push_back("line " + std::to_string(i));
    std::vector<std::string> actual = expected;
    actual[3] = "changed";
    actual.insert(actual.begin() + 15, "added");
    EXPECT_EQ(GoldenFile::UnifiedDiff(expected, actual, "golden", "run"), "--- golden\n+++ run\n"
                                                                          "@@ -1,7 +1,7 @@\n"
                                                                          " line 0\n line 1\n line 2\n"
                                                                          "-line 3\n+changed\n"
                                                                          " line 4\n line 5\n line 6\n"
                                                                          "@@ -13,6 +13,7 @@\n"
                                                                          " line 12\n line 13\n line 14\n"
                                                                          "+added\n"
                                                                          " line 15\n line 16\n line 17\n");
}
