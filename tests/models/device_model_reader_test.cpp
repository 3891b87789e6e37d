// Reading a module's values into its device model: what is asked in which order (the window's
// refresh and qlixctl share the reader), what a failed or silent read leaves, and when the model
// counts as changed.
#include "device_model_reader.h"
#include "engine_test_util.h"
#include "qlix.h"
#include "qlix_ip.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Control LAN and module-wide values in the order they are read, then the media LAN's.
const std::vector<uint32_t> kControlOrder{264, 261, 262, 263, 265, 257, 270, 269, 0x32090000};
const std::vector<uint32_t> kMediaOrder{47, 48, 46, 49, 42, 53};

// The parameter identifiers of the requests sent, from the first-th request on.
std::vector<uint32_t> RequestedIds(const ScriptedEngine& rig, size_t first = 0)
{
    const std::vector<SentPacket> sent = rig.Sent();
    std::vector<uint32_t> ids;
    for (size_t i = first; i < sent.size(); ++i)
        ids.push_back(sent[i].Word(0));
    return ids;
}

// Answers to the reads in kMediaOrder and kControlOrder: a text, or a number where text is null.
struct Answer {
    uint32_t id;
    const char* text;
    uint32_t number;
};
const std::vector<Answer> kMediaAnswers{{47, "10.1.0.2", 0},          {48, "255.255.0.0", 0}, {46, "10.1.0.1", 0},
                                        {49, "00:11:22:33:44:66", 0}, {42, nullptr, 1},       {53, nullptr, 1}};
const std::vector<Answer> kControlAnswers{
    {264, "Studio A", 0},          {261, "192.168.0.2", 0}, {262, "255.255.255.0", 0}, {263, "192.168.0.1", 0},
    {265, "00:11:22:33:44:55", 0}, {257, nullptr, 2},       {270, nullptr, 1},         {269, nullptr, 1},
    {0x32090000, nullptr, 1}};

void Reply(ScriptedEngine& rig, const std::vector<Answer>& answers)
{
    for (const Answer& a : answers)
        rig.Reply(a.text ? Pidc(a.id, a.text) : P32c(a.id, a.number));
}

TEST(DeviceModelReader, TwoLanModelReadsTheMediaLanFirstThenTheControlLan)
{
    ScriptedEngine rig;
    rig.Reply(Hiya(2));
    rig.Reply(Iama("DRAVENIK"));
    rig.Reply(Pidc(264, "Studio A"));
    ASSERT_EQ(rig.engine.Connect(), CCmdEngine::eConnectOk);
    const size_t connectRequests = rig.Sent().size();
    Reply(rig, kMediaAnswers);
    Reply(rig, kControlAnswers);

    CDeviceModelReader reader(&rig.engine, CDeviceModelReader::OnTimeout::Stop);
    const std::unique_ptr<CQlix> model = reader.ReadModel();

    std::vector<uint32_t> expected = kMediaOrder;
    expected.insert(expected.end(), kControlOrder.begin(), kControlOrder.end());
    EXPECT_EQ(RequestedIds(rig, connectRequests), expected);
    EXPECT_FALSE(reader.TimedOut());
    auto* twoLan = dynamic_cast<CQlixIP*>(model.get());
    ASSERT_NE(twoLan, nullptr);
    EXPECT_EQ(twoLan->GetMediaIpAddress(), "10.1.0.2");
    EXPECT_EQ(twoLan->GetMediaSubnetMask(), "255.255.0.0");
    EXPECT_EQ(twoLan->GetMediaGatewayAddress(), "10.1.0.1");
    EXPECT_EQ(twoLan->GetMediaMacAddress(), "00:11:22:33:44:66");
    EXPECT_EQ(twoLan->GetMediaIpMode(), 1);
    EXPECT_TRUE(twoLan->GetMediaLinkUp());
    EXPECT_EQ(model->GetSystemName(), "Studio A");
    EXPECT_EQ(model->GetIpAddress(), "192.168.0.2");
    EXPECT_EQ(model->GetSubnetMask(), "255.255.255.0");
    EXPECT_EQ(model->GetGatewayAddress(), "192.168.0.1");
    EXPECT_EQ(model->GetMacAddress(), "00:11:22:33:44:55");
    EXPECT_EQ(model->GetIpMode(), 2);
    EXPECT_TRUE(model->GetLinkUp());
    EXPECT_TRUE(model->GetUPnPHostEnabled());
    EXPECT_TRUE(model->GetWebAuthEnabled());
}

TEST(DeviceModelReader, ChangedOnlyWhenAReadValueDiffersFromTheModel)
{
    ScriptedEngine rig;
    CQlix model(&rig.engine);
    Reply(rig, kControlAnswers);
    EXPECT_TRUE(CDeviceModelReader(&rig.engine, CDeviceModelReader::OnTimeout::Stop).ReadControl(model));
    Reply(rig, kControlAnswers);
    EXPECT_FALSE(CDeviceModelReader(&rig.engine, CDeviceModelReader::OnTimeout::Stop).ReadControl(model));
    EXPECT_EQ(RequestedIds(rig).size(), 2 * kControlOrder.size());
}

// A refused read keeps the model's value and the reading goes on; a silent module is asked nothing
// more by a stopping reader (nor by the next one it hands its state to), everything by a
// continuing one.
TEST(DeviceModelReader, RefusedReadKeepsTheValueAndATimeOutStopsTheStoppingReader)
{
    struct Case {
        CDeviceModelReader::OnTimeout onTimeout;
        size_t controlRequests;
        size_t mediaRequests;
    };
    for (const Case& c : {Case{CDeviceModelReader::OnTimeout::Stop, 3, 0},
                          Case{CDeviceModelReader::OnTimeout::Continue, kControlOrder.size(), kMediaOrder.size()}}) {
        ScriptedEngine rig;
        CQlixIP model(&rig.engine);
        model.SetIpAddress("192.168.0.9");
        model.SetSubnetMask("255.0.0.0");
        rig.Reply(Pidc(264, "Studio B"));
        rig.Reply(Pidc(261, "", 2)); // refused: the address stays
        // Nothing more answers: the mask read times out.
        bool timedOut = false;
        CDeviceModelReader reader(&rig.engine, c.onTimeout, timedOut);
        EXPECT_TRUE(reader.ReadControl(model));
        EXPECT_TRUE(timedOut);
        EXPECT_EQ(model.GetSystemName(), "Studio B");
        EXPECT_EQ(model.GetIpAddress(), "192.168.0.9");
        EXPECT_EQ(model.GetSubnetMask(), "255.0.0.0");
        EXPECT_EQ(RequestedIds(rig).size(), c.controlRequests);

        CDeviceModelReader next(&rig.engine, c.onTimeout, timedOut);
        EXPECT_FALSE(next.ReadMedia(model));
        EXPECT_EQ(RequestedIds(rig).size(), c.controlRequests + c.mediaRequests);
    }
}

} // namespace
