// Saving a module's network settings to a file and applying a file, through the File menu.
#include "modal_responder.h"
#include "network_env.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/fsuid.h>
#include <unistd.h>

namespace {

// While it lives, the calling thread's file accesses are checked as an ordinary user's.
class UnprivilegedFiles
{
public:
    // Only the file system user ID of this thread changes. On Linux, moving it from 0 to another
    // ID also drops the superuser's right to override file permissions.
    UnprivilegedFiles()
    {
        if (geteuid() == 0)
            setfsuid(kNobody);
    }
    ~UnprivilegedFiles()
    {
        // setfsuid leaves the effective user ID alone, so this check gives the same answer as in
        // the constructor and undoes the switch exactly when one was made.
        if (geteuid() == 0)
            setfsuid(0);
    }
    // A copy would restore the superuser's file access at its own end, while the original is still
    // meant to hold it off.
    UnprivilegedFiles(const UnprivilegedFiles&) = delete;
    UnprivilegedFiles& operator=(const UnprivilegedFiles&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
};

} // namespace

// The window and the simulated modules outlive a single test, so module state carries over; the
// fixture object and its folder are new for each test. Tests that depend on certain network values
// call MakeStatic() after Select().
class SettingsFile : public NetworkWindow
{
protected:
    // Puts both LANs of the ZARN module in a known static state the page shows.
    static void MakeStatic()
    {
        // Mode 2 is static and mode 1 is DHCP, so the control LAN gets a static address while the
        // media LAN is on DHCP.
        const char* values[][2] = {
            {"mode", "2"},      {"address", "192.168.0.2"},  {"mask", "255.255.255.0"}, {"gateway", "192.168.0.1"},
            {"mediamode", "1"}, {"mediaaddress", "10.9.0.3"}};
        // ASSERT_TRUE returns from the function it stands in, so this helper has to return void,
        // and a failure here ends the helper rather than the calling test.
        for (const auto& v : values)
            ASSERT_TRUE(SetSim(kZarnSerial, v[0], v[1]));
        // The values went straight to the simulator, so the window learns of them only by reading
        // the module; the shown address proves that it has.
        ASSERT_TRUE(
            WindowDriver::WaitFor([] { return Page().control.ipAddressStatus->text() == "192.168.0.2"; }, 4000));
        // A little more than one status poll period of 1000 ms, which gives the values not checked
        // above time to reach the window too.
        WindowDriver::Settle(*window, 1100);
    }
    // Deleted with its content when the test's fixture object is destroyed.
    QTemporaryDir dir;
};

TEST_F(SettingsFile, SaveWritesTheModuleTypeGroupFromTheFileMenu)
{
    ASSERT_TRUE(Select(kZarnSerial));
    MakeStatic();
    QAction* save = MenuAction("&Save Settings...");
    ASSERT_NE(save, nullptr);
    const QString path = dir.filePath("stage.ini");
    // The responder must exist before the action is triggered: the dialog is modal, so trigger()
    // returns only after it has been answered.
    ModalResponder boxes({"file:" + path});
    save->trigger();
    // A single title also shows that no error box followed the file dialog.
    ASSERT_EQ(boxes.titles, QStringList{"Save Device Settings to File"});
    EXPECT_EQ(Status(), "Settings of module \"Stage ZARN\" (serial number 20000002) saved to " + path + ".");

    QSettings file(path, QSettings::IniFormat);
    // The group is named after the type the module was given in SetUpTestSuite(); no group for the
    // other module's type may appear.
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
        // The inner block matters: QSettings writes its pending values to disk when destroyed,
        // which has to happen before Open reads the file.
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
        // Saving leaves this key out, but opening a file applies it, and without a confirmation of
        // its own: the expected titles hold one for each LAN and no more.
        file.setValue("_UPnPHostEnabled", 0);
    }
    QAction* open = MenuAction("&Open Settings...");
    ASSERT_NE(open, nullptr);
    ModalResponder boxes({"file:" + path, "&Confirm", "&Confirm"});
    open->trigger();
    // Each LAN is confirmed with the text of the network tabs' Apply, the media LAN first.
    ASSERT_EQ(boxes.titles,
              (QStringList{"Select Setup File", "Network Change Confirmation", "Network Change Confirmation"}));
    // Texts and titles share their index: 0 is the file dialog, 1 the media LAN and 2 the control
    // LAN.
    EXPECT_EQ(boxes.texts.value(1),
              "Change the ZARN-HDMI Media LAN to the following:\n\nAddress Type: Static\nIP "
              "Address: 10.77.0.1\nNetmask: 255.255.0.0\nGateway: \n\nModule: \"Stage ZARN\" (serial number 20000002)");
    EXPECT_EQ(boxes.texts.value(2), "Change the ZARN-HDMI to the following:\n\nAddress Type: Static\nIP Address: "
                                    "192.168.77.7\nNetmask: 255.255.255.0\nGateway: 192.168.77.1\n\nModule: \"Stage "
                                    "ZARN\" (serial number 20000002)");
    // The control LAN is handled last, so its message is the one that remains.
    EXPECT_EQ(Status(), "LAN of module \"Stage ZARN\" (serial number 20000002) set to address 192.168.77.7.");
    // Read without waiting: both LANs must have been written by the time trigger() returns.
    EXPECT_EQ(Sim(kZarnSerial, "address"), "192.168.77.7");
    EXPECT_EQ(Sim(kZarnSerial, "gateway"), "192.168.77.1");
    EXPECT_EQ(Sim(kZarnSerial, "mediamode"), "2");
    EXPECT_EQ(Sim(kZarnSerial, "mediaaddress"), "10.77.0.1");
    EXPECT_EQ(Sim(kZarnSerial, "mediamask"), "255.255.0.0");
    EXPECT_EQ(Sim(kZarnSerial, "upnp"), "0");
}

