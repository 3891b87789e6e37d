// qlixctl's module commands against simulated modules: each command's effect on the module and
// its output in both modes, module choice, usage errors that send nothing, module refusals.

#include "cli_runner.h"
#include "sim_fixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <thread>

namespace {

// The cases use these serial numbers twice: on the command line to choose a module, and in the
// simulator to set or read that module's parameters.
const std::string kZorLink = "20000001";
const std::string kZarn = "20000002";

// Requests the modules received so far; with a packet type, only requests of that type.
size_t RequestCount(const SimFixture& sim, const std::string& type = std::string())
{
    const auto lines = sim.TranscriptLines();
    // The closing quote belongs to the searched text, so "PSID" does not also count a longer type
    // that begins with the same letters. For an empty type this string is built but not searched
    // for.
    const std::string typeField = "\"type\":\"" + type + "\"";
    // The transcript grows for as long as the simulator runs, so one count says little. Callers
    // take it before and after a command, and equal counts mean that the command sent no such
    // request.
    return size_t(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find("\"event\":\"request\"") != std::string::npos &&
               (type.empty() || line.find(typeField) != std::string::npos);
    }));
}

// A Zor-Link and a ZARN-HDMI with a quick DHCP offer; started once for all cases of the file.
class CliCommand : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The order matters: the list test expects the Zor-Link at position 0 and the ZARN-HDMI at
        // position 1.
        sSim = std::make_unique<SimFixture>(std::vector<std::string>{
            "type=ZORLINK,name=Desk,serial=" + kZorLink + ",dhcpdelay=500",
            "type=DRAVENIK,name=Studio A,serial=" + kZarn + ",dhcpdelay=500",
        });
        ASSERT_TRUE(sSim->Start()) << sSim->Error();
    }
    // Ends the simulator while the test program is still running, instead of leaving it to the
    // destruction of static objects after main.
    static void TearDownTestSuite() { sSim.reset(); }

    // Repeated before each test, so that a simulator that stopped during one test is reported as
    // such in the next, not as a series of puzzling command failures.
    void SetUp() override { ASSERT_TRUE(sSim && sSim->IsRunning()); }

    static std::string Param(const std::string& serial, const std::string& param)
    {
        return sSim->GetParam(serial, param);
    }

    // Parameters and faults live in the simulator and outlast the test that set them. A new test
    // has to write the state it relies on and clear the faults it sets.
    static std::unique_ptr<SimFixture> sSim;
};

std::unique_ptr<SimFixture> CliCommand::sSim;

// One command: its arguments, the module state to start from, what must hold on the module
// afterwards, a text the human output shows and fields the JSON document carries.
struct CommandCase {
    const char* name;
    std::string serial;
    QStringList args;
    // Simulator parameters written before each of the two runs of the case, not just once.
    std::map<std::string, std::string> before;
    std::map<std::string, std::string> after;
    QString text;
    // Compared field by field, so the document may hold more than is listed here. "ok" and the
    // serial number are checked for each case without being listed.
    QJsonObject json;
};

