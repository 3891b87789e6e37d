// What each module receives from the switch to DHCP on one LAN and on both, and from settings
// files opened with static and DHCP values.
#include "golden_window.h"
#include "modal_responder.h"

#include <QAction>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>

class GoldenNetwork : public GoldenWindow
{
protected:
    static void SetUpTestSuite() { StartSuite(); }
    static void TearDownTestSuite() { StopSuite(); }

    // Waits until the module's apply counter was raised `count` times from transcript line from on:
    // the DHCP wait took each offer.
    static bool WaitOffersTaken(const GoldenModule& module, size_t from, int count)
    {
        return WaitFor(
            [&] {
                const RequestSequence requests(sim->TranscriptLines(), module.serial, from);
                int raised = 0;
                for (const std::string& line : requests.Lines())
                    raised += line.find("applycount :=") != std::string::npos;
                return raised >= count;
            },
            20000);
    }

    // Opens a settings file with these keys of the module's group from the File menu, confirming
    // each LAN.
    static void OpenSettings(const GoldenModule& module, const QList<std::pair<QString, QString>>& values)
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("golden.ini");
        {
            QSettings file(path, QSettings::IniFormat);
            file.beginGroup(module.group);
            for (const auto& [key, value] : values)
                file.setValue(key, value);
        }
        // One confirmation for each LAN the file sets.
        QStringList actions = {"file:" + path};
        for (const char* prefix : {"_media", "_ip"})
            if (std::any_of(values.begin(), values.end(), [&](const auto& v) { return v.first.startsWith(prefix); }))
                actions << "&Confirm";
        ModalResponder boxes(actions);
        MenuAction("&Open Settings...")->trigger();
        EXPECT_TRUE(WaitFor([&] { return boxes.Done(); }, 5000)) << boxes.titles.join(", ").toStdString();
    }
};

TEST_F(GoldenNetwork, StartAndSelectTheTwoLanModule)
{
    RecordFrom(0, "start_and_select", kTwoLan, [] {
        const GoldenModule* first = WaitFirstPoll();
        ASSERT_NE(first, nullptr);
        ASSERT_NE(Settle(*first), std::string::npos);
        ASSERT_TRUE(Choose(kTwoLan));
    });
}

TEST_F(GoldenNetwork, DhcpOnOneLan)
{
    for (const GoldenModule* module : {&kTwoLan, &kOneLan}) {
        ASSERT_TRUE(Select(*module));
        Record("dhcp", *module, [&] {
            const size_t from = TranscriptSize();
            ChooseMode(Page().control, 0);
            ModalResponder boxes({"&Confirm"});
            Page().control.applyPushButton->click();
            EXPECT_TRUE(boxes.Done());
            EXPECT_TRUE(WaitOffersTaken(*module, from, 1));
        });
        writesOnly = false;
    }
}

TEST_F(GoldenNetwork, FileOpenWithStaticAndDhcpValues)
{
    const QList<std::pair<QString, QString>> controlStatic = {{"_ipMode", "2"},
                                                              {"_ipAddress", "192.168.71.7"},
                                                              {"_subnetMask", "255.255.255.0"},
                                                              {"_gatewayAddress", "192.168.71.1"}};
    const QList<std::pair<QString, QString>> mediaStatic = {{"_mediaIpMode", "2"},
                                                            {"_mediaIpAddress", "10.71.0.7"},
                                                            {"_mediaSubnetMask", "255.255.0.0"},
                                                            {"_mediaGatewayAddress", ""}};
    for (const GoldenModule* module : {&kOneLan, &kTwoLan}) {
        ASSERT_TRUE(Select(*module));
        const bool media = module == &kTwoLan;
        Record("file_open_static", *module,
               [&] { OpenSettings(*module, media ? controlStatic + mediaStatic : controlStatic); });
        // DHCP on the control LAN; the media LAN static. The DHCP wait starts while the window
        // still reads the page after the file.
        writesOnly = true;
        Record("file_open_dhcp", *module, [&] {
            const size_t from = TranscriptSize();
            OpenSettings(*module, media ? QList<std::pair<QString, QString>>{{"_ipMode", "1"}} + mediaStatic
                                        : QList<std::pair<QString, QString>>{{"_ipMode", "1"}});
            EXPECT_TRUE(WaitOffersTaken(*module, from, 1));
        });
        writesOnly = false;
    }
}

TEST_F(GoldenNetwork, DhcpOnBothLans)
{
    ASSERT_TRUE(Select(kTwoLan));
    writesOnly = true;
    Record("dhcp_both_lans", kTwoLan, [] {
        const size_t from = TranscriptSize();
        OpenSettings(kTwoLan, {{"_ipMode", "1"}, {"_mediaIpMode", "1"}});
        EXPECT_TRUE(WaitOffersTaken(kTwoLan, from, 2));
    });
    writesOnly = false;
}
