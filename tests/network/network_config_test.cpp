// The network tabs against the simulator: static apply on both LANs, the address checks, the
// switch to DHCP, the refresh keeping the user's edits, the mode display and the web page button.
#include "modal_responder.h"
#include "network_env.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>

namespace {

// Chooses an address mode as the user does (the combo's activated signal).
void UserSetMode(const NetworkTab& tab, int index)
{
    // Qt emits activated for a user's choice but not for setCurrentIndex, so the signal is sent by
    // hand after the index is in place. Index 0 is DHCP and index 1 is static.
    tab.modeComboBox->setCurrentIndex(index);
    emit tab.modeComboBox->activated(index);
}

void FillStatic(const NetworkTab& tab, const QString& address, const QString& mask, const QString& gateway)
{
    // Index 1 is static. Left on 0, the apply would ask for a switch to DHCP, and its confirmation
    // would carry none of the three values set here.
    UserSetMode(tab, 1);
    tab.ipAddressLineEdit->setText(address);
    tab.subnetMaskLineEdit->setText(mask);
    tab.gatewayIpLineEdit->setText(gateway);
}

// Receives the URLs the window hands to the desktop's browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    UrlCatcher()
    {
        // QDesktopServices calls the handler by its name, which is why Open has to be a slot of a
        // Q_OBJECT class. Both web schemes are diverted, so no real browser starts during the
        // test.
        QDesktopServices::setUrlHandler("http", this, "Open");
        QDesktopServices::setUrlHandler("https", this, "Open");
    }
    ~UrlCatcher() override
    {
        // The handlers are registered for the whole process, not for this object, so they are
        // taken back here and later URLs go to the desktop again.
        QDesktopServices::unsetUrlHandler("http");
        QDesktopServices::unsetUrlHandler("https");
    }
    QList<QUrl> urls;

public slots:
    void Open(const QUrl& url) { urls << url; }
};

} // namespace

// Adds nothing to NetworkWindow. The separate type gives these tests a suite name of their own,
// because GoogleTest ties a suite to one fixture class.
class NetworkConfig : public NetworkWindow
{
};

TEST_F(NetworkConfig, StaticApplyOnBothLansReachesTheModule)
{
    ASSERT_TRUE(Select(kZarnSerial));
    struct Case {
        bool media;
        const char* prefix; // simulator parameter prefix of the LAN
        const char* address;
        const char* mask;
        const char* gateway;
        const char* confirmation;
        const char* done; // the status line afterwards
    };
    const Case cases[] = {
        {false, "", "192.168.50.10", "255.255.255.0", "192.168.50.1",
         "Change the ZARN-HDMI to the following:\n\nAddress Type: Static\nIP Address: 192.168.50.10\n"
         "Netmask: 255.255.255.0\nGateway: 192.168.50.1\n\nModule: \"Stage ZARN\" (serial number 20000002)",
         "LAN of module \"Stage ZARN\" (serial number 20000002) set to address 192.168.50.10."},
        // The media LAN accepts an empty gateway and sends it.
        {true, "media", "10.20.0.5", "255.255.0.0", "",
         "Change the ZARN-HDMI Media LAN to the following:\n\nAddress Type: Static\nIP Address: 10.20.0.5\n"
         "Netmask: 255.255.0.0\nGateway: \n\nModule: \"Stage ZARN\" (serial number 20000002)",
         "Media LAN of module \"Stage ZARN\" (serial number 20000002) set to address 10.20.0.5."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.media ? "media LAN" : "control LAN");
        // Builds the simulator's parameter name for the LAN under test: with the prefix "media",
        // "address" becomes "mediaaddress", and with the empty prefix of the control LAN it stays
        // "address".
        const auto param = [&](const char* name) { return QByteArray(c.prefix) + name; };
        // Read before the apply, so that the check below asks for a rise and does not depend on
        // how many applies the module has already counted.
        const int countBefore = Sim(kZarnSerial, param("applycount")).toInt();
        const NetworkTab& tab = c.media ? Page().media : Page().control;
        FillStatic(tab, c.address, c.mask, c.gateway);
        EXPECT_TRUE(window->IsNetworkConfigModified(c.media ? CCmdEngine::eNetIfMedia : CCmdEngine::eNetIfControl));

        // The responder has to exist before the click. The click returns only after the modal box
        // has closed, and the responder's timer is what answers it from inside the box's event
        // loop.
        ModalResponder boxes({"&Confirm"});
        tab.applyPushButton->click();
        // Comparing the whole list also proves that no second box appeared, since the responder
        // records unexpected boxes too.
        ASSERT_EQ(boxes.titles, QStringList{"Network Change Confirmation"});
        EXPECT_EQ(boxes.texts.value(0), c.confirmation);
        EXPECT_EQ(Status(), c.done);
        EXPECT_FALSE(window->IsNetworkConfigModified(c.media ? CCmdEngine::eNetIfMedia : CCmdEngine::eNetIfControl));

        EXPECT_GT(Sim(kZarnSerial, param("applycount")).toInt(), countBefore);
        // A static apply writes 2, although the display treats 0 as static as well.
        EXPECT_EQ(Sim(kZarnSerial, param("mode")), "2");
        EXPECT_EQ(Sim(kZarnSerial, param("address")), c.address);
        EXPECT_EQ(Sim(kZarnSerial, param("mask")), c.mask);
        EXPECT_EQ(Sim(kZarnSerial, param("gateway")), c.gateway);
        // The page shows the values now in use.
        EXPECT_TRUE(WindowDriver::WaitFor([&] { return tab.ipAddressStatus->text() == c.address; }, 4000));
    }
}

