// The Kermit sender against a scripted module: wire format, negotiation, encoding and the
// answers to every kind of reply.
#include "file_transfer.h"
#include "kermit_check.h"
#include "kermit_context.h"
#include "kermit_engine.h"
#include "kermit_port_io.h"
#include "kermit_status.h"
#include "progress_if.h"
#include "scripted_module.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <numeric>
#include <set>
#include <unistd.h>
#include <vector>

namespace {

// MAXL 94, TIME 10, no padding, EOL CR, "#", QBIN "Y", CHKT 3, REPT "~", CAPAS 14, WINDO 1,
// MAXLX 2048.
const std::string kModuleParams = "~* @-#Y3~.!5U";

std::string WithParam(std::string params, size_t index, char value)
{
    params[index] = value;
    return params;
}

class CRecordingProgress : public CProgressIF
{
public:
    void SetProgress(float fraction) override { mValues.push_back(fraction); }
    float GetProgress() override { return mValues.empty() ? 0.0f : mValues.back(); }
    std::vector<float> mValues;
};

class CCallbackProgress : public CProgressIF
{
public:
    explicit CCallbackProgress(std::function<void(float)> check) : mCheck(std::move(check)) {}
    void SetProgress(float fraction) override
    {
        ++mCalls;
        mLast = fraction;
        mCheck(fraction);
    }
    float GetProgress() override { return mLast; }
    int mCalls = 0;

private:
    std::function<void(float)> mCheck;
    float mLast = 0;
};

std::string SampleContent()
{
    return RandomBytes(20000, 7) + AllByteValues(3) + RunOf('~', 300) + RunOf('#', 95) + RunOf('\0', 200) +
           RunOf('&', 3) + RandomBytes(5000, 8);
}

size_t LongestPacket(const CScriptedModule& module)
{
    size_t longest = 0;
    for (const auto& p : module.Packets())
        longest = std::max(longest, p.raw.size());
    return longest;
}

bool AllChecksOk(const CScriptedModule& module)
{
    for (const auto& p : module.Packets())
        if (!p.checkOk)
            return false;
    return true;
}

// The file as the module got it, each data packet counted once however often it was sent again.
std::string UniqueData(const CScriptedModule& module)
{
    std::string file;
    const ModulePacket* previous = nullptr;
    for (const auto& p : module.Packets()) {
        if (p.type == 'D' && !(previous && previous->seq == p.seq && previous->raw == p.raw))
            file += module.DecodeField(p.data);
        previous = &p;
    }
    return file;
}

// The first data packet of a transfer with one file has sequence number 3.
constexpr int kFirstData = 3;

TEST(KermitSender, FirstPacketIsTheParameterOffer)
{
    CTempDir dir;
    CScriptedModule module(kModuleParams);
    ASSERT_TRUE(TransferFile(&module, nullptr, dir.Write("a.bin", "x")));
    const std::string expected = std::string("\x01") + "0 S~H @-#Y3~.?5U:\r";
    ASSERT_EQ(expected.size(), 19u);
    EXPECT_EQ(module.Packets().at(0).raw, expected);
}

struct NegotiationCase {
    const char* name;
    std::string params;
    size_t maxPacket;       // longest packet expected on the wire, marks included
    const char* firstTypes; // packet types expected at the start
};

class KermitNegotiation : public testing::TestWithParam<NegotiationCase>
{
};

TEST_P(KermitNegotiation, FileArrivesIntactWithinTheModuleLimits)
{
    const auto& c = GetParam();
    CTempDir dir;
    const std::string content = SampleContent();
    CScriptedModule module(c.params);
    CRecordingProgress progress;
    ASSERT_TRUE(TransferFile(&module, &progress, dir.Write("image.ylos", content)));
    EXPECT_TRUE(AllChecksOk(module));
    EXPECT_EQ(module.ReceivedFile(), content);
    EXPECT_EQ(module.Types().substr(0, 3), c.firstTypes);
    EXPECT_EQ(module.Types().substr(module.Types().size() - 2), "ZB");
    // Data fields are filled up to the limit except for the few characters of one byte's encoding.
    EXPECT_LE(LongestPacket(module), c.maxPacket);
    EXPECT_GE(LongestPacket(module) + 5, c.maxPacket);
}

INSTANTIATE_TEST_SUITE_P(
    Params, KermitNegotiation,
    testing::Values(NegotiationCase{"Default", kModuleParams, 2048, "SFA"},
                    NegotiationCase{"Maxlx5000", WithParam(WithParam(kModuleParams, 11, 'T'), 12, '\\'), 2048, "SFA"},
                    NegotiationCase{"MaxlxBelow10", WithParam(WithParam(kModuleParams, 11, ' '), 12, '%'), 57, "SFA"},
                    NegotiationCase{"NoLongPackets", WithParam(WithParam(kModuleParams, 9, ','), 0, 'p'), 77, "SFA"},
                    NegotiationCase{"NoAttributes", WithParam(kModuleParams, 9, '&'), 2048, "SFD"},
                    NegotiationCase{"CheckType1", WithParam(kModuleParams, 7, '1'), 2048, "SFA"},
                    NegotiationCase{"CheckType2", WithParam(kModuleParams, 7, '2'), 2048, "SFA"},
                    NegotiationCase{"CheckType3Everywhere", WithParam(kModuleParams, 7, '5'), 2048, "SFA"},
                    NegotiationCase{"EighthBitPrefix", WithParam(kModuleParams, 6, '&'), 2048, "SFA"},
                    NegotiationCase{"NoRepeatPrefix", WithParam(kModuleParams, 8, ' '), 2048, "SFA"},
                    NegotiationCase{"NoCapabilities", kModuleParams.substr(0, 9), 91, "SFA"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KermitSender, AttributesCarryTypeLengthAndDateAndDriveProgress)
{
    CTempDir dir;
    CScriptedModule module(kModuleParams);
    CRecordingProgress progress;
    ASSERT_TRUE(TransferFile(&module, &progress, dir.Write("a.bin", RandomBytes(10000, 1))));
    const std::string attrs = module.Packets().at(2).data;
    EXPECT_EQ(attrs.substr(0, 4), "\"\"B8");
    EXPECT_EQ(attrs.substr(4, 7), "1%10000");
    EXPECT_EQ(attrs.substr(11, 2), "#1");
    EXPECT_EQ(attrs.substr(attrs.size() - 2), "@ ");
    ASSERT_FALSE(progress.mValues.empty());
    EXPECT_FLOAT_EQ(progress.mValues.back(), 1.0f);
    for (size_t i = 1; i < progress.mValues.size(); ++i)
        EXPECT_GE(progress.mValues[i], progress.mValues[i - 1]);
}

// A file over 2 GiB (sparse here): the attribute packet carries its whole length and progress
// stays a fraction from 0 to 1. The module ends the transfer after a few data packets.
TEST(KermitSender, FilesOver2GiBKeepTheirLengthAndProgress)
{
    CTempDir dir;
    const std::string name = dir.Write("big.bin", "");
    const long long size = 3LL * 1024 * 1024 * 1024 + 5;
    ASSERT_EQ(truncate(name.c_str(), off_t(size)), 0);
    CScriptedModule module(kModuleParams);
    int dataPackets = 0;
    module.SetResponder([&](CScriptedModule& m, const ModulePacket& p) {
        if (p.type != 'D' || ++dataPackets < 3)
            return false;
        m.SendPacket('E', p.seq, "enough", m.CheckType());
        return true;
    });
    CRecordingProgress progress;
    auto k = std::make_unique<KermitContext>();
    KermitStatus status{};
    char* files[] = {const_cast<char*>(name.c_str()), nullptr};
    ASSERT_EQ(KermitInit(k.get(), &status, files, &module), 0);
    EXPECT_FALSE(KermitRunTransfer(k.get(), &status, &progress));
    k->io.closefile(k.get(), 0, 1);
    EXPECT_EQ(status.filesize, size);
    EXPECT_EQ(module.Packets().at(2).data.substr(4, 12), "1*" + std::to_string(size));
    ASSERT_FALSE(progress.mValues.empty());
    for (const float value : progress.mValues) {
        EXPECT_GE(value, 0.0f);
        EXPECT_LT(value, 0.001f);
    }
    EXPECT_GT(progress.mValues.back(), 0.0f);
}

TEST(KermitSender, WithoutAttributesNoProgressIsReported)
{
    CTempDir dir;
    CScriptedModule module(WithParam(kModuleParams, 9, '&'));
    CRecordingProgress progress;
    ASSERT_TRUE(TransferFile(&module, &progress, dir.Write("a.bin", RandomBytes(10000, 1))));
    EXPECT_TRUE(progress.mValues.empty());
}

TEST(KermitSender, EmptyFileGoesStraightToEndOfFile)
{
    CTempDir dir;
    CScriptedModule module(kModuleParams);
    ASSERT_TRUE(TransferFile(&module, nullptr, dir.Write("empty.bin", "")));
    EXPECT_EQ(module.Types(), "SFAZB");
    EXPECT_NE(module.Packets().at(2).data.find("1!0"), std::string::npos);
}

TEST(KermitSender, FileNamePacketCarriesThePath)
{
    CTempDir dir;
    CScriptedModule module(kModuleParams);
    // The name is encoded like data: a run in it goes out repeat-prefixed.
    const std::string path = dir.Write("fw-aaaa.ylos", "abc");
    ASSERT_TRUE(TransferFile(&module, nullptr, path));
    EXPECT_EQ(module.DecodeField(module.Packets().at(1).data), path);
}

TEST(KermitSender, MissingOrUnreadableFileFailsWithoutFilePacket)
{
    CTempDir dir;
    for (const std::string& path : {dir.Path() + "/missing.bin", dir.Path()}) {
        CScriptedModule module(kModuleParams);
        EXPECT_FALSE(TransferFile(&module, nullptr, path)) << path;
        // The module has accepted "S" and waits for a file: it is told why none comes.
        EXPECT_EQ(module.Types(), "SE") << path;
        EXPECT_EQ(module.Packets().back().data, "Can't open file") << path;
    }
    CScriptedModule module(kModuleParams);
    EXPECT_FALSE(TransferFile(&module, nullptr, std::string(1024, 'a')));
    EXPECT_TRUE(module.Packets().empty());
}

// Replies to the first data packet in a scripted way before answering normally.
struct ReplyCase {
    const char* name;
    std::string params;
    int times; // how often the special reply is given
    std::function<void(CScriptedModule&, const ModulePacket&)> reply;
    bool succeeds;
    const char* lastTypes; // the last packet types on the wire
};

class KermitReplies : public testing::TestWithParam<ReplyCase>
{
};

TEST_P(KermitReplies, SenderReactsAsTheProtocolSays)
{
    const auto& c = GetParam();
    CTempDir dir;
    CScriptedModule module(c.params);
    int given = 0;
    module.SetResponder([&](CScriptedModule& m, const ModulePacket& p) {
        if (p.type != 'D' || p.seq != kFirstData || given >= c.times)
            return false;
        ++given;
        c.reply(m, p);
        return true;
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(TransferFile(&module, nullptr, dir.Write("a.bin", RandomBytes(5000, 3))), c.succeeds);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    const std::string types = module.Types();
    const std::string last = c.lastTypes;
    ASSERT_GE(types.size(), last.size());
    EXPECT_EQ(types.substr(types.size() - last.size()), last) << types;
    EXPECT_EQ(given, c.times);
}

void AckPrevious(CScriptedModule& m, const ModulePacket& p)
{
    m.Ack(p.seq - 1);
}

std::vector<ReplyCase> ReplyCases()
{
    const std::string window40 = WithParam(kModuleParams, 10, 'H');
    const auto nak = [](CScriptedModule& m, const ModulePacket& p) { m.SendPacket('N', p.seq, "", m.CheckType()); };
    const auto inject = [](std::string bytes) {
        return [bytes](CScriptedModule& m, const ModulePacket& p) {
            m.Inject(bytes);
            m.Ack(p.seq);
        };
    };
    return {
        {"ElevenDuplicatesAreRetransmitted", kModuleParams, 11, AckPrevious, true, "DZB"},
        {"TwelfthDuplicateFails", kModuleParams, 12, AckPrevious, false, "DE"},
        {"Window40AllowsThirtyThreeDuplicates", window40, 33, AckPrevious, true, "DZB"},
        {"Window40FailsOnTheThirtyFourth", window40, 34, AckPrevious, false, "DE"},
        {"ElevenNaksAreRetransmitted", kModuleParams, 11, nak, true, "DZB"},
        {"TwelfthNakFails", kModuleParams, 12, nak, false, "DE"},
        {"TwelfthDamagedAckFails", kModuleParams, 12,
         [](CScriptedModule& m, const ModulePacket& p) { m.SendPacket('Y', p.seq, "", 1); }, false, "DE"},
        {"ThreeCtrlCAbort", kModuleParams, 1, inject("\x03\x03\x03"), false, "D"},
        {"TwoCtrlCAreIgnored", kModuleParams, 1, inject("\x03\x03x"), true, "DZB"},
        {"LineFeedEndsAPacket", kModuleParams, 1,
         [](CScriptedModule& m, const ModulePacket& p) { m.SendPacket('Y', p.seq, "", m.CheckType(), '\n'); }, true,
         "DZB"},
        {"OverlongPacketIsRetransmittedTo", kModuleParams, 1,
         [](CScriptedModule& m, const ModulePacket&) { m.Inject("\x01" + std::string(2049, 'a') + "\r"); }, true,
         "DZB"},
        {"DamagedAckIsRetransmittedTo", kModuleParams, 1,
         [](CScriptedModule& m, const ModulePacket& p) { m.SendPacket('Y', p.seq, "", 1); }, true, "DZB"},
        {"ShortPacketIsRetransmittedTo", kModuleParams, 1,
         [](CScriptedModule& m, const ModulePacket&) { m.Inject("\x01#\r"); }, true, "DZB"},
        {"CancelFileWithX", kModuleParams, 1, [](CScriptedModule& m, const ModulePacket& p) { m.Ack(p.seq, "X"); },
         true, "SFADZB"},
        {"CancelBatchWithZ", kModuleParams, 1, [](CScriptedModule& m, const ModulePacket& p) { m.Ack(p.seq, "Z"); },
         true, "SFADZB"},
        {"ErrorPacketFails", kModuleParams, 1,
         [](CScriptedModule& m, const ModulePacket& p) { m.SendPacket('E', p.seq, "disk full", m.CheckType()); }, false,
         "D"},
        {"ErrorPacketWithType1CheckFails", kModuleParams, 1,
         [](CScriptedModule& m, const ModulePacket& p) { m.SendPacket('E', p.seq, "disk full", 1); }, false, "D"},
        {"ClosedPortFailsAtOnce", kModuleParams, 1, [](CScriptedModule& m, const ModulePacket&) { m.Close(); }, false,
         "D"},
    };
}

INSTANTIATE_TEST_SUITE_P(Replies, KermitReplies, testing::ValuesIn(ReplyCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A module that cancels the first file of a batch with "X" on its first data packet: the file ends
// with "Z", the next one follows with consecutive sequence numbers and arrives intact, nothing of the
// packet read ahead from the cancelled file among its data.
TEST(KermitSender, CancelledFileIsFollowedByTheNextOfTheBatchIntact)
{
    CTempDir dir;
    const std::string second = SampleContent();
    std::string first = dir.Write("first.bin", RandomBytes(20000, 12));
    std::string next = dir.Write("second.bin", second);
    char* files[] = {first.data(), next.data(), nullptr};
    CScriptedModule module(kModuleParams);
    size_t secondStart = std::string::npos;
    module.SetResponder([&](CScriptedModule& m, const ModulePacket& p) {
        if (p.type == 'F' && m.Count('F') == 2)
            secondStart = m.ReceivedFile().size();
        if (p.type != 'D' || m.Count('D') != 1)
            return false;
        m.Ack(p.seq, "X");
        return true;
    });
    auto k = std::make_unique<KermitContext>();
    KermitStatus status{};
    ASSERT_EQ(KermitInit(k.get(), &status, files, &module), 0);
    EXPECT_TRUE(KermitRunTransfer(k.get(), &status, nullptr));
    const std::string types = module.Types();
    EXPECT_EQ(types.substr(0, 8), "SFADZFAD") << types;
    EXPECT_EQ(types.substr(types.size() - 2), "ZB") << types;
    EXPECT_EQ(module.DecodeField(module.Packets().at(5).data), next);
    ASSERT_NE(secondStart, std::string::npos);
    EXPECT_EQ(module.ReceivedFile().substr(secondStart), second);
    const auto& packets = module.Packets();
    for (size_t i = 1; i < packets.size(); ++i)
        EXPECT_EQ(packets[i].seq, int(i % 64)) << types;
}

TEST(KermitSender, TooManyRetriesIsReportedToTheModule)
{
    CTempDir dir;
    CScriptedModule module(kModuleParams);
    module.SetResponder([](CScriptedModule& m, const ModulePacket& p) {
        if (p.type != 'D')
            return false;
        m.Ack(p.seq - 1);
        return true;
    });
    EXPECT_FALSE(TransferFile(&module, nullptr, dir.Write("a.bin", "data")));
    EXPECT_EQ(module.Packets().back().data, "Too many retries");
    EXPECT_TRUE(module.Packets().back().checkOk);
    EXPECT_EQ(module.Count('D'), 12);
}

// A module whose every acknowledgement arrives damaged: the parameter offer is retransmitted a
// bounded number of times, then the transfer ends with an "E" packet.
TEST(KermitSender, EveryAcknowledgementDamagedEndsWithTooManyRetries)
{
    CTempDir dir;
    CScriptedModule module(kModuleParams);
    module.SetResponder([](CScriptedModule& m, const ModulePacket& p) {
        if (p.type == 'E')
            return true;
        m.SendPacket('Y', p.seq, p.type == 'S' ? kModuleParams : "", p.type == 'S' ? 3 : 1);
        return true;
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(TransferFile(&module, nullptr, dir.Write("a.bin", "data")));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(module.Types(), std::string(12, 'S') + "E");
    EXPECT_EQ(module.Packets().back().data, "Too many retries");
}

// Local failures after "S" are told to the module: silence beyond the wait limit, and a file that
// cannot be read any more.
TEST(KermitSender, LocalFailuresAfterTheOfferSendAnErrorPacket)
{
    CTempDir dir;
    std::string name = dir.Write("a.bin", RandomBytes(3000, 5));
    char* files[] = {name.data(), nullptr};
    {
        CScriptedModule module(kModuleParams);
        module.SetResponder([](CScriptedModule&, const ModulePacket& p) { return p.type == 'D' || p.type == 'E'; });
        auto k = std::make_unique<KermitContext>();
        KermitStatus status{};
        ASSERT_EQ(KermitInit(k.get(), &status, files, &module), 0);
        k->packetWaitMs = 200;
        EXPECT_FALSE(KermitRunTransfer(k.get(), &status, nullptr));
        EXPECT_EQ(module.Types(), "SFADE");
        EXPECT_EQ(module.Packets().back().data, "Timed out");
        k->io.closefile(k.get(), 0, 1);
    }
    {
        CScriptedModule module(kModuleParams);
        auto k = std::make_unique<KermitContext>();
        KermitStatus status{};
        ASSERT_EQ(KermitInit(k.get(), &status, files, &module), 0);
        k->io.readfile = [](KermitContext* kc) {
            kc->zinerror = 1;
            return -1;
        };
        EXPECT_FALSE(KermitRunTransfer(k.get(), &status, nullptr));
        EXPECT_EQ(module.Types(), "SFAE");
        EXPECT_EQ(module.Packets().back().data, "File read error");
        k->io.closefile(k.get(), 0, 1);
    }
}

// Progress counts only file bytes in data packets already written (plus at most one run held back
// by the encoder), never those of a packet read ahead; retransmissions repeat packets unchanged.
TEST(KermitSender, ProgressNeverCountsThePacketReadAhead)
{
    CTempDir dir;
    const std::string content = SampleContent();
    CScriptedModule module(kModuleParams);
    std::set<int> nakked;
    module.SetResponder([&](CScriptedModule& m, const ModulePacket& p) {
        if (p.type != 'D' || p.seq % 3 != 0 || !nakked.insert(p.seq).second)
            return false;
        m.SendPacket('N', p.seq, "", m.CheckType());
        return true;
    });
    CCallbackProgress progress([&](float fraction) {
        const double reported = double(fraction) * double(content.size());
        const double written = double(UniqueData(module).size());
        EXPECT_GE(reported + 0.5, written);
        EXPECT_LE(reported, written + 95 + 0.5);
    });
    ASSERT_TRUE(TransferFile(&module, &progress, dir.Write("a.bin", content)));
    EXPECT_EQ(UniqueData(module), content);
    EXPECT_GT(progress.mCalls, 10);
    const auto& packets = module.Packets();
    for (size_t i = 1; i < packets.size(); ++i) {
        if (packets[i].seq == packets[i - 1].seq) {
            EXPECT_EQ(packets[i].raw, packets[i - 1].raw);
        }
    }
}

int gBytesBeforeFailure = 0;

int ReadThenFail(KermitContext* kc)
{
    if (gBytesBeforeFailure-- <= 0) {
        kc->zinerror = 1;
        return -1;
    }
    return readfile(kc);
}

// A read error in the middle of the file ends the transfer with "E" only once the last whole data
// packet is acknowledged: here every data packet is refused once and sent again first.
TEST(KermitSender, ReadErrorMidFileIsReportedAfterTheLastPacketIsAcknowledged)
{
    CTempDir dir;
    const std::string content = RandomBytes(20000, 9);
    std::string name = dir.Write("a.bin", content);
    char* files[] = {name.data(), nullptr};
    CScriptedModule module(kModuleParams);
    std::set<int> nakked;
    module.SetResponder([&](CScriptedModule& m, const ModulePacket& p) {
        if (p.type != 'D' || !nakked.insert(p.seq).second)
            return false;
        m.SendPacket('N', p.seq, "", m.CheckType());
        return true;
    });
    auto k = std::make_unique<KermitContext>();
    KermitStatus status{};
    ASSERT_EQ(KermitInit(k.get(), &status, files, &module), 0);
    k->io.readfile = ReadThenFail;
    gBytesBeforeFailure = 5000;
    EXPECT_FALSE(KermitRunTransfer(k.get(), &status, nullptr));
    k->io.closefile(k.get(), 0, 1);
    EXPECT_EQ(module.Types(), "SFADDDDDDE");
    EXPECT_EQ(module.Packets().back().data, "File read error");
    EXPECT_EQ(UniqueData(module), content.substr(0, UniqueData(module).size()));
    EXPECT_EQ(status.bytesSoFar, 5000); // every byte read, as before the error
}

// The same through the system's own readfile, whose data fields are encoded straight from the input
// buffer: the file is swapped for a directory under the sender at the first data packet, so the
// refill after the first input block fails in fread.
TEST(KermitSender, ReadErrorOnRefillIsReportedAfterTheLastPacketIsAcknowledged)
{
    CTempDir dir;
    const std::string content = RandomBytes(20000, 9);
    std::string name = dir.Write("a.bin", content);
    char* files[] = {name.data(), nullptr};
    auto k = std::make_unique<KermitContext>();
    CScriptedModule module(kModuleParams);
    std::set<int> nakked;
    bool swapped = false;
    module.SetResponder([&](CScriptedModule& m, const ModulePacket& p) {
        if (p.type != 'D' || !nakked.insert(p.seq).second)
            return false;
        if (!swapped) {
            std::fclose(k->zifile);
            k->zifile = std::fopen(dir.Path().c_str(), "rb");
            swapped = k->zifile != nullptr;
        }
        m.SendPacket('N', p.seq, "", m.CheckType());
        return true;
    });
    KermitStatus status{};
    ASSERT_EQ(KermitInit(k.get(), &status, files, &module), 0);
    ASSERT_EQ(k->io.readfile, readfile);
    EXPECT_FALSE(KermitRunTransfer(k.get(), &status, nullptr));
    k->io.closefile(k.get(), 0, 1);
    ASSERT_TRUE(swapped);
    const std::string types = module.Types();
    const size_t dataPackets = types.size() - 4;
    EXPECT_GE(dataPackets, 4u) << types;
    EXPECT_EQ(dataPackets % 2, 0u) << types; // every one refused once and sent again
    EXPECT_EQ(types, "SFA" + std::string(dataPackets, 'D') + "E");
    EXPECT_EQ(module.Packets().back().data, "File read error");
    const std::string received = UniqueData(module);
    EXPECT_LT(received.size(), size_t(kKermitInputBufferSize));
    EXPECT_EQ(received, content.substr(0, received.size()));
    EXPECT_EQ(status.bytesSoFar, kKermitInputBufferSize); // the whole first block, as before the error
}

// Blank MAXL and EOL in the module's parameters mean the protocol defaults (80, CR), not 0.
TEST(KermitSender, BlankMaximumLengthAndEndOfLineMeanTheDefaults)
{
    CTempDir dir;
    // No long packets (CAPAS 8: attributes only), MAXL and EOL blank.
    const std::string params = WithParam(WithParam(WithParam(kModuleParams, 0, ' '), 4, ' '), 9, '(');
    CScriptedModule module(params);
    const std::string content = RandomBytes(4000, 11);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(TransferFile(&module, nullptr, dir.Write("a.bin", content)));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(module.ReceivedFile(), content);
    for (const auto& p : module.Packets()) {
        EXPECT_EQ(p.raw.back(), '\r');
        EXPECT_LE(p.raw.size(), 80u + 2u); // MAXL counts from LEN to the block check
    }
    EXPECT_GT(LongestPacket(module), 70u);
}

// Without long packets the "F" packet holds a shortened path; the caller learns exactly the name
// the module received.
TEST(KermitSender, LongPathWithoutLongPacketsReportsTheNameSent)
{
    CTempDir dir;
    std::string name;
    for (int i = 0; i < 150; ++i)
        name += char('a' + i % 26); // no runs: repeat prefixing cannot shorten it
    const std::string path = dir.Write(name + "-firmware.ylos", "abc");
    CScriptedModule module(WithParam(kModuleParams, 9, '('));
    std::string sent;
    ASSERT_TRUE(TransferFile(&module, nullptr, path, &sent));
    const std::string received = module.DecodeField(module.Packets().at(1).data);
    EXPECT_EQ(sent, received);
    EXPECT_LT(sent.size(), path.size());
    EXPECT_EQ(path.compare(0, sent.size(), sent), 0);
}

TEST(KermitSender, BlockCheckType2IsVerifiedOnTwelveBits)
{
    // An acknowledgement whose character sum exceeds 4095 carries the low 12 bits of the sum; the
    // same packet with a damaged check makes the sender retransmit.
    const std::string text(60, 'x');
    for (bool damaged : {false, true}) {
        CTempDir dir;
        CScriptedModule module(WithParam(kModuleParams, 7, '2'));
        int acks = 0;
        module.SetResponder([&](CScriptedModule& m, const ModulePacket& p) {
            if (p.type != 'D' || acks++ > 0)
                return false;
            const std::string body = std::string{char(32 + 60 + 4), char(32 + p.seq), 'Y'} + text;
            const int sum = std::accumulate(body.begin(), body.end(), 0);
            EXPECT_GT(sum, 4095);
            std::string check{char(32 + ((sum >> 6) & 0x3F)), char(32 + (sum & 0x3F))};
            EXPECT_EQ(check, RefCheckChars(body, 2));
            if (damaged)
                check[1] = char(32 + ((sum + 1) & 0x3F));
            m.Inject("\x01" + body + check + "\r");
            return true;
        });
        ASSERT_TRUE(TransferFile(&module, nullptr, dir.Write("a.bin", "data")));
        EXPECT_EQ(module.Count('D'), damaged ? 2 : 1);
    }
}

// The block checks of every length from empty to a few dozen characters (every remainder of the
// CRC's four-byte steps), of random and of all-ones data, against the bit-by-bit definitions.
TEST(KermitSender, BlockChecksOfEveryLengthMatchTheDefinitions)
{
    auto k = std::make_unique<KermitContext>();
    KermitStatus status{};
    ASSERT_EQ(KermitInit(k.get(), &status, nullptr, nullptr), 0);
    for (const std::string& source : {RandomBytes(70, 21), RunOf('\xff', 70)}) {
        for (size_t length = 0; length <= source.size(); ++length) {
            const std::string s = source.substr(0, length);
            const auto* p = reinterpret_cast<const unsigned char*>(s.data());
            for (int type = 1; type <= 3; ++type) {
                unsigned char out[3] = {};
                const int n = KermitPutCheck(k.get(), type, p, static_cast<int>(length), out);
                EXPECT_EQ(std::string(reinterpret_cast<const char*>(out), size_t(n)), RefCheckChars(s, type))
                    << "type " << type << ", length " << length;
            }
        }
    }
}

class CSilentPort : public CScriptedModule
{
public:
    CSilentPort() : CScriptedModule("") {}
};

TEST(KermitReadPacket, GivesUpAfterTheWaitLimitAndOnAClosedPort)
{
    auto k = std::make_unique<KermitContext>();
    KermitStatus status{};
    CSilentPort port;
    ASSERT_EQ(KermitInit(k.get(), &status, nullptr, &port), 0);
    EXPECT_GE(k->packetWaitMs, 40000);
    k->packetWaitMs = 300;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(readpkt(k.get(), k->rdata, kKermitMaxPacket), -1);
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_GE(waited, std::chrono::milliseconds(290));
    EXPECT_LT(waited, std::chrono::milliseconds(3000));
    port.Close();
    EXPECT_EQ(readpkt(k.get(), k->rdata, kKermitMaxPacket), -1);
}

TEST(KermitReadPacket, SplitsPacketsAndKeepsTheRestForTheNextCall)
{
    auto k = std::make_unique<KermitContext>();
    KermitStatus status{};
    CSilentPort port;
    ASSERT_EQ(KermitInit(k.get(), &status, nullptr, &port), 0);
    port.Inject(std::string("noise\x01") + "abc\x01" + "d\r\x01xy\n");
    ASSERT_EQ(readpkt(k.get(), k->rdata, kKermitMaxPacket), 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(k->rdata), 4), "abcd");
    ASSERT_EQ(readpkt(k.get(), k->rdata, kKermitMaxPacket), 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(k->rdata), 2), "xy");
    port.Inject("\x01" + std::string(2048, 'a') + "\r");
    EXPECT_EQ(readpkt(k.get(), k->rdata, kKermitMaxPacket), 2048);
}

} // namespace