// The status poll keeps still while a file's confirmations are open: nothing is read between the
// writes of one LAN and those of the next, however long the user takes to confirm.
TEST_F(SettingsFile, OpenWritesTheLansWithoutAPollBetweenThem)
{
    ASSERT_TRUE(Select(kZarnSerial));
    MakeStatic();
    const QString path = dir.filePath("both.ini");
    {
        QSettings file(path, QSettings::IniFormat);
        file.beginGroup("DRAVENIK");
        file.setValue("_ipMode", "2");
        file.setValue("_ipAddress", "192.168.78.7");
        file.setValue("_subnetMask", "255.255.255.0");
        file.setValue("_gatewayAddress", "192.168.78.1");
        file.setValue("_mediaIpMode", "2");
        file.setValue("_mediaIpAddress", "10.78.0.1");
        file.setValue("_mediaSubnetMask", "255.255.0.0");
        file.setValue("_mediaGatewayAddress", "");
    }
    QAction* open = MenuAction("&Open Settings...");
    ASSERT_NE(open, nullptr);
    // Each box stays open for two and a half status poll periods.
    ModalResponder boxes({"file:" + path, "&Confirm", "&Confirm"}, nullptr, 2500);
    // The transcript also holds what earlier tests and MakeStatic() caused, so the search starts
    // at the first line added after this point.
    const size_t before = sim->TranscriptLines().size();
    open->trigger();
    ASSERT_EQ(boxes.titles.size(), 3);
    // Makes sure the file was really applied before the order of its requests is judged.
    ASSERT_EQ(Sim(kZarnSerial, "address"), "192.168.78.7");

    // The module's requests from the media LAN's last write (its apply count) to the LAN's first.
    constexpr int kMediaApplyCount = 51;
    constexpr int kStaticAddress = 258;
    QStringList between;
    bool afterMediaWrite = false;
    bool reachedLanWrite = false;
    const std::vector<std::string> lines = sim->TranscriptLines();
    // Collects what lies between the two writes. Ids 51, 60, 51, 258 would leave the list empty,
    // since the second 51 clears the 60; ids 51, 60, 258 would leave the 60 in it and fail the
    // test.
    for (size_t i = before; i < lines.size(); ++i) {
        const QJsonObject event = QJsonDocument::fromJson(QByteArray::fromStdString(lines[i])).object();
        // Skips the other module's traffic and events that are not requests. A line that is not a
        // JSON object yields empty strings here and is skipped as well.
        if (event["event"].toString() != "request" || event["serial"].toString() != kZarnSerial)
            continue;
        const QString type = event["type"].toString();
        const int id = event["id"].toInt();
        if (type == "PSID" && id == kMediaApplyCount) {
            afterMediaWrite = true;
            between.clear();
        } else if (afterMediaWrite && type == "PSID" && id == kStaticAddress) {
            reachedLanWrite = true;
            // Polls after the control LAN's first write are allowed, so the search ends here.
            break;
        } else if (afterMediaWrite) {
            between << type + " " + QString::number(id);
        }
    }
    // Without this check an empty list would also pass when one of the two writes was never found.
    ASSERT_TRUE(reachedLanWrite);
    EXPECT_TRUE(between.isEmpty()) << between.join(", ").toStdString();
}