// Each row has one value its LAN does not accept, and the box title must name that field. An empty
// gateway is refused on the control LAN, while the media rows with an empty or half-typed gateway
// show that only the half-typed one is an error there.
TEST_F(NetworkConfig, InvalidAddressesAreRefusedWithABoxAndNothingIsSent)
{
    ASSERT_TRUE(Select(kZarnSerial));
    struct Case {
        bool media;
        const char* address;
        const char* mask;
        const char* gateway;
        const char* title;
        const char* text;
    };
    const Case cases[] = {
        {false, "192.168.1", "255.255.255.0", "192.168.1.1", "Bogus IP Address", "Invalid IP Address:\n\n192.168.1"},
        {false, "192.168.1.300", "255.255.255.0", "192.168.1.1", "Bogus IP Address",
         "Invalid IP Address:\n\n192.168.1.300"},
        {false, "192.168.1.9", "255.255.256.0", "192.168.1.1", "Bogus Subnet Mask",
         "Invalid subnet mask:\n\n255.255.256.0"},
        {false, "192.168.0.10", "255.255.255.0", "", "Bogus Gateway Address", "Invalid gateway address:\n\n"},
        {false, "192.168.0.10", "255.255.255.0", "gateway", "Bogus Gateway Address",
         "Invalid gateway address:\n\ngateway"},
        {true, "10.0.0.1", "", "", "Bogus Subnet Mask", "Invalid subnet mask:\n\n"},
        // The media LAN may go without a gateway, never with a half-typed one.
        {true, "10.0.0.1", "255.255.0.0", "10.0.", "Bogus Gateway Address", "Invalid gateway address:\n\n10.0."},
    };
    // Read once before the loop and compared once after it. The checks inside the loop do not stop
    // the test, so a single row that got through to the module is still caught at the end.
    const QString countBefore = Sim(kZarnSerial, "applycount");
    const QString mediaCountBefore = Sim(kZarnSerial, "mediaapplycount");
    const QString staticBefore = Sim(kZarnSerial, "staticaddress");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " / " + c.mask + " / " + c.gateway);
        const NetworkTab& tab = c.media ? Page().media : Page().control;
        FillStatic(tab, c.address, c.mask, c.gateway);
        // A new responder for each row starts with empty lists. If the window went on to the
        // confirmation after the error, a second title would be recorded and the comparison would
        // fail.
        ModalResponder boxes({"&OK"});
        tab.applyPushButton->click();
        EXPECT_EQ(boxes.titles, QStringList{c.title});
        EXPECT_EQ(boxes.texts.value(0), c.text);
    }
    EXPECT_EQ(Sim(kZarnSerial, "applycount"), countBefore);
    EXPECT_EQ(Sim(kZarnSerial, "mediaapplycount"), mediaCountBefore);
    EXPECT_EQ(Sim(kZarnSerial, "staticaddress"), staticBefore);
}

