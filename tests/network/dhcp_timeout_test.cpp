// A DHCP switch that is never offered an address: 60 polls of 500 ms, then the failure message.
#include "modal_responder.h"
#include "network_env.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>

class DhcpTimeout : public NetworkWindow
{
};

TEST_F(DhcpTimeout, NoOfferEndsAfterSixtyPolls)
{
    ASSERT_TRUE(Select(kZarnSerial));
    ASSERT_TRUE(sim->SetFaults(kZarnSerial, "dhcp=0"));
    const int countBefore = Sim(kZarnSerial, "mediaapplycount").toInt();
    const NetworkTab& tab = Page().media;
    tab.modeComboBox->setCurrentIndex(0);
    emit tab.modeComboBox->activated(0);

    QElapsedTimer elapsed;
    elapsed.start();
    {
        ModalResponder boxes({"&Confirm"});
        tab.applyPushButton->click();
        ASSERT_TRUE(boxes.Done());
    }
    ASSERT_TRUE(window->IsDhcpWaitRunning());
    ASSERT_TRUE(WindowDriver::WaitFor([] { return !window->IsDhcpWaitRunning(); }, 60000));
    WindowDriver::Settle(*window, 200);
    EXPECT_GE(elapsed.elapsed(), 29000);
    EXPECT_LT(elapsed.elapsed(), 55000);
    EXPECT_EQ(Status(), "Could not obtain IP address from DHCP");
    // The mode stays DHCP, the counter is not raised, and the tabs show the module's state again.
    EXPECT_EQ(Sim(kZarnSerial, "mediamode"), "1");
    EXPECT_EQ(Sim(kZarnSerial, "mediaapplycount").toInt(), countBefore);
    EXPECT_FALSE(window->IsNetworkConfigModified(CCmdEngine::eNetIfControl));
    EXPECT_FALSE(window->IsNetworkConfigModified(CCmdEngine::eNetIfMedia));
}
