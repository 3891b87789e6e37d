#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What one simulated module received, read from the simulator's transcript, as lines a reader
// follows: one request a line, its type, parameter id and name, and the value it writes
//
//   PGID 264 name
//   PSID 258 staticaddress := "192.168.50.10"
//   PS32 267 applycount := 4
//
// with the module's plugging, unplugging and reboots between them ("-- unplugged"). A request the
// module left unanswered ends in "(no answer)".
//
// Normalised() leaves out only what timing decides. A run of identical status polls (the page's
// periodic reads, in the order they are made) becomes one "status poll" line, and only the first
// and the last line keep theirs: between them, the timer puts a poll wherever it falls among the
// steps of an action. A poll that finds changed values still shows by the page refresh after it.
// Two effects of today's worker threads are undone: the DHCP wait's switch to DHCP mode is put
// just before its offer reads (it lands among the window's reads), and a module connected twice
// in a row by racing scans shows one connection. The counted waits
// (upload location, DHCP offer, verification, commit and committed-state polls) become one
// "n × ..." line whatever the number of reads, and so does a run of one request left unanswered
// (the polling of a silent module). The temporary folder from which the program hands over a
// firmware image, named anew each time, is written "<temporary folder>".
class RequestSequence
{
public:
    // The requests of the module published as port in transcript lines [from, to).
    RequestSequence(const std::vector<std::string>& transcript, const std::string& port, size_t from = 0,
                    size_t to = std::string::npos);

    const std::vector<std::string>& Lines() const { return mLines; }
    std::vector<std::string> Normalised() const;
    // Normalised() without the reads: the writes, the other requests and the module's events.
    std::vector<std::string> Writes() const;
    // How many complete status polls the module received.
    int StatusPolls() const;
    // The first complete status poll whose first request is at transcript line `after` or later:
    // the transcript lines of its first request and just past its last; false when none is.
    bool PollAfter(size_t after, size_t* start, size_t* end) const;

    static const char kStatusPoll[];

private:
    void Add(const std::string& transcriptLine, size_t index);

    std::vector<std::string> mLines;
    std::vector<size_t> mAt;              // the transcript line of each of mLines
    size_t mAwaiting = std::string::npos; // the request whose answer has not come yet
};
