// qlixctl export / apply against three simulated modules of different types: what reaches each
// module, what is never sent (export then apply, dry run, every bad plan), and the per-module
// report when a module refuses a write.

#include "cli_runner.h"
#include "sim_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

namespace {

// Runs qlixctl export and apply against three simulated modules and checks both sides: the JSON or
// text report, and the parameters the modules hold afterwards. The fixture starts a fresh
// simulator for each test and gives its LANs known addresses, which the expected differences and
// address conflicts rely on. Plans are written to a temporary folder and passed to apply by path.
// The count of write requests is the proof that unchanged, dry-run and refused plans send nothing.
const std::string kZorLink = "50000001"; // one LAN
const std::string kZarn = "50000002";    // control and media LAN
const std::string kVark = "50000003";    // one LAN

// The module's record in an apply document.
QJsonObject RecordOf(const QJsonObject& document, const std::string& serial)
{
    // Serial numbers are strings in the document. A module without a record gives an empty object,
    // whose status reads as an empty string, so the caller's comparison fails instead of crashing.
    for (const QJsonValue& value : document["modules"].toArray()) {
        if (value.toObject()["serial"].toString().toStdString() == serial)
            return value.toObject();
    }
    return QJsonObject();
}

QStringList Strings(const QJsonValue& value)
{
    QStringList strings;
    for (const QJsonValue& item : value.toArray())
        strings.append(item.toString());
    return strings;
}

// Holds the temporary folder and the simulator that each test works with. The modules have the
// serials 50000001 to 50000003, and SetUp changes them through SetParam, which does not add to the
// count of write requests.
class CliPlan : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mDir.isValid());
        mSim = std::make_unique<SimFixture>(std::vector<std::string>{
            "type=ZORLINK,name=Desk,serial=" + kZorLink + ",dhcpdelay=500",
            "type=DRAVENIK,name=Studio A,serial=" + kZarn + ",dhcpdelay=500",
            "type=VARK,name=Hall,serial=" + kVark + ",dhcpdelay=500",
        });
        ASSERT_TRUE(mSim->Start()) << mSim->Error();
        // Known addresses to plan against.
        SetLan(kZorLink, "", "192.168.7.11");
        SetLan(kZarn, "", "192.168.7.12");
        SetLan(kZarn, "media", "10.7.0.12");
        SetLan(kVark, "", "192.168.7.13");
    }

    // Sets one LAN's address both as the static setting and as the one in use, so the two agree
    // before a plan is applied. The parameter names are put together from the parts: "media" gives
    // mediastaticaddress and then mediaaddress, while an empty lan means the control LAN.
    void SetLan(const std::string& serial, const std::string& lan, const std::string& address)
    {
        for (const std::string& prefix : {std::string("static"), std::string()}) {
            ASSERT_TRUE(mSim->SetParam(serial, lan + prefix + "address", address));
            ASSERT_TRUE(mSim->SetParam(serial, lan + prefix + "mask", "255.255.255.0"));
        }
    }

    // The file is flushed and closed when the QFile goes out of scope, before the caller can hand
    // the path to qlixctl. A name used twice replaces the earlier plan. EXPECT is used because
    // ASSERT cannot return from a function with a result.
    QString Write(const QString& name, const QByteArray& text)
    {
        const QString path = mDir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    std::string Param(const std::string& serial, const std::string& param) { return mSim->GetParam(serial, param); }

    QTemporaryDir mDir;
    std::unique_ptr<SimFixture> mSim;
};