TEST_F(NetworkConfig, ModeComboSwitchesTheAddressFieldsReadOnly)
{
    ASSERT_TRUE(Select(kZarnSerial));
    for (const NetworkTab* tab : {&Page().control, &Page().media}) {
        // DHCP first, then static, so both directions of the switch are covered and the fields end
        // up editable. Apply is not clicked, so the test is about the page alone.
        UserSetMode(*tab, 0);
        EXPECT_TRUE(tab->ipAddressLineEdit->isReadOnly());
        EXPECT_TRUE(tab->subnetMaskLineEdit->isReadOnly());
        EXPECT_TRUE(tab->gatewayIpLineEdit->isReadOnly());
        UserSetMode(*tab, 1);
        EXPECT_FALSE(tab->ipAddressLineEdit->isReadOnly());
        EXPECT_FALSE(tab->subnetMaskLineEdit->isReadOnly());
        EXPECT_FALSE(tab->gatewayIpLineEdit->isReadOnly());
    }
}

TEST_F(NetworkConfig, DhcpConfirmationTextAndCancelLeaveTheModuleAlone)
{
    ASSERT_TRUE(Select(kZorSerial));
    const QString modeBefore = Sim(kZorSerial, "mode");
    const NetworkTab& tab = Page().control;
    UserSetMode(tab, 0);
    ModalResponder boxes({"Escape"});
    tab.applyPushButton->click();
    ASSERT_EQ(boxes.titles, QStringList{"Network Change Confirmation"});
    EXPECT_EQ(boxes.texts.value(0),
              "Change the Zor-Link to the following:\n\nAddress Type: DHCP\n"
              "IP Address: To be determined by DHCP\nNetmask: To be determined by DHCP\n"
              "Gateway: To be determined by DHCP\n\nModule: \"Desk Zor\" (serial number 20000001)");
    // Longer than the 500 ms between two DHCP polls, so a wait started in spite of the cancel
    // would have time to show itself or to touch the module.
    WindowDriver::Settle(*window, 700);
    EXPECT_FALSE(window->IsDhcpWaitRunning());
    EXPECT_EQ(Sim(kZorSerial, "mode"), modeBefore);
    // The edit stays pending after a cancel.
    EXPECT_TRUE(window->IsNetworkConfigModified(CCmdEngine::eNetIfControl));
}

TEST_F(NetworkConfig, DhcpSwitchAppliesTheOfferedAddressAndRefusesASecondRequest)
{
    ASSERT_TRUE(Select(kZorSerial));
    const int countBefore = Sim(kZorSerial, "applycount").toInt();
    const NetworkTab& tab = Page().control;
    UserSetMode(tab, 0);
    {
        // The inner scope ends the responder as soon as its one action is used. Left alive, it
        // would press Escape on the confirmation of the second request further down.
        ModalResponder boxes({"&Confirm"});
        tab.applyPushButton->click();
        ASSERT_TRUE(boxes.Done());
    }
    // The click returns with the wait still running: the DHCP wait goes on in the background and
    // does not block the window.
    ASSERT_TRUE(window->IsDhcpWaitRunning());
    EXPECT_TRUE(WaitSim(kZorSerial, "mode", "1", 2000)) << "DHCP mode is written at once";

    // The status polling pauses while the wait runs: the refresh, which reads the system name
    // first, sends nothing for more than a timer period.
    const auto nameReads = [] {
        // Counts the requests with id 264, the system name, that mention this module's serial
        // number. Each transcript line adds 1 when all three texts are found and 0 otherwise.
        int count = 0;
        for (const std::string& line : sim->TranscriptLines())
            count += line.find("\"request\"") != std::string::npos && line.find("\"id\":264") != std::string::npos &&
                     line.find(kZorSerial) != std::string::npos;
        return count;
    };
    const int readsBefore = nameReads();
    // Long enough for a refresh to fall due, yet well short of the 3 s after which the simulator
    // makes its offer. The assertion that follows makes sure of that: once the wait is over,
    // polling may resume and an unchanged count would no longer be the right expectation.
    WindowDriver::Settle(*window, 1300);
    ASSERT_TRUE(window->IsDhcpWaitRunning()) << "the offer came earlier than the simulator's 3 s";
    EXPECT_EQ(nameReads(), readsBefore);

    // The second request while the wait runs.
    UserSetMode(tab, 0);
    {
        ModalResponder boxes({"&Confirm"});
        tab.applyPushButton->click();
        ASSERT_TRUE(boxes.Done());
    }
    // The second request still gets its confirmation box; the refusal comes afterwards, in the
    // status line and without a box of its own.
    EXPECT_EQ(Status(), "DHCP Service is already running");

    // The simulator offers an address 3 s after the mode switch; the whole wait is at most 30 s.
    ASSERT_TRUE(WindowDriver::WaitFor([] { return !window->IsDhcpWaitRunning(); }, 35000));
    WindowDriver::Settle(*window, 200);
    // Exactly one more, although two requests were confirmed. Switching the mode does not raise
    // the counter, as the timeout test shows for a module without an offer; the rise comes from
    // applying the offered address, and the refused request adds nothing.
    EXPECT_EQ(Sim(kZorSerial, "applycount").toInt(), countBefore + 1);
    const QString offered = Sim(kZorSerial, "dhcpaddress");
    EXPECT_FALSE(offered.isEmpty());
    EXPECT_EQ(Status(),
              "LAN of module \"Desk Zor\" (serial number 20000001) set to address " + offered + ". (from DHCP)");
    EXPECT_EQ(Sim(kZorSerial, "address"), offered);
    EXPECT_FALSE(window->IsNetworkConfigModified(CCmdEngine::eNetIfControl));
    EXPECT_FALSE(window->IsNetworkConfigModified(CCmdEngine::eNetIfMedia));
    // The labels are filled by the refresh, which was paused during the wait, so they may lag
    // behind the status line and are given time to catch up.
    EXPECT_TRUE(WindowDriver::WaitFor([&] { return tab.modeStatus->text() == "DHCP"; }, 4000));
    EXPECT_TRUE(WindowDriver::WaitFor([&] { return tab.ipAddressStatus->text() == offered; }, 4000));
}

