// qlixctl with many modules and several programs at once: a serial number attached twice, ports
// another program holds, and commands on different modules running side by side.

#include "cli_runner.h"
#include "module_link.h"
#include "sim_fixture.h"
#include "ylos_image.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace {

const std::string kTwin = "60000001"; // attached twice: ports 60000001 and 60000001#2
const std::string kTwinPort2 = kTwin + "#2";
const std::string kSingle = "60000002";
const std::string kOther = "60000003";

// Holds a module's port the way another program does (its lock), for a while or until destroyed.
class PortHold
{
public:
    explicit PortHold(const std::string& path)
    {
        mFd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (mFd >= 0 && flock(mFd, LOCK_EX | LOCK_NB) != 0) {
            close(mFd);
            mFd = -1;
        }
    }
    ~PortHold()
    {
        if (mRelease.valid())
            mRelease.wait();
        Release();
    }
    bool Held() const { return mFd >= 0; }
    // Lets the port go after ms, from another thread.
    void ReleaseAfter(std::chrono::milliseconds ms)
    {
        mRelease = std::async(std::launch::async, [this, ms] {
            std::this_thread::sleep_for(ms);
            Release();
        });
    }

private:
    void Release()
    {
        if (mFd >= 0)
            close(mFd);
        mFd = -1;
    }
    int mFd = -1;
    std::future<void> mRelease;
};

// Requests a module (by port name) received so far.
size_t RequestsTo(const SimFixture& sim, const std::string& portName)
{
    const auto lines = sim.TranscriptLines();
    const std::string who = "\"serial\":\"" + portName + "\"";
    return size_t(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find("\"event\":\"request\"") != std::string::npos && line.find(who) != std::string::npos;
    }));
}

QString WritePlan(const QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath("rack.csv");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return QString();
    return path;
}

// Which ports a command for one serial number opens: those named after it and those named after
// none; every port when none is named after it (a module whose port name says nothing of it).
TEST(CliRackPorts, OnlyPortsThatMayCarryTheSerialNumberAreOpened)
{
    const auto ports = [](const QStringList& names) {
        QList<CModuleLink::Port> list;
        for (int i = 0; i < names.size(); ++i)
            list.append({i, QStringLiteral("/dev/ttyACM%1").arg(i), names[i]});
        return list;
    };
    const struct {
        const char* name;
        QStringList namedSerials; // per port, "" for a port named after none
        QList<int> opened;
    } cases[] = {
        {"named port and an unnamed one", {"7", "", "8"}, {0, 1}},
        {"attached twice", {"8", "7", "7"}, {1, 2}},
        {"no port named after it", {"8", "", "9"}, {0, 1, 2}},
        {"no ports", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CModuleLink::PortsFor(ports(c.namedSerials), QStringLiteral("7")), c.opened);
    }
}

// Two unprogrammed modules reporting one serial number, and two others.
class CliRackTwins : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sSim = std::make_unique<SimFixture>(std::vector<std::string>{
            "type=ZORLINK,name=First,serial=" + kTwin,
            "type=ZORLINK,name=Second,serial=" + kTwin + ",port=" + kTwinPort2,
            "type=VARK,name=Single,serial=" + kSingle,
            "type=ZORLINK,name=Other,serial=" + kOther,
        });
        ASSERT_TRUE(sSim->Start()) << sSim->Error();
    }
    static void TearDownTestSuite() { sSim.reset(); }
    static std::unique_ptr<SimFixture> sSim;
};

std::unique_ptr<SimFixture> CliRackTwins::sSim;

TEST_F(CliRackTwins, ASerialAttachedTwiceIsMarkedAndRefusedWithBothPortsNamed)
{
    const QString first = QString::fromStdString(sSim->PortPath(kTwin));
    const QString second = QString::fromStdString(sSim->PortPath(kTwinPort2));
    QTemporaryDir dir;
    const QString plan = WritePlan(dir, QByteArray("serial,name\n") + kTwin.c_str() + ",Renamed\n");

    const CliRun list = RunCli({"--json", "list"});
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    QStringList marked;
    for (const QJsonValue& row : list.Document()["modules"].toArray()) {
        if (row.toObject()["duplicateSerial"].toBool())
            marked.append(row.toObject()["port"].toString());
    }
    EXPECT_EQ(marked, (QStringList{first, second}));
    const CliRun listText = RunCli({"list"});
    EXPECT_TRUE(listText.out.contains(QString::fromStdString(kTwin + " (duplicate)"))) << listText.out.toStdString();
    EXPECT_FALSE(listText.out.contains(QString::fromStdString(kSingle + " (duplicate)")));

    // Choosing by that serial number, or planning for it: exit 2, both ports named, nothing written.
    const QList<QStringList> refused = {
        {"--serial", QString::fromStdString(kTwin), "info"},
        {"--serial", QString::fromStdString(kTwin), "set-name", "Renamed"},
        {"apply", plan},
    };
    for (const QStringList& args : refused) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const size_t writes = sSim->CountWriteRequests();
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(first) && run.err.contains(second)) << run.err.toStdString();
        EXPECT_EQ(sSim->CountWriteRequests(), writes);
    }
    EXPECT_EQ(sSim->GetParam(kTwin, "name"), "First");
    EXPECT_EQ(sSim->GetParam(kTwinPort2, "name"), "Second");

    // Either module stays reachable by its port.
    const CliRun byPort = RunCli({"--json", "--port", second, "info"});
    ASSERT_EQ(byPort.exitCode, 0) << byPort.err.toStdString();
    EXPECT_EQ(byPort.Document()["systemName"].toString(), "Second");
}

