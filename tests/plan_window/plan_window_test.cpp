// The window's plans against two simulated modules: a plan refused by the checks sends nothing,
// a valid plan's dry run shows the differences and its application writes them, the export writes
// a plan of every module, and no plan runs while the window's module is held by an update.
#include "modal_responder.h"
#include "plan_dialog.h"
#include "plan_file.h"
#include "sim_window_suite.h"
#include "window_driver.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <string>

namespace {

const std::string kDesk = "61000001"; // one LAN
const std::string kHall = "61000002"; // two LANs

// The table's cells of the row of this serial number, by column title.
std::map<std::string, std::string> RowOf(PlanDialog& dialog, const std::string& serial)
{
    std::map<std::string, std::string> cells;
    auto* table = dialog.findChild<QTableWidget*>("mModuleTable");
    if (!table)
        return cells;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, 0) == nullptr || table->item(row, 0)->text() != QString::fromStdString(serial))
            continue;
        for (int column = 0; column < table->columnCount(); ++column)
            cells[table->horizontalHeaderItem(column)->text().toStdString()] =
                table->item(row, column) ? table->item(row, column)->text().toStdString() : std::string();
    }
    return cells;
}

} // namespace

class PlanWindow : public SimWindowSuite
{
protected:
    static void SetUpTestSuite()
    {
        StartSuite({"type=ZORLINK,name=Desk,serial=" + kDesk, "type=VARK,name=Hall,serial=" + kHall});
    }
    static void TearDownTestSuite() { StopSuite(); }

    void SetUp() override
    {
        SimWindowSuite::SetUp();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(WindowDriver::WaitIdle(*window));
        ASSERT_TRUE(window->CmdEngine()->IsConnected());
    }

    void TearDown() override
    {
        if (auto* dialog = window ? window->findChild<PlanDialog*>() : nullptr) {
            WindowDriver::WaitFor([dialog] { return !dialog->IsRunning(); }, 30000);
            delete dialog;
        }
    }

    QString WritePlan(const char* text)
    {
        const QString path = dir.filePath("plan.csv");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return path;
    }

    // Chooses path in the file dialog of the File menu's action; the box with its run started.
    PlanDialog* Start(const char* action, const QString& path)
    {
        QAction* menuAction = WindowDriver::MenuAction(*window, action);
        EXPECT_NE(menuAction, nullptr) << action;
        if (!menuAction)
            return nullptr;
        ModalResponder responder({"file:" + path});
        menuAction->trigger();
        EXPECT_TRUE(responder.WaitDone());
        auto* dialog = window->findChild<PlanDialog*>();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }

    // As Start, then waits for the run's end and the window's module connected again.
    PlanDialog* Run(const char* action, const QString& path)
    {
        PlanDialog* dialog = Start(action, path);
        if (dialog) {
            EXPECT_TRUE(WaitRunEnded(*dialog));
        }
        return dialog;
    }

    static bool WaitRunEnded(PlanDialog& dialog)
    {
        return WindowDriver::WaitFor([&dialog] { return !dialog.IsRunning(); }, 30000) &&
               WindowDriver::WaitIdle(*window) && !window->IsPlanRunning() &&
               WindowDriver::WaitFor([] { return window->CmdEngine()->IsConnected(); }, 10000);
    }

    QTemporaryDir dir;
};