TEST_F(NetworkConfig, UserEditsSurviveThePeriodicRefresh)
{
    ASSERT_TRUE(Select(kZarnSerial));
    QLineEdit* edit = Page().control.ipAddressLineEdit;
    UserSetMode(Page().control, 1);
    // Real key events take the same path as a user's typing, including whatever the field does
    // with input. Delete removes the selected old address first, so the new one does not end up
    // appended to it.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, "172.16.9.9");
    ASSERT_EQ(edit->text(), "172.16.9.9");
    EXPECT_TRUE(window->IsNetworkConfigModified(CCmdEngine::eNetIfControl));

    // Changes the address on the module behind the window's back. Waiting for the label proves
    // that a refresh has read the new value; without that, an unchanged field could simply mean
    // that no refresh had happened yet.
    ASSERT_TRUE(SetSim(kZarnSerial, "address", "172.16.1.1"));
    // The status label follows the module, the field keeps what the user typed.
    EXPECT_TRUE(WindowDriver::WaitFor([] { return Page().control.ipAddressStatus->text() == "172.16.1.1"; }, 4000));
    WindowDriver::Settle(*window, 1200);
    EXPECT_EQ(edit->text(), "172.16.9.9");
    EXPECT_EQ(Page().control.modeComboBox->currentIndex(), 1);
}