// A command on one module opens no other module's port: it goes to the port named after the
// serial number, or the one given.
TEST_F(CliRackTwins, ACommandOnOneModuleSendsNothingToTheOthers)
{
    const struct {
        QStringList args;
        std::string target;
    } cases[] = {
        {{"--serial", QString::fromStdString(kSingle), "info"}, kSingle},
        {{"--serial", QString::fromStdString(kOther), "set-name", "Other"}, kOther},
        {{"--port", QString::fromStdString(sSim->PortPath(kSingle)), "info"}, kSingle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        std::map<std::string, size_t> before;
        for (const std::string& port : {kTwin, kTwinPort2, kSingle, kOther})
            before[port] = RequestsTo(*sSim, port);
        const CliRun run = RunCli(c.args);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        for (const auto& [port, count] : before) {
            if (port == c.target)
                EXPECT_GT(RequestsTo(*sSim, port), count);
            else
                EXPECT_EQ(RequestsTo(*sSim, port), count) << port;
        }
    }
}

// A port another program holds for a moment (its scan greeting the module) is tried again.
TEST_F(CliRackTwins, APortHeldBrieflyIsWaitedFor)
{
    PortHold hold(sSim->PortPath(kSingle));
    ASSERT_TRUE(hold.Held());
    hold.ReleaseAfter(std::chrono::milliseconds(600));
    const CliRun run = RunCli({"--json", "--serial", QString::fromStdString(kSingle), "info"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.Document()["systemName"].toString(), "Single");
}

// Commands on different modules at the same time all succeed.
TEST_F(CliRackTwins, ParallelCommandsOnDifferentModulesAllSucceed)
{
    for (int round = 0; round < 3; ++round) {
        std::vector<std::future<CliRun>> runs;
        for (const std::string& serial : {kSingle, kOther}) {
            const QString s = QString::fromStdString(serial);
            runs.push_back(std::async(std::launch::async, [s, round] {
                return RunCli({"--serial", s, "set-name", QString("Round %1").arg(round)});
            }));
            runs.push_back(std::async(std::launch::async, [s] { return RunCli({"--serial", s, "info"}); }));
        }
        runs.push_back(std::async(std::launch::async, [this] {
            return RunCli({"--port", QString::fromStdString(sSim->PortPath(kTwinPort2)), "info"});
        }));
        for (auto& run : runs) {
            const CliRun result = run.get();
            EXPECT_EQ(result.exitCode, 0) << "round " << round << ": " << result.err.toStdString();
        }
    }
}

// Modules another program holds are left out of batch commands: each gets a row, and the exit
// status says that not all were done.
class CliRackHeld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mDir.isValid());
        mSim = std::make_unique<SimFixture>(std::vector<std::string>{
            "type=ZORLINK,name=Free,serial=" + kSingle + ",verifyms=300,commitms=1200,rebootms=1500",
            "type=ZORLINK,name=Held,serial=" + kOther,
        });
        ASSERT_TRUE(mSim->Start()) << mSim->Error();
    }

    QTemporaryDir mDir;
    std::unique_ptr<SimFixture> mSim;
};

TEST_F(CliRackHeld, HeldModulesGetARowAndExitFour)
{
    const QString held = QString::fromStdString(mSim->PortPath(kOther));
    const QString exported = mDir.filePath("exported.csv");
    const QString plan =
        WritePlan(mDir, QByteArray("serial,name\n") + kSingle.c_str() + ",Free 2\n" + kOther.c_str() + ",Held 2\n");
    std::vector<uint8_t> payload(8 * 1024, 0x5a);
    const std::vector<uint8_t> image = MakeYlosImage("3.0.0", payload);
    const QString imagePath = mDir.filePath("fw.ylos");
    {
        QFile file(imagePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(image.data()), qint64(image.size()));
    }
    PortHold hold(held.toStdString());
    ASSERT_TRUE(hold.Held());

    const struct {
        QStringList args;
        const char* key; // the document's list of modules
    } cases[] = {
        {{"export", exported}, "busy"},
        {{"apply", plan}, "modules"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = RunCli(QStringList{"--json"} + c.args);
        EXPECT_EQ(run.exitCode, 4) << run.err.toStdString();
        EXPECT_EQ(run.Document()["exitCode"].toInt(), 4);
        QJsonObject row;
        for (const QJsonValue& value : run.Document()[c.key].toArray()) {
            if (value.toObject()["port"].toString() == held)
                row = value.toObject();
        }
        EXPECT_EQ(row["status"].toString(), "in use by another program") << run.out.toStdString();
        EXPECT_EQ(row["serial"].toString().toStdString(), kOther);
        const CliRun text = RunCli(c.args);
        EXPECT_EQ(text.exitCode, 4);
        EXPECT_TRUE(text.err.contains(held) && text.err.contains("in use by another program"))
            << text.err.toStdString();
    }
    EXPECT_EQ(mSim->GetParam(kSingle, "name"), "Free 2");
    EXPECT_EQ(mSim->GetParam(kOther, "name"), "Held");

    const CliRun update = RunCli({"update", "--all", "--yes", imagePath});
    EXPECT_EQ(update.exitCode, 4) << update.err.toStdString();
    EXPECT_TRUE(update.out.contains(QString::fromStdString(kOther) + "\t" + held + "\t-\tin use by another program"))
        << update.out.toStdString();
    EXPECT_EQ(mSim->GetParam(kSingle, "fw"), "3.0.0");
    EXPECT_EQ(mSim->GetParam(kOther, "fw"), "2.1.0");
}

} // namespace