// Takes one file path through three stages: refused for a bad address, then valid but cancelled,
// then confirmed for the control LAN alone. The baseline values are read once, before the first
// stage.
TEST_F(SettingsFile, OpenChecksConfirmsAndRoutesDhcpThroughTheDhcpFlow)
{
    ASSERT_TRUE(Select(kZarnSerial));
    MakeStatic();
    const QString path = dir.filePath("mixed.ini");
    {
        QSettings file(path, QSettings::IniFormat);
        file.beginGroup("DRAVENIK");
        file.setValue("_ipMode", "1");
        file.setValue("_mediaIpMode", "2");
        file.setValue("_mediaIpAddress", "10.0."); // not an address: the whole file is refused
        file.setValue("_mediaSubnetMask", "255.255.0.0");
    }
    QAction* open = MenuAction("&Open Settings...");
    ASSERT_NE(open, nullptr);
    const QString mediaAddress = Sim(kZarnSerial, "mediaaddress");
    // The module is shared by the suite, so its counter may already have risen in earlier tests;
    // only the difference counts.
    const int countBefore = Sim(kZarnSerial, "applycount").toInt();
    {
        ModalResponder boxes({"file:" + path, "&OK"});
        open->trigger();
        // The error box comes straight after the file dialog, with no confirmation between them.
        EXPECT_EQ(boxes.titles, (QStringList{"Select Setup File", "YLO Qlix-Setup"}));
        EXPECT_TRUE(boxes.texts.value(1).contains("_mediaIpAddress: Invalid IP Address: \"10.0.\""))
            << boxes.texts.value(1).toStdString();
    }
    // Refused before any confirmation: nothing was written, not even the valid control LAN.
    WindowDriver::Settle(*window, 300);
    EXPECT_EQ(Sim(kZarnSerial, "mode"), "2");
    EXPECT_EQ(Sim(kZarnSerial, "mediaaddress"), mediaAddress);
    EXPECT_FALSE(window->IsDhcpWaitRunning());

    // A valid file: each LAN is confirmed; a cancelled one is left alone.
    {
        // No group is opened here, so the keys carry the group as a prefix. What remains is
        // _ipMode=1, yet the window still asks about both LANs.
        QSettings file(path, QSettings::IniFormat);
        file.remove("DRAVENIK/_mediaIpMode");
        file.remove("DRAVENIK/_mediaIpAddress");
        file.remove("DRAVENIK/_mediaSubnetMask");
    }
    {
        ModalResponder boxes({"file:" + path, "Escape", "Escape"});
        open->trigger();
        EXPECT_EQ(boxes.titles,
                  (QStringList{"Select Setup File", "Network Change Confirmation", "Network Change Confirmation"}));
        EXPECT_TRUE(boxes.texts.value(2).contains("Address Type: DHCP")) << boxes.texts.value(2).toStdString();
    }
    // Gives a write that was wrongly started time to reach the simulator before the unchanged
    // state is checked.
    WindowDriver::Settle(*window, 300);
    EXPECT_EQ(Sim(kZarnSerial, "mode"), "2");
    EXPECT_FALSE(window->IsDhcpWaitRunning());

    // Confirmed DHCP: the module is switched, takes the offer, and the apply counter rises.
    {
        // Cancelling the media LAN must not stop the control LAN's confirmation from being shown
        // and carried out.
        ModalResponder boxes({"file:" + path, "Escape", "&Confirm"});
        open->trigger();
        ASSERT_TRUE(boxes.Done());
    }
    EXPECT_TRUE(WaitSim(kZarnSerial, "mode", "1", 2000));
    // The DHCP wait can outlast trigger(), so the counter and the address are compared only once
    // it has ended.
    ASSERT_TRUE(WindowDriver::WaitFor([] { return !window->IsDhcpWaitRunning(); }, 35000));
    WindowDriver::Settle(*window, 200);
    // Exactly one more than before the first stage, for example 4 becomes 5, which also shows that
    // the refused and the cancelled attempts did not raise the counter.
    EXPECT_EQ(Sim(kZarnSerial, "applycount").toInt(), countBefore + 1);
    EXPECT_EQ(Sim(kZarnSerial, "address"), Sim(kZarnSerial, "dhcpaddress"));
}

