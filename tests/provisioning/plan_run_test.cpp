// CPlanRun against two simulated modules: what a dry run tells, what the checks refuse, a planned
// module that is not attached, an application and a second one, and a run stopped before it writes.

#include "fixed_port_source.h"
#include "linux_serial_if.h"
#include "plan_run.h"
#include "sim_fixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using eOutcome = CPlanRun::CheckResult::eOutcome;

// The plans and expected rows further down spell these serial numbers out, so a change here has to
// be repeated there.
const std::string kDesk = "61000001";
const std::string kHall = "61000002";

// The simulated ports only (no USB ports are listed).
std::unique_ptr<CSerialIF> SimulatedPorts()
{
    return std::make_unique<CLinuxSerialIF>(std::make_unique<FixedPortSource>(std::vector<UsbTtyDevice>{}));
}

// Joins the setting names in list order. An empty list gives an empty field, as in
// "61000001|unchanged|||".
QString Settings(const QList<CPlanModule::Difference>& differences)
{
    QStringList settings;
    for (const CPlanModule::Difference& difference : differences)
        settings.append(difference.setting);
    return settings.join(u',');
}

QString Settings(const QList<CPlanModule::Failure>& failures)
{
    QStringList settings;
    for (const CPlanModule::Failure& failure : failures)
        settings.append(failure.setting);
    return settings.join(u',');
}

// "serial|status|differing settings|changed|failed settings".
std::string RowText(const CPlanRun::Row& row)
{
    // Passing all values to one arg call replaces the markers in a single pass, so a percent sign
    // inside a value is not taken for another marker.
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(row.serial, CPlanRun::StatusName(row.status), Settings(row.differences), row.changed.join(u','),
             Settings(row.failures))
        .toStdString();
}