TEST_F(CliCommand, EachCommandChangesTheModuleAndReportsInBothModes)
{
    // Address mode 1 is DHCP and 2 is static, so the static and DHCP cases start from the opposite
    // mode and prove a real switch. The DHCP text stops after "address " because the offered
    // address is not known in advance; the next test checks it. The two auth cases differ in
    // webauth alone at the start: with 1 the password is reset, with 0 "s3cret" must survive.
    const std::vector<CommandCase> cases = {
        {"set-name keeps surrounding blanks",
         kZorLink,
         {"set-name", " Line 7 "},
         {{"name", "Desk"}},
         {{"name", " Line 7 "}},
         "System name:  Line 7 ",
         {{"systemName", " Line 7 "}}},
        {"static control LAN",
         kZorLink,
         {"net", "static", "192.168.5.20", "255.255.255.0", "192.168.5.1"},
         {{"staticaddress", "192.168.1.2"}, {"mode", "1"}},
         {{"staticaddress", "192.168.5.20"},
          {"staticmask", "255.255.255.0"},
          {"staticgateway", "192.168.5.1"},
          {"mode", "2"},
          {"address", "192.168.5.20"}},
         "Control LAN: static 192.168.5.20",
         {{"lan", "control"}, {"mode", "static"}, {"address", "192.168.5.20"}}},
        {"static media LAN with an empty gateway",
         kZarn,
         {"net", "--media", "static", "10.2.0.5", "255.255.0.0", ""},
         {{"mediastaticgateway", "10.0.0.1"}},
         {{"mediastaticaddress", "10.2.0.5"},
          {"mediastaticmask", "255.255.0.0"},
          {"mediastaticgateway", ""},
          {"mediamode", "2"},
          {"mediaaddress", "10.2.0.5"}},
         "Media LAN: static 10.2.0.5",
         {{"lan", "media"}, {"gateway", ""}}},
        {"DHCP waits for the offer and applies it",
         kZorLink,
         {"net", "dhcp"},
         {{"mode", "2"}, {"dhcpaddress", ""}},
         {{"mode", "1"}},
         "Control LAN: DHCP, address ",
         {{"lan", "control"}, {"mode", "dhcp"}}},
        {"UPnP off", kZarn, {"upnp", "off"}, {{"upnp", "1"}}, {{"upnp", "0"}}, "UPnP host disabled", {{"upnp", false}}},
        {"auth disable resets the password",
         kZorLink,
         {"auth", "disable"},
         {{"webauth", "1"}, {"password", "s3cret"}},
         {{"webauth", "0"}, {"password", "kumquats"}},
         "Authentication disabled and password reset to factory default.",
         {{"changed", true}}},
        {"auth already disabled",
         kZorLink,
         {"auth", "disable"},
         {{"webauth", "0"}, {"password", "s3cret"}},
         {{"webauth", "0"}, {"password", "s3cret"}},
         "Authentication is already disabled.",
         {{"changed", false}}},
        {"factory reset",
         kZarn,
         {"factory-reset", "--yes"},
         {{"name", "Renamed"}, {"upnp", "0"}},
         {{"name", "Studio A"}, {"upnp", "1"}},
         "Settings reverted to factory defaults.",
         {{"factoryReset", true}}},
    };
    for (const auto& c : cases) {
        for (const bool json : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (json ? " (json)" : " (text)"));
            // The text run has already changed the module, so the start state is written again for
            // the JSON run. Otherwise the second "auth disable" would find webauth at 0 and report
            // "changed" as false.
            for (const auto& [param, value] : c.before)
                ASSERT_TRUE(sSim->SetParam(c.serial, param, value));
            // Global options stand before the command word, as in "--serial 20000001 --json net
            // dhcp", so the arguments of the case are appended last.
            QStringList args{"--serial", QString::fromStdString(c.serial)};
            if (json)
                args << "--json";
            const CliRun run = RunCli(args + c.args);
            // A failure here leaves the whole test, and the remaining cases do not run; the EXPECT
            // checks below let the loop go on.
            ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
            // Read from the simulator and not from the tool's output, so a command that merely
            // claims success is caught.
            for (const auto& [param, value] : c.after)
                EXPECT_EQ(Param(c.serial, param), value) << param;
            if (!json) {
                EXPECT_TRUE(run.out.contains(c.text)) << run.out.toStdString();
                // The text run prints no JSON document, so the checks below belong to the second
                // run.
                continue;
            }
            const QJsonObject document = run.Document();
            EXPECT_TRUE(document["ok"].toBool()) << run.out.toStdString();
            EXPECT_EQ(document["serial"].toString().toStdString(), c.serial);
            // QJsonValue compares the type as well as the value: "upnp" has to be the boolean
            // false, not the text "false". A field that is absent yields Undefined, which equals
            // none of the listed values.
            for (auto it = c.json.begin(); it != c.json.end(); ++it)
                EXPECT_EQ(document[it.key()], it.value()) << it.key().toStdString();
        }
    }
}