// A file of another module type, or one that is no settings file, is named as such before any
// confirmation, and nothing is sent.
TEST_F(SettingsFile, OpenNamesAFileOfAnotherTypeOrNoSettingsFile)
{
    ASSERT_TRUE(Select(kZarnSerial));
    MakeStatic();
    QAction* open = MenuAction("&Open Settings...");
    ASSERT_NE(open, nullptr);
    // The contents are raw text because QSettings could not produce a file that is no settings
    // file.
    const struct {
        const char* name;
        QByteArray text;
        const char* said;
    } cases[] = {
        {"another type", "[ZORLINK]\n_ipMode=1\n",
         "no settings for a ZARN-HDMI module, only for another module "
         "type (Zor-Link)"},
        {"no settings file", "serial,name\n1,Desk\n", "is not a settings file"},
        {"UPnP neither on nor off", "[DRAVENIK]\n_UPnPHostEnabled=maybe\n", "_UPnPHostEnabled is \"maybe\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath("other.ini");
        QFile file(path);
        // The cases reuse one file name; truncating removes the previous case's text.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.text);
        // Closing flushes the text to disk before the window reads it.
        file.close();
        const QString upnp = Sim(kZarnSerial, "upnp");
        ModalResponder boxes({"file:" + path, "&OK"});
        open->trigger();
        EXPECT_EQ(boxes.titles, (QStringList{"Select Setup File", "YLO Qlix-Setup"}));
        EXPECT_TRUE(boxes.texts.value(1).contains(c.said)) << boxes.texts.value(1).toStdString();
        // MakeStatic() set mode 2 and the first case's file asks for mode 1, so a file applied by
        // mistake would show up here.
        EXPECT_EQ(Sim(kZarnSerial, "mode"), "2");
        EXPECT_EQ(Sim(kZarnSerial, "upnp"), upnp);
    }
}

// The old file is itself writable but its folder takes no new entries, so a save that needs a new
// file there has to fail. Writing into the old file directly would succeed and lose its content,
// which the final comparison would catch.
TEST_F(SettingsFile, FailedSaveKeepsTheOldFileAndSaysSo)
{
    ASSERT_TRUE(Select(kZarnSerial));
    // A file the user may write in a folder where no new file can be made.
    const QString folder = dir.filePath("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    // QTemporaryDir makes its folder accessible to the owner alone; others need the execute bit to
    // reach the locked folder inside it.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner | QFileDevice::ExeOther |
                                                      QFileDevice::ExeGroup));
    const QString path = folder + "/kept.ini";
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QFile::WriteOnly));
        old.write("[OLD]\nkept=1\n");
    }
    // Writable for everyone, so the refusal has to come from the folder and not from the file's
    // own permissions.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ReadGroup |
                                                QFileDevice::WriteGroup));
    // Has to come after the file is created, since it takes away the write permission that
    // creating it needs. Read and execute stay, so the dialog can still list the folder.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                  QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                                  QFileDevice::ExeGroup));
    QAction* save = MenuAction("&Save Settings...");
    ASSERT_NE(save, nullptr);
    // Starts as true so that only a false returned by Save() satisfies the check after the block.
    bool saved = true;
    {
        UnprivilegedFiles unprivileged; // the superuser may write anywhere
        // The file dialog asks whether to replace the file from inside the responder's answer.
        QTimer replace;
        // The timer also fires in the nested event loop of the question, where the responder is
        // still busy with the file dialog. Matching the text leaves other boxes, such as the
        // error, to the responder.
        QObject::connect(&replace, &QTimer::timeout, [] {
            auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (question && question->text().contains("already exists"))
                question->button(QMessageBox::Yes)->click();
        });
        replace.start(50);
        ModalResponder boxes({"file:" + path, "&OK"});
        // Called directly rather than through the menu because the test needs the return value.
        saved = window->Save();
        // last() must not be called on an empty list, so the test stops here if no box appeared.
        ASSERT_FALSE(boxes.titles.isEmpty());
        EXPECT_EQ(boxes.titles.last(), "YLO Qlix-Setup");
        EXPECT_TRUE(boxes.texts.last().startsWith("Cannot open file " + path + ":\n"))
            << boxes.texts.last().toStdString();
    }
    // Runs after the block because changing permissions needs the original file user ID again.
    // With write permission back, QTemporaryDir can delete the folder's content.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(saved);
    QFile kept(path);
    ASSERT_TRUE(kept.open(QFile::ReadOnly));
    // The old content must be intact byte for byte, neither truncated nor partly overwritten.
    EXPECT_EQ(kept.readAll(), QByteArray("[OLD]\nkept=1\n"));
}

// No MakeStatic() is needed: the test compares the apply counter with its own earlier value,
// whatever the network settings are.
TEST_F(SettingsFile, CancelledDialogsChangeNothing)
{
    ASSERT_TRUE(Select(kZarnSerial));
    const QString count = Sim(kZarnSerial, "applycount");
    {
        ModalResponder boxes({"Escape"});
        // A cancelled save returns false, just as a failed one does, but without an error box.
        EXPECT_FALSE(window->Save());
        EXPECT_EQ(boxes.titles, QStringList{"Save Device Settings to File"});
        // The proposed file: "<home>/<module type> Setup".
        EXPECT_TRUE(boxes.Done());
    }
    {
        ModalResponder boxes({"Escape"});
        window->Open();
        // With no file chosen, neither a confirmation nor an error may follow.
        EXPECT_EQ(boxes.titles, QStringList{"Select Setup File"});
    }
    EXPECT_EQ(Sim(kZarnSerial, "applycount"), count);
}