TEST_F(NetworkConfig, AddressModeIsShownStaticForZeroAndTwo)
{
    ASSERT_TRUE(Select(kZarnSerial));
    const struct {
        const char* mode;
        const char* shown;
        // The combo lists DHCP first, so its index is not the module's mode number: modes 0 and 2
        // select index 1, modes 1 and 3 select index 0.
        int comboIndex;
    } cases[] = {{"0", "Static", 1}, {"1", "DHCP", 0}, {"2", "Static", 1}, {"3", "DHCP", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        for (const char* param : {"mode", "mediamode"})
            ASSERT_TRUE(SetSim(kZarnSerial, param, c.mode));
        // Both LANs are checked in one condition, because their labels need not change in the same
        // instant. The combos are compared afterwards; they follow the module here because the
        // test makes no edits of its own.
        EXPECT_TRUE(WindowDriver::WaitFor(
            [&] { return Page().control.modeStatus->text() == c.shown && Page().media.modeStatus->text() == c.shown; },
            4000));
        EXPECT_EQ(Page().control.modeComboBox->currentIndex(), c.comboIndex);
        EXPECT_EQ(Page().media.modeComboBox->currentIndex(), c.comboIndex);
    }
    // The loop ends with both LANs on mode 3, so they are put back to static.
    for (const char* param : {"mode", "mediamode"})
        SetSim(kZarnSerial, param, "2");
}

TEST_F(NetworkConfig, OpenWebPageOpensOnlyPlainAddresses)
{
    ASSERT_TRUE(Select(kZarnSerial));
    const struct {
        bool media;
        const char* address;
        const char* url; // nullptr: the "Incomplete LAN Configuration" box, nothing opened
    } cases[] = {
        {false, "192.168.5.6", "http://192.168.5.6"},
        {true, "10.1.1.1", "http://10.1.1.1"},
        {false, "fe80::1", "http://[fe80::1]"},
        {false, "", nullptr},
        {true, "", nullptr},
        {false, "evil.example/login", nullptr},
        {false, "1.2.3.4@evil.example", nullptr},
        {false, "javascript:alert(1)", nullptr},
        {false, "1.2.3.4:8080", nullptr},
        {false, "fe80::1%eth0", nullptr},
        {false, "0.0.0", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.media ? "media " : "control ") + c.address);
        ASSERT_TRUE(SetSim(kZarnSerial, c.media ? "mediaaddress" : "address", c.address));
        // Confirms that the simulator holds the odd text unchanged. Otherwise a rejected row could
        // pass because the text was altered on the way and not because the window refused it.
        ASSERT_EQ(Sim(kZarnSerial, c.media ? "mediaaddress" : "address"), c.address);
        UrlCatcher catcher;
        // For an address that should open, the action list is empty. An unexpected box is then
        // recorded and escaped, so the test fails on the titles instead of hanging in the box.
        ModalResponder boxes(c.url ? QStringList() : QStringList{"&OK"});
        (c.media ? Page().media : Page().control).openWebPagePushButton->click();
        if (c.url) {
            EXPECT_TRUE(boxes.titles.isEmpty());
            EXPECT_EQ(catcher.urls, QList<QUrl>{QUrl(c.url)});
        } else {
            EXPECT_EQ(boxes.titles, QStringList{"Incomplete LAN Configuration"});
            EXPECT_EQ(boxes.texts.value(0), "This ethernet interface doesn't have an IP address.");
            EXPECT_TRUE(catcher.urls.isEmpty());
        }
    }
}

TEST_F(NetworkConfig, UPnPSwitchWritesTheModule)
{
    ASSERT_TRUE(Select(kZorSerial));
    QComboBox* combo = Page().control.uPnPEnableComboBox;
    // The combo's order is the reverse of the module's value: index 1 writes 0 and index 0 writes
    // 1. Disabled comes first, so the module is left with UPnP enabled.
    for (const auto& [index, value, shown] : {std::tuple{1, "0", "Disabled"}, std::tuple{0, "1", "Enabled"}}) {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        // Checked without waiting, so both the write and the new label have to be in place when
        // the signal's handler returns.
        EXPECT_EQ(Sim(kZorSerial, "upnp"), value);
        EXPECT_EQ(Page().control.uPnPEnableStatus->text(), shown);
    }
}

#include "network_config_test.moc"

TEST_F(NetworkConfig, LeadingZerosAreDroppedBeforeTheChecksAndTheModule)
{
    ASSERT_TRUE(Select(kZarnSerial));
    const NetworkTab& tab = Page().media;
    FillStatic(tab, "192.168.001.010", "255.255.000.000", "192.168.000.001");
    ModalResponder boxes({"&Confirm"});
    tab.applyPushButton->click();
    ASSERT_EQ(boxes.titles, QStringList{"Network Change Confirmation"});
    EXPECT_TRUE(
        boxes.texts.value(0).contains("IP Address: 192.168.1.10\nNetmask: 255.255.0.0\nGateway: 192.168.0.1\n\n"))
        << boxes.texts.value(0).toStdString();
    EXPECT_EQ(Status(), "Media LAN of module \"Stage ZARN\" (serial number 20000002) set to address 192.168.1.10.");
    EXPECT_EQ(Sim(kZarnSerial, "mediaaddress"), "192.168.1.10");
    EXPECT_EQ(Sim(kZarnSerial, "mediamask"), "255.255.0.0");
    EXPECT_EQ(Sim(kZarnSerial, "mediagateway"), "192.168.0.1");
}

