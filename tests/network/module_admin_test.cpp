// System name, web authentication and factory revert against the simulator.
#include "modal_responder.h"
#include "network_env.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

class ModuleAdmin : public NetworkWindow
{
protected:
    // Types a name into the Info tab and clicks "Set System Name".
    static void SetName(const QString& typed)
    {
        QLineEdit* edit = Page().infoNameLineEdit;
        edit->clear();
        edit->insert(typed); // as typing does, held to the field's length limit
        Page().infoSetNamePushButton->click();
    }
    static QString ComboText() { return window->GlobalDeviceComboBox()->currentText(); }
};

TEST_F(ModuleAdmin, NameIsSentExactlyAsTypedAndABlankFieldRestoresIt)
{
    ASSERT_TRUE(Select(kZorSerial));
    const QString longest(63, QChar('n'));
    const struct {
        const char* what;
        QString typed;
        QString stored; // what the module holds afterwards
    } cases[] = {
        {"trailing space", "Front Desk ", "Front Desk "},
        {"inner and leading space", "  Rack  7", "  Rack  7"},
        {"longest name", longest + "xyz", longest}, // the field takes 63 characters
        {"blank field", "   ", longest},            // nothing sent: the field shows the module's name again
        {"non-ASCII", QString::fromUtf8("Bühne Süd"), QString::fromUtf8("Bühne Süd")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetName(c.typed);
        EXPECT_EQ(Sim(kZorSerial, "name"), c.stored);
        EXPECT_EQ(Page().infoNameLineEdit->text(), c.stored);
        EXPECT_EQ(ComboText(), c.stored + " - " + kZorSerial);
        EXPECT_EQ(window->DeviceNamePref(), c.stored);
    }
    ASSERT_TRUE(SetSim(kZorSerial, "name", kZorName));
}

TEST_F(ModuleAdmin, EnterInTheNameFieldSetsTheNameAndTheStatusLineSaysSo)
{
    ASSERT_TRUE(Select(kZorSerial));
    QLineEdit* edit = Page().infoNameLineEdit;
    window->activateWindow();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "Booth 3");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Sim(kZorSerial, "name"), "Booth 3");
    EXPECT_EQ(Status(), "System name of the module with serial number 20000001 set to \"Booth 3\".");
    EXPECT_EQ(ComboText(), QString("Booth 3 - ") + kZorSerial);
    // The refresh keeps the name the module holds now.
    WindowDriver::Settle(*window, 1200);
    EXPECT_EQ(edit->text(), "Booth 3");
    ASSERT_TRUE(SetSim(kZorSerial, "name", kZorName));
}

TEST_F(ModuleAdmin, RejectedNameIsReportedAndTheModulesNameComesBack)
{
    ASSERT_TRUE(Select(kZorSerial));
    ASSERT_TRUE(SetSim(kZorSerial, "name", kZorName));
    WindowDriver::Settle(*window, 1200);
    ASSERT_TRUE(sim->SetFaults(kZorSerial, "status=264:1"));
    SetName("Refused");
    EXPECT_EQ(Status(), "Set Module Name failed with error 7");
    EXPECT_EQ(window->DeviceNamePref(), "Refused");
    // The read-back failed too: the field keeps what was typed and the module list its entry.
    EXPECT_EQ(Page().infoNameLineEdit->text(), "Refused");
    EXPECT_EQ(ComboText(), QString(kZorName) + " - " + kZorSerial);
    ASSERT_TRUE(sim->SetFaults(kZorSerial, "status=264:0"));
    EXPECT_EQ(Sim(kZorSerial, "name"), kZorName);
    // The simulated fault also refused the name's read-back; once the module answers again, a
    // click with a blank field brings the module's name back into the field and the module list.
    SetName("");
    EXPECT_EQ(Page().infoNameLineEdit->text(), kZorName);
    EXPECT_EQ(ComboText(), QString(kZorName) + " - " + kZorSerial);
    EXPECT_EQ(window->DeviceNamePref(), kZorName);
}

// A module's name longer than a new name may be is shown whole and marked; setting it unedited
// leaves the module's name alone, and another long name is refused.
TEST_F(ModuleAdmin, ALongerModuleNameIsShownWholeAndNeverShortened)
{
    ASSERT_TRUE(Select(kZorSerial));
    const QString longName(70, QChar('L'));
    ASSERT_TRUE(SetSim(kZorSerial, "name", longName));
    ASSERT_TRUE(WindowDriver::WaitFor([] { return Page().infoNameLineEdit->text().size() == 70; }, 4000))
        << Page().infoNameLineEdit->text().toStdString();
    EXPECT_EQ(Page().infoNameLineEdit->text(), longName);
    EXPECT_TRUE(Page().infoNameLineEdit->toolTip().contains("70 characters"));

    Page().infoSetNamePushButton->click();
    EXPECT_EQ(Sim(kZorSerial, "name"), longName);
    EXPECT_EQ(Page().infoNameLineEdit->text(), longName);

    SetName(QString(66, QChar('M')));
    EXPECT_EQ(Status(), "The system name has 66 characters, at most 63 are allowed.");
    EXPECT_EQ(Sim(kZorSerial, "name"), longName);
    ASSERT_TRUE(SetSim(kZorSerial, "name", kZorName));
}