// Export followed by apply must be a no-op in both formats: whatever export writes, apply has to
// read back as equal to the module's state.
TEST_F(CliPlan, ApplyingTheExportedPlanSendsNoWrite)
{
    for (const char* name : {"site.csv", "site.json"}) {
        SCOPED_TRACE(name);
        const QString path = mDir.filePath(name);
        const CliRun exported = RunCli({"--json", "export", path});
        ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
        EXPECT_EQ(exported.Document()["modules"].toArray().size(), 3);

        // Compares with a count taken just before apply, so the check concerns this apply alone in
        // both rounds of the loop.
        const size_t writesBefore = mSim->CountWriteRequests();
        const CliRun applied = RunCli({"--json", "apply", path});
        ASSERT_EQ(applied.exitCode, 0) << applied.out.toStdString() << applied.err.toStdString();
        EXPECT_EQ(mSim->CountWriteRequests(), writesBefore);
        for (const std::string& serial : {kZorLink, kZarn, kVark})
            EXPECT_EQ(RecordOf(applied.Document(), serial)["status"].toString(), "unchanged") << serial;
    }
    // The CSV names every column, a DHCP LAN without addresses and no media LAN for one-LAN types.
    ASSERT_TRUE(mSim->SetParam(kVark, "mode", "1"));
    // Exported again after the third module was switched to DHCP, to see how such a LAN is
    // written.
    ASSERT_EQ(RunCli({"export", mDir.filePath("again.csv")}).exitCode, 0);
    QFile csv(mDir.filePath("again.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(csv.readAll()).split('\n', Qt::SkipEmptyParts);
    // The header and one row for each of the three modules.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "serial,name,control_mode,control_address,control_mask,control_gateway,media_mode,"
                        "media_address,media_mask,media_gateway,upnp,web_auth");
    // Seven empty cells follow dhcp: address, mask and gateway of the control LAN, then the four
    // media columns, which this type does not have.
    EXPECT_TRUE(lines.contains(QString::fromStdString(kVark) + ",Hall,dhcp,,,,,,,,on,on"))
        << lines.join('\n').toStdString();
}

// A module may hold a name longer than a new one may be: its exported row changes nothing, and a
// different long name is still refused.
TEST_F(CliPlan, AnUnchangedLongNameIsAccepted)
{
    // 70 characters is above the limit of 63 for a new name; it is set directly in the simulator,
    // since a plan could not do it.
    const std::string longName(70, 'L');
    ASSERT_TRUE(mSim->SetParam(kZarn, "name", longName));
    const QString path = mDir.filePath("long.csv");
    ASSERT_EQ(RunCli({"export", path}).exitCode, 0);
    const CliRun applied = RunCli({"--json", "apply", path});
    ASSERT_EQ(applied.exitCode, 0) << applied.err.toStdString();
    EXPECT_EQ(RecordOf(applied.Document(), kZarn)["status"].toString(), "unchanged");
    EXPECT_EQ(mSim->CountWriteRequests(), 0u);

    const QString other =
        Write("other.csv", QByteArray("serial,name\n") + kZarn.c_str() + "," + QByteArray(70, 'M') + "\n");
    // The new name is just as long as the old one but different, so it counts as a change and the
    // length limit applies. The plan is refused before anything is sent.
    const CliRun refused = RunCli({"apply", other});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.contains("70 characters, at most 63")) << refused.err.toStdString();
    EXPECT_EQ(mSim->CountWriteRequests(), 0u);
    EXPECT_EQ(mSim->GetParam(kZarn, "name"), longName);
}