TEST_F(CliCommand, DhcpReportsTheAddressTheModuleTookOver)
{
    // Starting from static mode makes the final check for mode 1 meaningful, since an earlier test
    // could have left DHCP on.
    ASSERT_TRUE(sSim->SetParam(kZarn, "mediamode", "2"));
    const CliRun run = RunCli({"--json", "--serial", QString::fromStdString(kZarn), "net", "--media", "dhcp"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The offer is not fixed by the test, so the address the tool reports is taken as the expected
    // value and compared with the one the module really uses. It must not be empty, or two empty
    // values would pass as equal.
    const QString offered = run.Document()["address"].toString();
    EXPECT_FALSE(offered.isEmpty());
    EXPECT_EQ(Param(kZarn, "mediaaddress"), offered.toStdString());
    EXPECT_EQ(Param(kZarn, "mediamode"), "1");
}

TEST_F(CliCommand, InfoAndListShowEverythingInBothModes)
{
    // The name is expected literally below, and the module is shared with tests that rename it.
    ASSERT_TRUE(sSim->SetParam(kZarn, "name", "Studio A"));
    // Chooses the module by its port path, while the text run below chooses by serial number, so
    // both ways are covered.
    const CliRun info = RunCli({"--json", "--port", QString::fromStdString(sSim->PortPath(kZarn)), "info"});
    ASSERT_EQ(info.exitCode, 0) << info.err.toStdString();
    const QJsonObject document = info.Document();
    EXPECT_EQ(document["type"].toString(), "DRAVENIK");
    EXPECT_EQ(document["displayName"].toString(), "ZARN-HDMI");
    EXPECT_EQ(document["systemName"].toString(), "Studio A");
    EXPECT_EQ(document["serial"].toString().toStdString(), kZarn);
    EXPECT_EQ(document["firmware"].toString().toStdString(), Param(kZarn, "fw"));
    // Just the presence of these keys is checked here, because their values depend on the
    // simulated module's state.
    for (const char* key : {"safeBoot", "bootLoader", "safeBootMode", "webAuth", "upnp"})
        EXPECT_TRUE(document.contains(key)) << key;
    // The control LAN is entry 0 and the media LAN entry 1. The size is asserted before the
    // entries are used, so a missing LAN shows up as a wrong count and not as empty strings.
    const QJsonArray lans = document["lans"].toArray();
    ASSERT_EQ(lans.size(), 2);
    EXPECT_EQ(lans[1].toObject()["lan"].toString(), "media");
    EXPECT_EQ(lans[0].toObject()["mac"].toString().toStdString(), Param(kZarn, "mac"));
    EXPECT_EQ(lans[1].toObject()["address"].toString().toStdString(), Param(kZarn, "mediaaddress"));

    const CliRun text = RunCli({"--serial", QString::fromStdString(kZorLink), "info"});
    ASSERT_EQ(text.exitCode, 0);
    EXPECT_TRUE(text.out.contains("Zor-Link (ZORLINK)")) << text.out.toStdString();
    // A Zor-Link has no media LAN, so the section has to be left out altogether rather than shown
    // empty.
    EXPECT_FALSE(text.out.contains("Media LAN"));

    const CliRun list = RunCli({"--json", "list"});
    ASSERT_EQ(list.exitCode, 0);
    const QJsonArray modules = list.Document()["modules"].toArray();
    ASSERT_EQ(modules.size(), 2);
    EXPECT_EQ(modules[0].toObject()["serial"].toString().toStdString(), kZorLink);
    EXPECT_EQ(modules[1].toObject()["type"].toString(), "DRAVENIK");
    // "index" is the position in the list, counted from 0, which is also what --port accepts in
    // place of a path.
    EXPECT_EQ(modules[1].toObject()["index"].toInt(), 1);
    const CliRun listText = RunCli({"list"});
    // The columns are separated by tabs: index, port, type, display name, system name, serial
    // number. The whole row is matched, so a changed order or separator fails.
    EXPECT_TRUE(listText.out.contains(
        QString::fromStdString("1\t" + sSim->PortPath(kZarn) + "\tDRAVENIK\tZARN-HDMI\tStudio A\t" + kZarn)))
        << listText.out.toStdString();
}

// A save that cannot be written (no file may grow: the size limit of the process is 0) fails and
// leaves the file that was there as it was.
TEST_F(CliCommand, AFailedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("zarn.ini");
    {
        // The inner scope closes the file, which flushes the old text to disk before the tool
        // runs.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("[DRAVENIK]\n_ipMode=1\n");
    }
    QProcess limited;
    // A write beyond the size limit raises SIGXFSZ, which would kill the process. The empty trap
    // ignores it, and an ignored signal stays ignored across exec, so the tool gets a write error
    // that it can report. The shell replaces itself with the tool: the path arrives as $0 and the
    // tool's arguments as "$@".
    limited.start("sh", {"-c", "trap '' XFSZ; ulimit -f 0; exec \"$0\" \"$@\"", CliPath(), "--serial",
                         QString::fromStdString(kZarn), "save", path});
    ASSERT_TRUE(limited.waitForFinished(60000));
    EXPECT_EQ(limited.exitCode(), 2);
    EXPECT_TRUE(limited.readAllStandardError().contains("Cannot write file"));
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // Compared byte for byte: a tool that emptied the file before it tried to write would leave
    // nothing here.
    EXPECT_EQ(kept.readAll(), "[DRAVENIK]\n_ipMode=1\n");
}

TEST_F(CliCommand, SaveAndRestoreUseTheSettingsFileFormat)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("zarn.ini");
    // Both modes are set up on purpose, static for the control LAN and DHCP for the media LAN, so
    // that one file shows how each is saved.
    ASSERT_TRUE(sSim->SetParam(kZarn, "mode", "2"));
    ASSERT_TRUE(RunCli({"--serial", QString::fromStdString(kZarn), "net", "static", "192.168.7.7", "255.255.255.0",
                        "192.168.7.1"})
                    .exitCode == 0);
    ASSERT_TRUE(sSim->SetParam(kZarn, "mediamode", "1"));
    const CliRun save = RunCli({"--serial", QString::fromStdString(kZarn), "save", path});
    ASSERT_EQ(save.exitCode, 0) << save.err.toStdString();
    {
        QSettings file(path, QSettings::IniFormat);
        EXPECT_EQ(file.childGroups(), QStringList{"DRAVENIK"});
        file.beginGroup("DRAVENIK");
        EXPECT_EQ(file.value("_ipMode").toInt(), 2);
        EXPECT_EQ(file.value("_ipAddress").toString(), "192.168.7.7");
        EXPECT_EQ(file.value("_gatewayAddress").toString(), "192.168.7.1");
        EXPECT_EQ(file.value("_mediaIpMode").toInt(), 1);
        // With the media LAN on DHCP, its mode is saved without an address. The UPnP setting is
        // not written by save either, although restore accepts it, as the next step shows.
        EXPECT_FALSE(file.contains("_mediaIpAddress"));
        EXPECT_FALSE(file.contains("_UPnPHostEnabled"));
    }

    // Change the module, then bring the saved settings back (a file from the window: UPnP key).
    {
        // The QSettings destructor writes the added key to disk. Without this scope the tool, a
        // separate process, could read the file before the change is in it.
        QSettings file(path, QSettings::IniFormat);
        file.setValue("DRAVENIK/_UPnPHostEnabled", 0);
    }
    ASSERT_TRUE(
        RunCli({"--serial", QString::fromStdString(kZarn), "net", "static", "10.9.9.9", "255.0.255.0", "10.9.9.1"})
            .exitCode == 2); // not a contiguous mask
    ASSERT_EQ(
        RunCli({"--serial", QString::fromStdString(kZarn), "net", "static", "10.9.9.9", "255.255.0.0", "10.9.9.1"})
            .exitCode,
        0);
    // Media mode and UPnP are set to the opposite of what the file holds, so finding 1 and 0 after
    // the restore proves that both were written.
    ASSERT_TRUE(sSim->SetParam(kZarn, "mediamode", "2"));
    ASSERT_TRUE(sSim->SetParam(kZarn, "upnp", "1"));
    const CliRun restore = RunCli({"--json", "--serial", QString::fromStdString(kZarn), "restore", path});
    ASSERT_EQ(restore.exitCode, 0) << restore.err.toStdString();
    EXPECT_EQ(restore.Document()["group"].toString(), "DRAVENIK");
    EXPECT_EQ(Param(kZarn, "staticaddress"), "192.168.7.7");
    // The stored static address and the address in use are separate parameters. Checking both
    // shows that the restored configuration was applied and not just stored.
    EXPECT_EQ(Param(kZarn, "address"), "192.168.7.7");
    EXPECT_EQ(Param(kZarn, "mediamode"), "1");
    EXPECT_EQ(Param(kZarn, "upnp"), "0");

    // A file for another module type is refused before anything changes.
    const size_t writes = RequestCount(*sSim, "PSID");
    const CliRun other = RunCli({"--serial", QString::fromStdString(kZorLink), "restore", path});
    EXPECT_EQ(other.exitCode, 2);
    EXPECT_TRUE(other.err.contains("no settings for a Zor-Link module")) << other.err.toStdString();
    // The count was taken just before the command, so an equal number means that the refusal came
    // before a request of this type was sent.
    EXPECT_EQ(RequestCount(*sSim, "PSID"), writes);
}

TEST_F(CliCommand, ModuleChoiceAndRefusals)
{
    // Two modules and none chosen: a usage error naming both.
    const CliRun several = RunCli({"info"});
    // Exit codes in this test: 2 for a command that cannot be carried out as given, 3 for a module
    // that is not found, 1 for a request the module refused.
    EXPECT_EQ(several.exitCode, 2);
    EXPECT_TRUE(several.err.contains(QString::fromStdString(kZorLink)) &&
                several.err.contains(QString::fromStdString(kZarn)))
        << several.err.toStdString();

    const CliRun absent = RunCli({"--json", "--serial", "99999999", "info"});
    EXPECT_EQ(absent.exitCode, 3);
    EXPECT_EQ(absent.Document()["exitCode"].toInt(), 3);
    // Two modules take the indexes 0 and 1, so 7 names none and gives the same exit code as an
    // unknown serial number.
    EXPECT_EQ(RunCli({"--port", "7", "info"}).exitCode, 3);

    const CliRun media = RunCli({"--serial", QString::fromStdString(kZorLink), "net", "--media", "dhcp"});
    EXPECT_EQ(media.exitCode, 2);
    EXPECT_TRUE(media.err.contains("no media LAN"));

    // The module refuses the name: exit 1 with the result code and its text; nothing changed.
    ASSERT_TRUE(sSim->SetParam(kZorLink, "name", "Desk"));
    // Makes the module answer writes of parameter 264 with status 2. The command itself is well
    // formed, so the failure comes from the module and not from the tool's own checks.
    ASSERT_TRUE(sSim->SetFaults(kZorLink, "status=264:2"));
    const CliRun refused = RunCli({"--json", "--serial", QString::fromStdString(kZorLink), "set-name", "Other"});
    // Cleared straight after the command and before its results are checked, so that a failing
    // check cannot leave the fault on for later tests.
    ASSERT_TRUE(sSim->SetFaults(kZorLink, "status=264:0"));
    EXPECT_EQ(refused.exitCode, 1);
    // Two numbers are in play: 8 is the tool's result code for the refusal, while the module's own
    // status, 2, appears in the text.
    EXPECT_EQ(refused.Document()["result"].toInt(), 8);
    EXPECT_EQ(refused.Document()["resultText"].toString(), "module status 2");
    EXPECT_TRUE(refused.err.contains("Set Module Name failed with error 8")) << refused.err.toStdString();
    EXPECT_EQ(Param(kZorLink, "name"), "Desk");
}

// Writes the module refuses end restore and net dhcp with exit 1 naming what was refused.
TEST_F(CliCommand, RefusedWritesAreNeverReportedAsSuccess)
{
    const QString zor = QString::fromStdString(kZorLink);
    QTemporaryDir dir;
    const QString path = dir.filePath("zor.ini");
    {
        // Holds a static control LAN and a UPnP setting, so each of the two faults below hits a
        // different one of the writes that restore makes.
        QSettings file(path, QSettings::IniFormat);
        file.beginGroup("ZORLINK");
        file.setValue("_ipMode", "2");
        file.setValue("_ipAddress", "192.168.44.4");
        file.setValue("_subnetMask", "255.255.255.0");
        file.setValue("_gatewayAddress", "192.168.44.1");
        file.setValue("_UPnPHostEnabled", 1);
    }
    const struct {
        const char* fault; // a parameter the module refuses
        const char* item;  // named in the message
    } cases[] = {
        {"258", "the module refused the control LAN network configuration"},
        {"269", "the module refused the UPnP setting"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        // For the first case this gives "status=258:2"; the same number with ":0" after the run
        // takes the fault away again.
        ASSERT_TRUE(sSim->SetFaults(kZorLink, std::string("status=") + c.fault + ":2"));
        const CliRun restore = RunCli({"--json", "--serial", zor, "restore", path});
        ASSERT_TRUE(sSim->SetFaults(kZorLink, std::string("status=") + c.fault + ":0"));
        EXPECT_EQ(restore.exitCode, 1);
        // The default of true matters: a missing "ok", or one that is not a boolean, would
        // otherwise read as false and pass.
        EXPECT_FALSE(restore.Document()["ok"].toBool(true));
        EXPECT_EQ(restore.Document()["result"].toInt(), 8);
        EXPECT_TRUE(restore.err.contains(c.item)) << restore.err.toStdString();
    }

    // A refused mode write ends the DHCP switch at once, before any poll for an offer.
    ASSERT_TRUE(sSim->SetParam(kZorLink, "mode", "2"));
    ASSERT_TRUE(sSim->SetFaults(kZorLink, "status=257:2"));
    const CliRun dhcp = RunCli({"--json", "--serial", zor, "net", "dhcp"});
    ASSERT_TRUE(sSim->SetFaults(kZorLink, "status=257:0"));
    EXPECT_EQ(dhcp.exitCode, 1);
    EXPECT_EQ(dhcp.Document()["result"].toInt(), 8);
    EXPECT_TRUE(dhcp.err.contains("Set Network Configuration failed")) << dhcp.err.toStdString();
    // This message belongs to a wait for an offer that ended without one. Its absence shows that
    // the refused mode write was reported as the cause.
    EXPECT_FALSE(dhcp.err.contains("Could not obtain")) << dhcp.err.toStdString();
    EXPECT_EQ(Param(kZorLink, "mode"), "2");
}

// A file saved in DHCP mode takes effect: the module is switched, takes the offer, applies it.
TEST_F(CliCommand, RestoreInDhcpModeTakesTheOfferedAddress)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("zor-dhcp.ini");
    {
        QSettings file(path, QSettings::IniFormat);
        // The mode is the single key in this file: in DHCP mode the address comes from the offer,
        // so none has to be saved.
        file.setValue("ZORLINK/_ipMode", "1");
    }
    ASSERT_TRUE(sSim->SetParam(kZorLink, "mode", "2"));
    // The counter keeps running across tests, so the check below compares with this start value.
    // Exactly one more is expected: a restore that applied twice would fail as well as one that
    // did not apply at all.
    const int countBefore = std::stoi(Param(kZorLink, "applycount"));
    const CliRun restore = RunCli({"--json", "--serial", QString::fromStdString(kZorLink), "restore", path});
    ASSERT_EQ(restore.exitCode, 0) << restore.err.toStdString();
    EXPECT_EQ(Param(kZorLink, "mode"), "1");
    EXPECT_EQ(std::stoi(Param(kZorLink, "applycount")), countBefore + 1);
    // Checked before the comparison below, which two empty addresses would also satisfy.
    EXPECT_FALSE(Param(kZorLink, "dhcpaddress").empty());
    EXPECT_EQ(Param(kZorLink, "address"), Param(kZorLink, "dhcpaddress"));
}

// A value the module did not give (refused or late) is never shown or saved as a value: info
// names it, shows null or "(not read)" and exits 1; save writes no file.
TEST_F(CliCommand, UnreadValuesAreNamedNotShownAndNotSaved)
{
    const QString zarn = QString::fromStdString(kZarn);
    QTemporaryDir dir;
    // The faults cover both ways a read can fail: "status" makes the module refuse and "late"
    // delays its answer. Just the address mode is marked as saved, so it alone must stop save; the
    // cases for UPnP and firmware make no claim about save.
    const struct {
        const char* fault; // makes one read fail; the second option removes it
        const char* cleared;
        const char* field; // as named in "unread"
        const char* line;  // the text line that must say "(not read)"
        bool saved;        // a value save writes
    } cases[] = {
        {"status=269:2", "status=269:0", "upnp", "UPnP host:        (not read)", false},
        {"late=257:1500", "late=257:0", "control.mode", "  Mode:           (not read)", true},
        {"late=513:1500", "late=513:0", "firmware", "Firmware:         (not read)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        // Each case has its own file, such as control.mode.ini, so the check that no file exists
        // cannot be upset by what an earlier case saved.
        const QString path = dir.filePath(QString("%1.ini").arg(c.field));
        // Stays on for all three commands below, so info in both modes and save meet the same
        // failed read.
        ASSERT_TRUE(sSim->SetFaults(kZarn, c.fault));
        const CliRun json = RunCli({"--json", "--serial", zarn, "info"});
        const CliRun text = RunCli({"--serial", zarn, "info"});
        const CliRun save = RunCli({"--json", "--serial", zarn, "save", path});
        ASSERT_TRUE(sSim->SetFaults(kZarn, c.cleared));
        // Let answers still on their way arrive before the next case.
        std::this_thread::sleep_for(std::chrono::milliseconds(1600));

        EXPECT_EQ(json.exitCode, 1);
        const QJsonObject info = json.Document();
        EXPECT_FALSE(info["ok"].toBool(true));
        EXPECT_TRUE(info["unread"].toArray().contains(QString(c.field))) << json.out.toStdString();
        const QString field = QString(c.field);
        // "control.mode" names a field inside the first LAN entry: mid(8) drops "control." and
        // leaves "mode". Names without that prefix, such as "upnp", are looked up at the top of
        // the document.
        const QJsonValue value =
            field.startsWith("control.") ? info["lans"].toArray()[0].toObject()[field.mid(8)] : info[field];
        // A missing field would be Undefined, for which isNull() is false, so the field has to be
        // present with an explicit null.
        EXPECT_TRUE(value.isNull()) << json.out.toStdString();

        EXPECT_EQ(text.exitCode, 1);
        EXPECT_TRUE(text.out.contains(c.line)) << text.out.toStdString();
        // The error output has to name the serial number along with the field, so that it tells
        // which module did not answer.
        EXPECT_TRUE(text.err.contains(c.field) && text.err.contains(zarn)) << text.err.toStdString();

        // save reads what the settings file holds: any of it missing, nothing is written.
        if (c.saved) {
            EXPECT_EQ(save.exitCode, 1);
            EXPECT_TRUE(save.Document()["unread"].toArray().contains(QString(c.field))) << save.out.toStdString();
            EXPECT_FALSE(QFile::exists(path));
        }
    }
    // Without a fault everything is read.
    const CliRun all = RunCli({"--json", "--serial", zarn, "info"});
    // Also proves that the faults of the cases above are really gone, so later tests start with a
    // module that answers.
    EXPECT_EQ(all.exitCode, 0) << all.err.toStdString();
    EXPECT_TRUE(all.Document()["unread"].toArray().isEmpty());
}

// restore checks the whole file with the checks of net before anything is sent: every fault is
// named, exit 2, no write reaches the module.
TEST_F(CliCommand, RestoreChecksTheWholeFileFirst)
{
    const QString zarn = QString::fromStdString(kZarn);
    QTemporaryDir dir;
    // A correct media LAN, placed ahead of a wrong control address in one case. A restore that
    // checked and sent one LAN after the other would write this part before it met the error.
    const QByteArray validMedia = "_mediaIpMode=2\n_mediaIpAddress=10.5.0.5\n_mediaSubnetMask=255.255.0.0\n";
    const struct {
        const char* name;
        QByteArray text; // the file
        // Each of these texts has to appear in the error output: usually the key and the offending
        // value, so that the user can find the entry in the file.
        QStringList named;
    } cases[] = {
        {"mask with a hole",
         "[DRAVENIK]\n_ipMode=2\n_ipAddress=192.168.4.4\n_subnetMask=255.0.255.0\n"
         "_gatewayAddress=192.168.4.1\n",
         {"_subnetMask", "255.0.255.0"}},
        {"all-zero address with a host mask",
         "[DRAVENIK]\n_ipMode=2\n_ipAddress=0.0.0.0\n"
         "_subnetMask=255.255.255.255\n_gatewayAddress=0.0.0.0\n",
         {"_subnetMask", "255.255.255.255"}},
        {"UPnP neither on nor off", "[DRAVENIK]\n_UPnPHostEnabled=maybe\n", {"_UPnPHostEnabled", "maybe"}},
        {"unknown keys", "[DRAVENIK]\n_ipAdress=192.168.4.4\nname=x\n", {"\"_ipAdress\"", "\"name\""}},
        {"bad address mode", "[DRAVENIK]\n_ipMode=dhcp\n", {"_ipMode", "\"dhcp\""}},
        {"good media LAN, bad control address",
         "[DRAVENIK]\n" + validMedia + "_ipMode=2\n_ipAddress=192.168.4.300\n",
         {"_ipAddress", "192.168.4.300"}},
        {"another module type", "[ZORLINK]\n_ipMode=1\n", {"no settings for a ZARN-HDMI module", "Zor-Link"}},
        {"not a settings file", "serial,name\n123,Desk\n", {"is not a settings file"}},
        {"a settings file that does not parse", "\n[\nF", {"is not a settings file"}},
        // An encoded value whose length field asks for tens of gigabytes.
        {"an encoded value",
         QByteArray::fromBase64("W0RSQVZFTklLXQpfaXBBZGRyZXNzPUBWYXJpYW50KAAAAAt+"
                                "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
                                "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAPSkKX2lwTW9kZT0AAAALCg=="),
         {"is not a settings file"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath("restore.ini");
        QFile file(path);
        // The same path serves all cases, so the file is truncated; the rest of a longer earlier
        // text would otherwise stay behind the new one.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.text);
        // Closing flushes the text to disk before the tool, a separate process, opens the file.
        file.close();
        // Three request types are added up, so a write sent as one of them is noticed whichever
        // setting it carries.
        const size_t writes = RequestCount(*sSim, "PSID") + RequestCount(*sSim, "PS32") + RequestCount(*sSim, "PSST");
        const CliRun run = RunCli({"--json", "--serial", zarn, "restore", path});
        EXPECT_EQ(run.exitCode, 2);
        for (const QString& named : c.named)
            EXPECT_TRUE(run.err.contains(named)) << named.toStdString() << "\n" << run.err.toStdString();
        EXPECT_FALSE(run.Document()["errors"].toArray().isEmpty()) << run.out.toStdString();
        // Taken after the command and compared with the sum from before it. One more request of
        // these types means that part of a refused file reached the module.
        EXPECT_EQ(RequestCount(*sSim, "PSID") + RequestCount(*sSim, "PS32") + RequestCount(*sSim, "PSST"), writes);
    }

    // Leading zeros are dropped as the network tabs do, and the file is restored.
    const QString path = dir.filePath("zeros.ini");
    {
        QSettings file(path, QSettings::IniFormat);
        file.beginGroup("DRAVENIK");
        file.setValue("_ipMode", "2");
        // Zeros in front are dropped and the rest stays decimal: 046 becomes 46 and not 38, as it
        // would if read as octal, and 001 becomes 1. The mask's last part, 000, becomes 0.
        file.setValue("_ipAddress", "192.168.001.046");
        file.setValue("_subnetMask", "255.255.255.000");
        file.setValue("_gatewayAddress", "192.168.001.001");
    }
    const CliRun zeros = RunCli({"--serial", zarn, "restore", path});
    ASSERT_EQ(zeros.exitCode, 0) << zeros.err.toStdString();
    EXPECT_EQ(Param(kZarn, "staticaddress"), "192.168.1.46");
    EXPECT_EQ(Param(kZarn, "staticmask"), "255.255.255.0");
    EXPECT_EQ(Param(kZarn, "staticgateway"), "192.168.1.1");
}

// A write the module refuses part way names what was written and what was not.
TEST_F(CliCommand, RestoreRefusedMidwayNamesWhatWasWritten)
{
    const QString zarn = QString::fromStdString(kZarn);
    QTemporaryDir dir;
    const QString path = dir.filePath("both.ini");
    {
        QSettings file(path, QSettings::IniFormat);
        file.beginGroup("DRAVENIK");
        file.setValue("_mediaIpMode", "2");
        file.setValue("_mediaIpAddress", "10.6.0.6");
        file.setValue("_mediaSubnetMask", "255.255.0.0");
        // An empty gateway is accepted for the media LAN, while the control LAN needs one, so this
        // value does not stop the restore before the refused write.
        file.setValue("_mediaGatewayAddress", "");
        file.setValue("_ipMode", "2");
        file.setValue("_ipAddress", "192.168.6.6");
        file.setValue("_subnetMask", "255.255.255.0");
        file.setValue("_gatewayAddress", "192.168.6.1");
        file.setValue("_UPnPHostEnabled", 1);
    }
    // Refuses a control LAN write and leaves the media LAN alone, so the restore fails after one
    // part has already been accepted.
    ASSERT_TRUE(sSim->SetFaults(kZarn, "status=258:2"));
    const CliRun run = RunCli({"--json", "--serial", zarn, "restore", path});
    ASSERT_TRUE(sSim->SetFaults(kZarn, "status=258:0"));
    EXPECT_EQ(run.exitCode, 1);
    // The UPnP setting was not refused itself: it counts as not written because the restore stops
    // at the first refusal. The message thus shows the order of the writes: media LAN, control
    // LAN, UPnP.
    EXPECT_TRUE(run.err.contains("written: media LAN network configuration; not written: control LAN network "
                                 "configuration, UPnP setting"))
        << run.err.toStdString();
    EXPECT_EQ(run.Document()["written"].toArray(), QJsonArray{"media LAN network configuration"});
    // What was written before the refusal stays on the module; it is not put back to the earlier
    // address.
    EXPECT_EQ(Param(kZarn, "mediastaticaddress"), "10.6.0.6");
}

// Bad command lines and bad input: exit 2, a message, and not one request to any module.
TEST_F(CliCommand, UsageErrorsSendNothing)
{
    const QString serial = QString::fromStdString(kZorLink);
    const std::vector<std::pair<QStringList, QString>> cases = {
        {{"frobnicate"}, "unknown command frobnicate"},
        {{}, "no command given"},
        {{"--bogus", "info"}, "unknown option --bogus"},
        {{"--serial"}, "needs a value"},
        {{"--serial", serial, "--port", "0", "info"}, "not both"},
        {{"--serial", serial, "net", "static", "192.168.1.300", "255.255.255.0", "192.168.1.1"}, "Invalid IP Address"},
        {{"--serial", serial, "net", "static", "192.168.1.3", "255.255.255.255", "192.168.1.1"}, "Invalid subnet mask"},
        {{"--serial", serial, "net", "static", "192.168.1.3", "255.255.0.255", "192.168.1.1"}, "Invalid subnet mask"},
        {{"--serial", serial, "net", "static", "192.168.1.3", "255.255.255.0", ""}, "Invalid gateway address"},
        {{"--serial", serial, "net", "static", "192.168.1.3"}, "needs ADDRESS MASK GATEWAY"},
        {{"--serial", serial, "net", "bootp"}, "net needs"},
        {{"--serial", serial, "set-name", "   "}, "must not be blank"},
        {{"--serial", serial, "set-name", QString(64, 'n')}, "at most 63"},
        {{"--serial", serial, "upnp", "maybe"}, "upnp needs one of"},
        {{"--serial", serial, "auth", "enable"}, "auth needs one of"},
        {{"--serial", serial, "factory-reset"}, "needs --yes"},
        {{"--serial", serial, "info", "--yes"}, "info does not take --yes"},
        {{"--serial", serial, "restore", "/nonexistent/settings.ini"}, "Cannot open file"},
        {{"--serial", serial, "restore", "/dev/zero"}, "larger than 1024 KiB"},
        {{"apply", "/dev/zero"}, "larger than 1024 KiB"},
        {{"--serial", serial, "save", "/nonexistent-dir/settings.ini"}, "not writable"},
        {{"--serial", serial, "update", "/nonexistent/fw.ylos", "--yes"}, "Could not open firmware file"},
        {{"--serial", serial, "update", "--all", "/nonexistent/fw.ylos"}, "does not take --port or --serial"},
    };
    for (const auto& [args, message] : cases) {
        for (const bool json : {false, true}) {
            SCOPED_TRACE((args.join(' ') + (json ? " (json)" : "")).toStdString());
            // Without a type, reads are counted too, so the tool has to refuse before it even asks
            // a module for its data.
            const size_t before = RequestCount(*sSim);
            const CliRun run = RunCli(json ? QStringList{"--json"} + args : args);
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_TRUE(run.err.contains(message)) << run.err.toStdString();
            // Cases with the word "update" among their arguments skip the look at the JSON
            // document; their exit code, message and request count are still checked.
            if (json && !args.contains("update")) {
                EXPECT_EQ(run.Document()["exitCode"].toInt(), 2) << run.out.toStdString();
            }
            EXPECT_EQ(RequestCount(*sSim), before);
        }
    }
}

TEST_F(CliCommand, HelpForTheToolAndEachCommand)
{
    const CliRun tool = RunCli({"--help"});
    EXPECT_EQ(tool.exitCode, 0);
    EXPECT_TRUE(tool.out.contains("Usage: qlixctl"));
    for (const char* command :
         {"list", "info", "set-name", "net", "upnp", "auth", "factory-reset", "save", "restore", "update"}) {
        // Two modules are connected and none is chosen, which makes a plain "info" fail with exit
        // 2. Help has to work without that choice.
        const CliRun help = RunCli({command, "--help"});
        EXPECT_EQ(help.exitCode, 0) << command;
        EXPECT_TRUE(help.out.contains(QString("qlixctl [--json] [--port PATH|INDEX] [--serial SERIAL] ") + command))
            << help.out.toStdString();
        // The two spaces in front tie the match to an indented entry in the command list, so a
        // command name mentioned in the middle of a sentence is less likely to satisfy it.
        EXPECT_TRUE(tool.out.contains(QString("  ") + command)) << command;
    }
}

} // namespace