TEST_F(PlanWindow, RefusedPlanShowsWhyAndSendsNothing)
{
    // The name differs on the hall module; a one-LAN module has no media address to plan.
    const size_t writes = sim->CountWriteRequests();
    PlanDialog* dialog = Run("Apply &Plan...", WritePlan("serial,name,media_address\n61000001,,10.9.0.5\n"
                                                         "61000002,Rack 2,\n"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->RefusalText().contains("does not fit")) << dialog->RefusalText().toStdString();
    EXPECT_TRUE(dialog->RefusalText().contains("61000001")) << dialog->RefusalText().toStdString();
    EXPECT_TRUE(dialog->StatusText().contains("Nothing was sent")) << dialog->StatusText().toStdString();
    EXPECT_FALSE(dialog->MayApply());
    EXPECT_FALSE(dialog->findChild<QPushButton*>("mApplyButton")->isEnabled());
    EXPECT_EQ(sim->CountWriteRequests(), writes);
    EXPECT_EQ(sim->GetParam(kHall, "name"), "Hall");

    // A file that is no plan at all is refused before any module is opened.
    dialog->StartDryRun(WritePlan("serial,colour\n61000002,red\n"));
    EXPECT_FALSE(dialog->IsRunning());
    EXPECT_FALSE(window->IsPlanRunning());
    EXPECT_TRUE(dialog->RefusalText().contains("not a valid plan")) << dialog->RefusalText().toStdString();
    EXPECT_FALSE(dialog->MayApply());
}

TEST_F(PlanWindow, DryRunShowsTheDifferencesAndApplyWritesThem)
{
    const size_t writes = sim->CountWriteRequests();
    PlanDialog* dialog = Run("Apply &Plan...", WritePlan("serial,name\n61000001,Desk\n61000002,Rack 2\n"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->RefusalText().isEmpty()) << dialog->RefusalText().toStdString();
    // The window's own module is read by the run, not left out as held by another program.
    std::map<std::string, std::string> desk = RowOf(*dialog, kDesk);
    std::map<std::string, std::string> hall = RowOf(*dialog, kHall);
    EXPECT_EQ(desk["Status"], "as planned");
    EXPECT_EQ(hall["Status"], "differs");
    EXPECT_EQ(hall["Differences"], "name: \"Hall\" → \"Rack 2\"");
    EXPECT_EQ(hall["Module Type"], "VARK");
    EXPECT_EQ(sim->CountWriteRequests(), writes);
    ASSERT_TRUE(dialog->MayApply()) << dialog->StatusText().toStdString();

    // By keyboard: Tab runs from the table over the enabled buttons; Enter on Apply Plan applies.
    auto* table = dialog->findChild<QTableWidget*>("mModuleTable");
    QPushButton* apply = dialog->findChild<QPushButton*>("mApplyButton");
    auto* close = dialog->findChild<QPushButton*>("mCloseButton");
    ASSERT_TRUE(table && apply && close && apply->isEnabled());
    for (QWidget* widget : {static_cast<QWidget*>(table), static_cast<QWidget*>(apply), static_cast<QWidget*>(close)})
        EXPECT_FALSE(widget->accessibleName().isEmpty()) << widget->objectName().toStdString();
    EXPECT_EQ(table->accessibleDescription(), dialog->StatusText());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    table->setFocus(Qt::TabFocusReason);
    QTest::keyClick(table, Qt::Key_Return);
    EXPECT_FALSE(dialog->IsRunning());
    QTest::keyClick(table, Qt::Key_Tab);
    EXPECT_TRUE(WindowDriver::WaitFor([apply] { return QApplication::focusWidget() == apply; }, 2000));
    QTest::keyClick(apply, Qt::Key_Tab); // Cancel is disabled while no run goes
    EXPECT_TRUE(WindowDriver::WaitFor([close] { return QApplication::focusWidget() == close; }, 2000));
    QTest::keyClick(close, Qt::Key_Backtab);
    EXPECT_TRUE(WindowDriver::WaitFor([apply] { return QApplication::focusWidget() == apply; }, 2000));
    QTest::keyClick(apply, Qt::Key_Return);
    EXPECT_TRUE(dialog->IsRunning()) << dialog->StatusText().toStdString();
    EXPECT_TRUE(dialog->findChild<QPushButton*>("mCancelButton")->isEnabled());
    EXPECT_FALSE(close->isEnabled());
    ASSERT_TRUE(WaitRunEnded(*dialog));
    hall = RowOf(*dialog, kHall);
    EXPECT_EQ(hall["Status"], "changed");
    EXPECT_NE(hall["Result"].find("changed: name"), std::string::npos) << hall["Result"];
    EXPECT_EQ(RowOf(*dialog, kDesk)["Status"], "as planned");
    EXPECT_EQ(sim->GetParam(kHall, "name"), "Rack 2");
    EXPECT_EQ(sim->GetParam(kDesk, "name"), "Desk");
    EXPECT_TRUE(dialog->StatusText().contains("1 module(s) changed")) << dialog->StatusText().toStdString();
    EXPECT_FALSE(dialog->MayApply());
    sim->SetParam(kHall, "name", "Hall");
}

TEST_F(PlanWindow, ApplyStopsWhenTheModulesChangedSinceTheDryRun)
{
    PlanDialog* dialog = Run("Apply &Plan...", WritePlan("serial,name\n61000002,Rack 2\n"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->MayApply());
    sim->SetParam(kHall, "name", "Lobby");
    const size_t writes = sim->CountWriteRequests();
    dialog->StartApply();
    ASSERT_TRUE(WaitRunEnded(*dialog));
    EXPECT_EQ(sim->CountWriteRequests(), writes);
    EXPECT_EQ(RowOf(*dialog, kHall)["Differences"], "name: \"Lobby\" → \"Rack 2\"");
    EXPECT_TRUE(dialog->StatusText().contains("changed since the dry run")) << dialog->StatusText().toStdString();
    EXPECT_TRUE(dialog->MayApply());
    sim->SetParam(kHall, "name", "Hall");
}

TEST_F(PlanWindow, EscapeCancelsTheRunAndLeavesNothingToApply)
{
    // Slow answers keep the run going while the user cancels it.
    ASSERT_TRUE(sim->SetFaults(kHall, "delay=150"));
    const size_t writes = sim->CountWriteRequests();
    PlanDialog* dialog = Start("Apply &Plan...", WritePlan("serial,name\n61000002,Rack 2\n"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->IsRunning());
    EXPECT_TRUE(window->IsPlanRunning());
    EXPECT_FALSE(dialog->findChild<QPushButton*>("mCloseButton")->isEnabled());
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(WaitRunEnded(*dialog));
    sim->SetFaults(kHall, "delay=0");
    EXPECT_TRUE(dialog->StatusText().contains("Cancelled")) << dialog->StatusText().toStdString();
    EXPECT_FALSE(dialog->MayApply());
    EXPECT_EQ(sim->CountWriteRequests(), writes);
}

TEST_F(PlanWindow, ExportWritesEveryModuleAndNoRunStartsDuringAnUpdate)
{
    const QString path = dir.filePath("export.json");
    PlanDialog* dialog = Run("E&xport Plan...", path);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->StatusText().contains(path)) << dialog->StatusText().toStdString();
    EXPECT_TRUE(dialog->StatusText().contains("2 module(s) written")) << dialog->StatusText().toStdString();
    CPlanFile plan;
    ASSERT_TRUE(plan.Load(path)) << plan.Errors().join("; ").toStdString();
    QStringList serials;
    for (const CPlanFile::Module& module : plan.Modules())
        serials.append(module.serial);
    serials.sort();
    EXPECT_EQ(serials, QStringList({"61000001", "61000002"}));

    // While an update holds the window's module, no run starts and the reason is named.
    QFile::remove(path);
    window->HoldAsUpdating(true);
    dialog->StartExport(path);
    window->HoldAsUpdating(false);
    EXPECT_FALSE(dialog->IsRunning());
    EXPECT_TRUE(dialog->StatusText().contains("firmware update is running")) << dialog->StatusText().toStdString();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(window->CmdEngine()->IsConnected());
}