TEST_F(CliPlan, PlanReachesEachModuleAndASecondApplyChangesNothing)
{
    // An empty cell leaves that setting alone, as with media_address in the first row and
    // control_mode in the second. The quoted name contains a comma, and the unquoted Rack 3 has a
    // space on either side that must survive.
    const QString plan = Write("rack.csv", "serial,name,control_mode,control_address,control_mask,control_gateway,"
                                           "media_address,upnp,web_auth\n"
                                           "50000001,Rack 1,static,10.1.0.11,255.255.0.0,10.1.0.1,,off,off\n"
                                           "50000002,\"Rack 2, left\",,10.1.0.12,255.255.0.0,10.1.0.1,10.8.0.12,,\n"
                                           "50000003, Rack 3 ,dhcp,,,,,,\n");
    const CliRun run = RunCli({"--json", "apply", plan});
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    const QJsonObject document = run.Document();

    EXPECT_EQ(Param(kZorLink, "name"), "Rack 1");
    EXPECT_EQ(Param(kZorLink, "address"), "10.1.0.11");
    EXPECT_EQ(Param(kZorLink, "mask"), "255.255.0.0");
    EXPECT_EQ(Param(kZorLink, "gateway"), "10.1.0.1");
    EXPECT_EQ(Param(kZorLink, "upnp"), "0");
    EXPECT_EQ(Param(kZorLink, "webauth"), "0");
    // Plans have no password column, so switching web_auth off must not touch the stored password.
    EXPECT_EQ(Param(kZorLink, "password"), "kumquats");
    // Changes are reported by group: address, mask and gateway appear together as "control",
    // whereas differences lists single columns with their current and planned values.
    EXPECT_EQ(Strings(RecordOf(document, kZorLink)["changed"]), QStringList({"name", "control", "upnp", "web_auth"}));
    EXPECT_EQ(RecordOf(document, kZorLink)["differences"].toArray().first().toObject(),
              QJsonObject({{"setting", "name"}, {"current", "Desk"}, {"planned", "Rack 1"}}));

    EXPECT_EQ(Param(kZarn, "name"), "Rack 2, left");
    EXPECT_EQ(Param(kZarn, "address"), "10.1.0.12");
    EXPECT_EQ(Param(kZarn, "mediaaddress"), "10.8.0.12");
    EXPECT_EQ(Param(kZarn, "mediamask"), "255.255.255.0"); // not planned: kept
    EXPECT_EQ(Param(kZarn, "upnp"), "1");
    // Neither upnp nor web_auth was planned for this module, so they must not appear here.
    EXPECT_EQ(Strings(RecordOf(document, kZarn)["changed"]), QStringList({"name", "control", "media"}));

    // The name is sent exactly as written; the LAN goes through the DHCP wait.
    EXPECT_EQ(Param(kVark, "name"), " Rack 3 ");
    EXPECT_EQ(Param(kVark, "mode"), "1");
    // The address in use must already be the one from DHCP when apply returns, despite the delay
    // the fixture sets for it.
    EXPECT_EQ(Param(kVark, "address"), Param(kVark, "dhcpaddress"));
    EXPECT_EQ(RecordOf(document, kVark)["status"].toString(), "changed");

    // The second run shows that the comparison matches what was written: the spaces in " Rack 3 "
    // and the address the module got by DHCP must not count as new differences.
    const size_t writes = mSim->CountWriteRequests();
    const CliRun again = RunCli({"--json", "apply", plan});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(mSim->CountWriteRequests(), writes);
    for (const std::string& serial : {kZorLink, kZarn, kVark})
        EXPECT_EQ(RecordOf(again.Document(), serial)["status"].toString(), "unchanged") << serial;
}

TEST_F(CliPlan, DryRunShowsDifferencesAndWritesNothing)
{
    // Covers three situations at once: changed values, a planned switch to DHCP, and a serial that
    // no module has. The third module is left out on purpose, to get the status "not in plan".
    const QString plan = Write("rack.json", R"([
        {"serial": "50000001", "name": "Rack 1", "control_address": "192.168.7.99"},
        {"serial": "50000002", "media_mode": "dhcp"},
        {"serial": "50000009", "name": "Not here"}
    ])");
    const CliRun run = RunCli({"--json", "apply", plan, "--dry-run"});
    // Differences alone do not give this code: the dry run at the end of
    // BadPlansExitTwoAndSendNothing changes a gateway and exits with 0. Here serial 50000009 is
    // planned but not attached.
    EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
    EXPECT_EQ(mSim->CountWriteRequests(), 0u);
    EXPECT_EQ(Param(kZorLink, "name"), "Desk");
    EXPECT_EQ(Param(kZarn, "mediamode"), "2");

    const QJsonObject document = run.Document();
    EXPECT_TRUE(document["dryRun"].toBool());
    const QJsonArray differences = RecordOf(document, kZorLink)["differences"].toArray();
    // Only planned columns are compared, so the mode, mask and gateway of this LAN give no entry
    // even though the plan does not name them.
    ASSERT_EQ(differences.size(), 2);
    EXPECT_EQ(differences[0].toObject(),
              QJsonObject({{"setting", "name"}, {"current", "Desk"}, {"planned", "Rack 1"}}));
    EXPECT_EQ(differences[1].toObject(),
              QJsonObject({{"setting", "control_address"}, {"current", "192.168.7.11"}, {"planned", "192.168.7.99"}}));
    EXPECT_EQ(RecordOf(document, kZarn)["status"].toString(), "differs");
    EXPECT_EQ(RecordOf(document, kVark)["status"].toString(), "not in plan");
    EXPECT_EQ(RecordOf(document, "50000009")["status"].toString(), "not attached");

    // The text shows the same per module.
    const CliRun text = RunCli({"apply", plan, "--dry-run"});
    EXPECT_TRUE(text.out.contains("  control_address: 192.168.7.11 -> 192.168.7.99")) << text.out.toStdString();
    EXPECT_TRUE(text.out.contains("50000009\tnot attached")) << text.out.toStdString();
    EXPECT_EQ(mSim->CountWriteRequests(), 0u);
}