TEST_F(NetworkConfig, RefusedApplyKeepsWhatTheUserTyped)
{
    ASSERT_TRUE(Select(kZorSerial));
    const NetworkTab& tab = Page().control;
    FillStatic(tab, "192.168.61.6", "255.255.255.0", "192.168.61.1");
    // Makes the simulator refuse the configuration write. The fault is lifted right after the
    // click, so the refresh further down runs against a module that answers normally and has every
    // chance to overwrite the fields.
    ASSERT_TRUE(sim->SetFaults(kZorSerial, "status=258:2"));
    {
        ModalResponder boxes({"&Confirm"});
        tab.applyPushButton->click();
        ASSERT_TRUE(boxes.Done());
    }
    ASSERT_TRUE(sim->SetFaults(kZorSerial, "status=258:0"));
    EXPECT_EQ(Status(), "Set Network Configuration failed");
    // A failed write must leave the edit marked as pending. Had the mark been cleared, the page
    // would claim that the typed values are in use on the module.
    EXPECT_TRUE(window->IsNetworkConfigModified(CCmdEngine::eNetIfControl));
    // The refresh leaves the typed values for another try.
    WindowDriver::Settle(*window, 1500);
    EXPECT_EQ(tab.ipAddressLineEdit->text(), "192.168.61.6");
    EXPECT_EQ(tab.gatewayIpLineEdit->text(), "192.168.61.1");
    EXPECT_EQ(tab.modeComboBox->currentIndex(), 1);
}

TEST_F(NetworkConfig, DhcpWaitKeepsTheOtherLansEdits)
{
    ASSERT_TRUE(Select(kZarnSerial));
    // Puts the module in static mode first, so that the switch to DHCP is a real change. The pause
    // after it lets the page take this in before the edits begin.
    ASSERT_TRUE(SetSim(kZarnSerial, "mode", "2"));
    WindowDriver::Settle(*window, 1100);
    // The media edit is made before the control LAN is applied and is left unapplied, so it is
    // pending during the whole wait and when the wait ends.
    FillStatic(Page().media, "10.66.0.6", "255.255.0.0", "");
    UserSetMode(Page().control, 0);
    {
        ModalResponder boxes({"&Confirm"});
        Page().control.applyPushButton->click();
        ASSERT_TRUE(boxes.Done());
    }
    ASSERT_TRUE(WindowDriver::WaitFor([] { return !window->IsDhcpWaitRunning(); }, 35000));
    WindowDriver::Settle(*window, 1200);
    EXPECT_FALSE(window->IsNetworkConfigModified(CCmdEngine::eNetIfControl));
    // The pending mark is kept per LAN: finishing the control LAN clears its own mark and must
    // leave this one, together with the typed address, in place.
    EXPECT_TRUE(window->IsNetworkConfigModified(CCmdEngine::eNetIfMedia));
    EXPECT_EQ(Page().media.ipAddressLineEdit->text(), "10.66.0.6");
}

TEST_F(NetworkConfig, DhcpWaitEndsWhenAnotherModuleIsSelected)
{
    ASSERT_TRUE(Select(kZorSerial));
    ASSERT_TRUE(SetSim(kZorSerial, "mode", "2"));
    // The other module shows an offer already: a wait that went on with it would take it.
    ASSERT_TRUE(SetSim(kZarnSerial, "dhcpaddress", "10.55.5.5"));
    // Taken before the wait starts, so that anything the wait writes to the wrong module shows up
    // as a difference at the end.
    const QString zarnCount = Sim(kZarnSerial, "applycount");
    const QString zarnMode = Sim(kZarnSerial, "mode");
    UserSetMode(Page().control, 0);
    {
        ModalResponder boxes({"&Confirm"});
        Page().control.applyPushButton->click();
        ASSERT_TRUE(boxes.Done());
    }
    ASSERT_TRUE(window->IsDhcpWaitRunning());
    ASSERT_TRUE(Select(kZarnSerial));
    // Far below the 30 s a wait may last, so running out of polls cannot be what ended it.
    EXPECT_TRUE(WindowDriver::WaitFor([] { return !window->IsDhcpWaitRunning(); }, 3000));
    // Three poll periods of 500 ms, enough for a wait that was merely hidden to find the planted
    // offer and apply it to the newly selected module.
    WindowDriver::Settle(*window, 1500);
    EXPECT_EQ(Sim(kZarnSerial, "applycount"), zarnCount);
    EXPECT_EQ(Sim(kZarnSerial, "mode"), zarnMode);
    // Takes the planted offer back, so that a later DHCP switch on this module does not find it.
    ASSERT_TRUE(SetSim(kZarnSerial, "dhcpaddress", ""));
}
