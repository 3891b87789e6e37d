// Saving a module's network settings to a file and applying a file, through the File menu.
#include "modal_responder.h"
#include "network_env.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>

// Drives the window's Save and Open actions against a simulated module, then compares the INI file
// or the module's parameters with expected values. Each test first selects the module; the save
// and open tests also call MakeStatic, so later readings start from known values. A ModalResponder
// holding the answer must exist before a dialog opens, and its titles then show which dialogs
// appeared. The temporary folder belongs to the fixture, so each test works on its own files.
class SettingsFile : public NetworkWindow
{
protected:
    static QAction* MenuAction(const QString& text)
    {
        // The search is recursive, so actions owned by menus below the menu bar are found too. The
        // text must match exactly, including the & mnemonic and the trailing dots.
        for (QAction* action : window->menuBar()->findChildren<QAction*>())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    // Puts both LANs of the ZARN module in a known static state the page shows.
    static void MakeStatic()
    {
        const char* values[][2] = {
            {"mode", "2"},      {"address", "192.168.0.2"},  {"mask", "255.255.255.0"}, {"gateway", "192.168.0.1"},
            {"mediamode", "1"}, {"mediaaddress", "10.9.0.3"}};
        for (const auto& v : values)
            ASSERT_TRUE(SetSim(kZarnSerial, v[0], v[1]));
        // SetSim changes the simulator, not the page, so wait until the page's own label shows the
        // new address.
        ASSERT_TRUE(
            WindowDriver::WaitFor([] { return Page().control.ipAddressStatus->text() == "192.168.0.2"; }, 4000));
        // The label confirms only one of the six values; it says nothing yet about the media LAN.
        WindowDriver::Settle(*window, 1100);
    }
    QTemporaryDir dir;
};

TEST_F(SettingsFile, SaveWritesTheModuleTypeGroupFromTheFileMenu)
{
    ASSERT_TRUE(Select(kZarnSerial));
    MakeStatic();
    QAction* save = MenuAction("&Save Settings...");
    ASSERT_NE(save, nullptr);
    const QString path = dir.filePath("stage.ini");
    ModalResponder boxes({"file:" + path});
    save->trigger();
    // Comparing the whole list also proves that no second box, such as an error message, followed.
    ASSERT_EQ(boxes.titles, QStringList{"Save Device Settings to File"});

    QSettings file(path, QSettings::IniFormat);
    EXPECT_EQ(file.childGroups(), QStringList{"DRAVENIK"});
    file.beginGroup("DRAVENIK");
    EXPECT_EQ(file.value("_ipMode").toInt(), 2);
    EXPECT_EQ(file.value("_ipAddress").toString(), "192.168.0.2");
    EXPECT_EQ(file.value("_subnetMask").toString(), "255.255.255.0");
    EXPECT_EQ(file.value("_gatewayAddress").toString(), "192.168.0.1");
    EXPECT_EQ(file.value("_mediaIpMode").toInt(), 1);
    // DHCP on the media LAN: only its mode is kept; UPnP is never written.
    EXPECT_FALSE(file.contains("_mediaIpAddress"));
    EXPECT_FALSE(file.contains("_UPnPHostEnabled"));
}

TEST_F(SettingsFile, OpenAppliesTheFileToTheModule)
{
    ASSERT_TRUE(Select(kZarnSerial));
    MakeStatic();
    const QString path = dir.filePath("apply.ini");
    {
        // The inner scope matters: QSettings writes pending values to disk at the latest in its
        // destructor, so the file is complete before the action reads it.
        QSettings file(path, QSettings::IniFormat);
        file.beginGroup("DRAVENIK");
        file.setValue("_ipMode", "2");
        file.setValue("_ipAddress", "192.168.77.7");
        file.setValue("_subnetMask", "255.255.255.0");
        file.setValue("_gatewayAddress", "192.168.77.1");
        file.setValue("_mediaIpMode", "2");
        file.setValue("_mediaIpAddress", "10.77.0.1");
        file.setValue("_mediaSubnetMask", "255.255.0.0");
        file.setValue("_mediaGatewayAddress", "");
        file.setValue("_UPnPHostEnabled", 0);
    }
    QAction* open = MenuAction("&Open Settings...");
    ASSERT_NE(open, nullptr);
    ModalResponder boxes({"file:" + path});
    open->trigger();
    ASSERT_EQ(boxes.titles, QStringList{"Select Setup File"});
    // These reads follow trigger() without a wait, so the apply must be finished when the action
    // returns.
    EXPECT_EQ(Sim(kZarnSerial, "address"), "192.168.77.7");
    EXPECT_EQ(Sim(kZarnSerial, "gateway"), "192.168.77.1");
    EXPECT_EQ(Sim(kZarnSerial, "mediamode"), "2");
    EXPECT_EQ(Sim(kZarnSerial, "mediaaddress"), "10.77.0.1");
    EXPECT_EQ(Sim(kZarnSerial, "mediamask"), "255.255.0.0");
    EXPECT_EQ(Sim(kZarnSerial, "upnp"), "0");
}

TEST_F(SettingsFile, CancelledDialogsChangeNothing)
{
    ASSERT_TRUE(Select(kZarnSerial));
    // Comparing a count also catches an apply that rewrites identical values.
    const QString count = Sim(kZarnSerial, "applycount");
    {
        ModalResponder boxes({"Escape"});
        EXPECT_FALSE(window->Save());
        EXPECT_EQ(boxes.titles, QStringList{"Save Device Settings to File"});
        // The proposed file: "<home>/<module type> Setup".
        EXPECT_TRUE(boxes.Done());
    }
    {
        ModalResponder boxes({"Escape"});
        window->Open();
        EXPECT_EQ(boxes.titles, QStringList{"Select Setup File"});
    }
    EXPECT_EQ(Sim(kZarnSerial, "applycount"), count);
}