// Every way a plan is refused: exit 2, the reason on standard error and in the document, and not
// one write to any module.
TEST_F(CliPlan, BadPlansExitTwoAndSendNothing)
{
    const QByteArray header = "serial,name,control_address,control_mask,media_address\n";
    struct BadPlan {
        const char* name;
        const char* file;
        QByteArray text;
        const char* error;
    };
    const std::vector<BadPlan> cases = {
        {"malformed address", "a.csv", header + "50000001,,10.0.0.300,,\n", "Invalid IP Address: 10.0.0.300"},
        {"malformed mask", "a.csv", header + "50000001,,,255.0.255.0,\n", "Invalid subnet mask: 255.0.255.0"},
        {"unknown column", "a.csv", "serial,colour\n50000001,red\n", "unknown column \"colour\""},
        {"no serial column", "a.csv", "name\nDesk\n", "no \"serial\" column"},
        {"row too short", "a.csv", header + "50000001,Desk\n", "2 cells, the header has 5"},
        {"serial twice", "a.csv", header + "50000001,A,,,\n50000001,B,,,\n",
         "serial number 50000001 is already planned"},
        {"unknown mode", "a.csv", "serial,control_mode\n50000001,auto\n", "neither static nor dhcp"},
        {"dhcp with an address", "a.csv", "serial,control_mode,control_address\n50000001,dhcp,10.0.0.5\n",
         "control_mode is dhcp"},
        {"blank name", "a.csv", header + "50000001,\"   \",,,\n", "must not be blank"},
        {"name too long", "a.csv", header + "50000001," + QByteArray(64, 'n') + ",,,\n", "64 characters"},
        {"upnp neither on nor off", "a.csv", "serial,upnp\n50000001,yes\n", "upnp: \"yes\""},
        {"quote left open", "a.csv", header + "50000001,\"Desk,,,\n", "not closed"},
        {"media LAN on a one-LAN module", "a.csv", header + "50000001,,,,10.9.0.1\n", "has only one LAN"},
        {"same static address twice", "a.csv", header + "50000001,,10.3.0.1,,\n50000002,,,,10.3.0.1\n",
         "address 10.3.0.1 of the media LAN of 50000002 is also planned"},
        {"address of a module left as it is", "a.csv", header + "50000001,,192.168.7.13,,\n",
         "in use by the control LAN of attached module 50000003"},
        {"address of a LAN left as it is", "a.csv", header + "50000001,,10.7.0.12,,\n50000002,Renamed,,,\n",
         "in use by the media LAN of attached module 50000002"},
        {"JSON not an array", "a.json", R"({"serial": "50000001"})", "JSON array"},
        {"JSON value not a string", "a.json", R"([{"serial": "50000001", "upnp": true}])", "\"upnp\" must be a string"},
        {"JSON unknown key", "a.json", R"([{"serial": "50000001", "colour": "red"}])", "unknown key \"colour\""},
    };
    for (const BadPlan& c : cases) {
        SCOPED_TRACE(c.name);
        // The extension of the file name goes with the format of the text, .csv or .json.
        const CliRun run = RunCli({"--json", "apply", Write(c.file, c.text)});
        EXPECT_EQ(run.exitCode, 2) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(c.error)) << run.err.toStdString();
        EXPECT_TRUE(Strings(run.Document()["errors"]).join('\n').contains(c.error)) << run.out.toStdString();
        // The simulator is shared by all cases and the count is never reset, so a single write in
        // any earlier case would fail here too.
        EXPECT_EQ(mSim->CountWriteRequests(), 0u);
    }
    // A gateway outside its subnet is only a warning.
    const CliRun warned =
        RunCli({"--json", "apply", Write("w.csv", "serial,control_gateway\n50000001,10.99.0.1\n"), "--dry-run"});
    EXPECT_EQ(warned.exitCode, 0) << warned.err.toStdString();
    EXPECT_TRUE(warned.err.contains("warning: 50000001: control LAN: gateway 10.99.0.1 is outside the subnet"))
        << warned.err.toStdString();
    EXPECT_EQ(warned.Document()["warnings"].toArray().size(), 1);
}