// One plan and what must come of it. A refused plan yields no rows, so its list stays empty and is
// not compared.
struct Case {
    const char* name;
    QByteArray plan;
    int applies;                   // 0: a dry run; otherwise the plan is applied this many times in new runs
    bool cancelBeforeApply;        // the last run is stopped after the modules are read
    eOutcome outcome;              // of the last run's checks
    std::vector<std::string> rows; // of the last run, when its checks passed
    bool lastRunWrites;
    std::string deskName;   // the Desk module's name afterwards
    std::string third = {}; // a third module's SPEC, if any
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class PlanRunTest : public ::testing::TestWithParam<Case>
{
protected:
    // Each case starts its own simulator, so a name written by one case is not seen by the next.
    // The optional third module comes last, after Desk and Hall.
    void SetUp() override
    {
        ASSERT_TRUE(mDir.isValid());
        std::vector<std::string> modules{"type=ZORLINK,name=Desk,serial=" + kDesk,
                                         "type=VARK,name=Hall,serial=" + kHall};
        if (!GetParam().third.empty())
            modules.push_back(GetParam().third);
        mSim = std::make_unique<SimFixture>(modules);
        ASSERT_TRUE(mSim->Start()) << mSim->Error();
    }

    // Takes the plan through a real file, so that loading and parsing are part of the test. The
    // file must be closed before Load, or buffered text might not be on disk yet.
    CPlanFile Plan(const QByteArray& text)
    {
        const QString path = mDir.filePath("plan.csv");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        CPlanFile plan;
        EXPECT_TRUE(plan.Load(path)) << plan.Errors().join(u'\n').toStdString();
        return plan;
    }

    QTemporaryDir mDir;
    std::unique_ptr<SimFixture> mSim;
};

// Repeats scan, read, check and apply with a new CPlanRun each time against the same simulator, so
// a later run sees what an earlier one wrote. Only the last run is compared with the expected
// outcome and rows.
TEST_P(PlanRunTest, Outcome)
{
    const Case& c = GetParam();
    const CPlanFile plan = Plan(c.plan);
    // A dry run has applies set to 0 but still needs one pass through the loop.
    const int runs = std::max(c.applies, 1);
    for (int runIndex = 1; runIndex <= runs; ++runIndex) {
        const bool last = runIndex == runs;
        // Both are declared before the run, which is given references to them, so that they are
        // destroyed after it.
        std::atomic<bool> cancel{false};
        std::atomic<int> done{0};
        CPlanRun run(SimulatedPorts);
        run.SetCancel(&cancel);
        run.SetModuleDone([&done](const CPlanModule&) { ++done; });
        run.Scan(false);
        const int attached = c.third.empty() ? 2 : 3;
        ASSERT_EQ(run.Attached().size(), size_t(attached));
        run.ReadAll();
        // Reading covers attached modules whether planned or not, so a third module raises the
        // count to 3.
        EXPECT_EQ(done.load(), attached) << "one report per module read";
        for (const auto& module : run.Attached()) {
            ASSERT_TRUE(module->IsRead()) << module->Error().toStdString();
        }

        const CPlanRun::CheckResult check = run.Check(plan);
        if (last) {
            EXPECT_EQ(check.outcome, c.outcome) << check.errors.join(u'\n').toStdString();
        }
        // Counted after the reads and the check, so that a difference can come only from applying
        // or disconnecting.
        const size_t writesBefore = mSim->CountWriteRequests();
        if (!check.Passed()) {
            EXPECT_FALSE(check.errors.isEmpty());
            if (check.outcome == eOutcome::eDuplicates) {
                // One serial number is reported, together with the two ports on which it was
                // found.
                ASSERT_EQ(check.duplicates.size(), 1);
                EXPECT_EQ(check.duplicates.first().ports.size(), 2);
            }
            // Both refused plans concern the Desk module, so each message must contain its serial
            // number.
            for (const QString& error : check.errors)
                EXPECT_TRUE(error.contains(QString::fromStdString(kDesk)))
                    << "names its module: " << error.toStdString();
            run.Disconnect();
            EXPECT_EQ(mSim->CountWriteRequests(), writesBefore);
            // Skips the row comparison; the module's name is still checked after the loop.
            continue;
        }
        // Set between the check and Apply: the plan has passed and the differences are known, but
        // no write has started. Apply is still called and must report both modules, with their
        // rows ending as failed.
        if (last && c.cancelBeforeApply)
            cancel = true;
        // The same callback counted the reads, so the counter has to start again before Apply.
        done = 0;
        if (c.applies > 0) {
            run.Apply();
            EXPECT_EQ(done.load(), 2) << "one report per module applied";
        }
        run.Disconnect();
        if (!last)
            continue;
        std::vector<std::string> rows;
        // The argument tells Rows whether the plan was applied. The same kind of difference is
        // shown as "differs" in a dry run and as "changed" or "failed" otherwise.
        for (const CPlanRun::Row& row : run.Rows(c.applies > 0))
            rows.push_back(RowText(row));
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(mSim->CountWriteRequests() > writesBefore, c.lastRunWrites);
    }
    // Asks the simulator rather than CPlanRun, so it shows what the module really holds, for
    // refused and cancelled plans too.
    EXPECT_EQ(mSim->GetParam(kDesk, "name"), c.deskName);
}

// Renames both modules, so a first application changes two rows and a second one finds nothing
// left to write.
const QByteArray kNames = "serial,name\n61000001,Rack 1\n61000002,Rack 2\n";

// Rows follow the order of the plan, and attached modules without a plan line come after them:
// NotAttached expects 61000009, 61000002 and then 61000001. Case names become part of the test
// names, so they must be unique and consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Plans, PlanRunTest,
    ::testing::Values(
        Case{"DryRunTellsTheDifference",
             "serial,name\n61000001,Rack 1\n",
             0,
             false,
             eOutcome::ePassed,
             {"61000001|differs|name||", "61000002|not in plan|||"},
             false,
             "Desk"},
        // A media LAN planned for a module that has one LAN.
        Case{"RefusedRow", "serial,media_address\n61000001,10.9.0.5\n", 0, false, eOutcome::eMisfit, {}, false, "Desk"},
        // A second module reporting the Desk module's serial number: its row cannot tell them apart.
        Case{"DuplicateSerial",
             "serial,name\n61000001,Rack 1\n",
             0,
             false,
             eOutcome::eDuplicates,
             {},
             false,
             "Desk",
             "type=VARK,name=Copy,serial=61000001,port=61000001#2"},
        Case{"NotAttached",
             "serial,name\n61000009,Ghost\n61000002,Hall\n",
             0,
             false,
             eOutcome::ePassed,
             {"61000009|not attached|||", "61000002|unchanged|||", "61000001|not in plan|||"},
             false,
             "Desk"},
        Case{"Apply",
             kNames,
             1,
             false,
             eOutcome::ePassed,
             {"61000001|changed|name|name|", "61000002|changed|name|name|"},
             true,
             "Rack 1"},
        Case{"ApplyAgainChangesNothing",
             kNames,
             2,
             false,
             eOutcome::ePassed,
             {"61000001|unchanged|||", "61000002|unchanged|||"},
             false,
             "Rack 1"},
        // Stopped after the reads: nothing is written, and what was not written is no success.
        Case{"CancelledBeforeWriting",
             kNames,
             1,
             true,
             eOutcome::ePassed,
             {"61000001|failed|name||name", "61000002|failed|name||name"},
             false,
             "Desk"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace

// The test brings its own main because a QCoreApplication has to exist before the first test runs
// and until the last one ends.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