TEST_F(ModuleAdmin, NameChangeIsRefusedDuringAnUpdate)
{
    ASSERT_TRUE(Select(kZorSerial));
    window->HoldAsUpdating(true);
    SetName("During Update");
    window->HoldAsUpdating(false);
    EXPECT_EQ(Status(), "Changing Module data disabled during firmware update.");
    EXPECT_EQ(Sim(kZorSerial, "name"), kZorName);
}

TEST_F(ModuleAdmin, DisablingAuthenticationResetsThePassword)
{
    ASSERT_TRUE(Select(kZarnSerial));
    ASSERT_TRUE(SetSim(kZarnSerial, "webauth", "1"));
    ASSERT_TRUE(SetSim(kZarnSerial, "password", "secret1"));
    QPushButton* disable = Page().infoDisableAuthenticationPushButton;
    ASSERT_TRUE(WindowDriver::WaitFor([&] { return disable->isEnabled(); }, 4000));
    EXPECT_EQ(Page().infoAuthenticationLineEdit->text(), "Enabled");

    { // Cancel changes nothing.
        ModalResponder boxes({"&Cancel"});
        disable->click();
        EXPECT_EQ(boxes.titles, QStringList{"Authentication Settings"});
        EXPECT_EQ(Sim(kZarnSerial, "webauth"), "1");
        EXPECT_EQ(Sim(kZarnSerial, "password"), "secret1");
    }
    {
        ModalResponder boxes({"&Confirm", "&OK"});
        disable->click();
        EXPECT_EQ(boxes.titles, (QStringList{"Authentication Settings", "Web Access Authentication"}));
        EXPECT_EQ(boxes.texts.value(0),
                  "Are you sure you want to disable authentication and reset the password to "
                  "the factory default value?\n\nModule: \"Stage ZARN\" (serial number 20000002)");
        EXPECT_EQ(boxes.texts.value(1), "Authentication disabled and password reset to factory default.");
        EXPECT_EQ(Sim(kZarnSerial, "webauth"), "0");
        EXPECT_EQ(Sim(kZarnSerial, "password"), "kumquats");
    }
    // The refresh shows the new state.
    EXPECT_TRUE(WindowDriver::WaitFor([&] { return !disable->isEnabled(); }, 4000));
    EXPECT_EQ(Page().infoAuthenticationLineEdit->text(), "Disabled");
}

TEST_F(ModuleAdmin, AuthenticationAlreadyDisabledSendsNothing)
{
    ASSERT_TRUE(Select(kZarnSerial));
    ASSERT_TRUE(SetSim(kZarnSerial, "webauth", "0"));
    ASSERT_TRUE(SetSim(kZarnSerial, "password", "secret2"));
    // Turned off on the module after the last refresh: the button may still be enabled.
    ModalResponder boxes({"&OK"});
    QMetaObject::invokeMethod(window, "QlixDisableAuthenticationPushButtonChanged");
    EXPECT_EQ(boxes.titles, QStringList{"Web Access Authentication"});
    EXPECT_EQ(boxes.texts.value(0), "Authentication is already disabled.");
    EXPECT_EQ(Sim(kZarnSerial, "password"), "secret2");
}

TEST_F(ModuleAdmin, FactoryResetAsksFirstAndEscapeSendsNothing)
{
    ASSERT_TRUE(Select(kZarnSerial));
    QAction* revert = MenuAction("&Revert to Factory Settings");
    ASSERT_NE(revert, nullptr);
    ASSERT_TRUE(SetSim(kZarnSerial, "name", "Renamed"));
    WindowDriver::Settle(*window, 1200);
    // Escape and Enter alone (Cancel is the default button) send nothing.
    for (const char* answer : {"Escape", "Enter"}) {
        SCOPED_TRACE(answer);
        ModalResponder boxes({answer});
        revert->trigger();
        EXPECT_EQ(boxes.titles, QStringList{"Confirm Factory Reset"});
        EXPECT_EQ(boxes.texts.value(0), "All settings, including network settings, will be reverted to factory "
                                        "defaults.\n\nModule: \"Renamed\" (serial number 20000002)");
        WindowDriver::Settle(*window, 300);
        EXPECT_EQ(Sim(kZarnSerial, "name"), "Renamed");
    }
    {
        ModalResponder boxes({"&Confirm"});
        revert->trigger();
        EXPECT_EQ(boxes.titles, QStringList{"Confirm Factory Reset"});
        EXPECT_FALSE(sim->WaitForTranscript({"factory-reset", kZarnSerial}, 3000).empty());
        EXPECT_EQ(Sim(kZarnSerial, "name"), kZarnName);
        EXPECT_EQ(Status(), "Module \"Renamed\" (serial number 20000002) reverted to factory settings.");
    }
    // A refused revert is reported as such.
    ASSERT_TRUE(sim->SetFaults(kZarnSerial, "status=0x63010000:2"));
    {
        ModalResponder boxes({"&Confirm"});
        revert->trigger();
        EXPECT_TRUE(Status().startsWith("Reverting module \"Stage ZARN\" (serial number 20000002) to factory "
                                        "settings failed with error"))
            << Status().toStdString();
    }
    ASSERT_TRUE(sim->SetFaults(kZarnSerial, "status=0x63010000:0"));
}