// One module refuses a single setting while its name and both other modules go through, so a
// failure must stop neither the rest of that module's plan nor the modules after it.
TEST_F(CliPlan, RefusedWriteIsReportedForThatModuleOnly)
{
    // The ZARN-HDMI refuses its control LAN's static address (258); everything it is read for works.
    ASSERT_TRUE(mSim->SetFaults(kZarn, "status=258:2"));
    const QString plan = Write("rack.csv", "serial,name,control_address\n"
                                           "50000001,Rack 1,10.1.0.11\n"
                                           "50000002,Rack 2,10.1.0.12\n"
                                           "50000003,Rack 3,10.1.0.13\n");
    const CliRun run = RunCli({"--json", "apply", plan});
    // Exit 1 stands for a plan that was accepted but not carried out completely, unlike the 2 for
    // a plan refused before any write.
    EXPECT_EQ(run.exitCode, 1) << run.out.toStdString();
    const QJsonObject document = run.Document();

    const QJsonObject zarn = RecordOf(document, kZarn);
    EXPECT_EQ(zarn["status"].toString(), "failed");
    const QJsonArray failed = zarn["failed"].toArray();
    ASSERT_EQ(failed.size(), 1) << run.out.toStdString();
    EXPECT_EQ(failed[0].toObject()["setting"].toString(), "control");
    EXPECT_TRUE(failed[0].toObject()["error"].toString().startsWith("Set Network Configuration failed: result"))
        << run.out.toStdString();
    // The name was written although the control LAN failed: a module can be changed in part, and
    // the record lists both outcomes.
    EXPECT_EQ(Strings(zarn["changed"]), QStringList({"name"}));
    EXPECT_EQ(Param(kZarn, "name"), "Rack 2");
    // Still the address from SetUp, so the refused write left no trace in the module.
    EXPECT_EQ(Param(kZarn, "address"), "192.168.7.12");

    for (const std::string& serial : {kZorLink, kVark})
        EXPECT_EQ(Strings(RecordOf(document, serial)["changed"]), QStringList({"name", "control"})) << serial;
    EXPECT_EQ(Param(kZorLink, "address"), "10.1.0.11");
    EXPECT_EQ(Param(kVark, "address"), "10.1.0.13");

    // The fault is still in force, so applying the plan again fails at the same setting. The names
    // are already in place by now, which leaves the control LAN as the one thing to report for
    // this module.
    const CliRun text = RunCli({"apply", plan});
    EXPECT_EQ(text.exitCode, 1);
    EXPECT_TRUE(text.out.contains("50000002\tfailed\tcontrol: Set Network Configuration failed"))
        << text.out.toStdString();
}

} // namespace
