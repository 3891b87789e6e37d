// The window's Update History box, opened from the File menu over a log prepared in a scratch
// XDG_STATE_HOME: the rows, the serial-number filter, the keys, the export and an unreadable log.
#include "main_window.h"
#include "modal_responder.h"
#include "update_history.h"
#include "update_history_dialog.h"
#include "update_history_table.h"
#include "window_driver.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <ctime>
#include <memory>

namespace {

// Writes through the program's own log writer. Only result 0 gets a new firmware version and the
// text for success. A failed ASSERT_TRUE ends this helper, not the test that called it.
void Append(const CUpdateHistory& history, const char* time, const char* serial, const char* image, int result)
{
    CUpdateHistory::Entry entry;
    // The "Z" at the end makes this a UTC time.
    entry.time = QDateTime::fromString(time, Qt::ISODate);
    entry.serial = serial;
    entry.type = "ZORLINK";
    entry.firmwareBefore = "2.0.1";
    entry.firmwareAfter = result == 0 ? "2.1.0" : "";
    entry.imageFile = image;
    entry.result = result;
    entry.resultText = result == 0 ? "The firmware was updated" : "Image verification failed";
    entry.durationMs = 61000;
    ASSERT_TRUE(history.Append(entry));
}

// Given the view's model, this returns the rows as the user sees them, sorted and filtered.
QStringList Serials(const QAbstractItemModel& model)
{
    QStringList serials;
    for (int row = 0; row < model.rowCount(); ++row)
        serials.append(model.index(row, CUpdateHistoryTable::eSerial).data().toString());
    return serials;
}

// The focus may move only after events have been handled, so it is polled for instead of checked
// once.
bool WaitFocus(QWidget* widget)
{
    return WindowDriver::WaitFor([widget] { return QApplication::focusWidget() == widget; }, 2000);
}

} // namespace

// Each test gets its own scratch log and its own main window. The environment has to be set before
// the first CUpdateHistory and the window are made, because the log's path and the local times
// depend on it.
class UpdateHistoryWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(state.isValid());
        // Local times are shown: a zone whose offset is not whole hours makes them plain.
        qputenv("TZ", "America/St_Johns");
        // Makes the C library take over the changed TZ.
        tzset();
        qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
        const CUpdateHistory history;
        // Stops before anything is written if the log is not in the scratch folder, which keeps
        // the tests out of the user's real history.
        ASSERT_TRUE(history.Path().startsWith(state.path()));
        // Appended oldest first, so the order the box shows cannot simply be that of the file.
        Append(history, "2026-03-01T12:00:00Z", "20000011", "zor-2.1.0.img", 0);
        Append(history, "2026-03-02T12:00:00Z", "20000012", "=cmd|' /C calc'!A0", 5);
        Append(history, "2026-03-03T12:00:00Z", "30000011", "zor-2.1.0.img", 0);
        QFile file(history.Path());
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("{\"serial\": damaged\n");
        // Closing writes out the buffered line before the window can read the log.
        file.close();

        window = std::make_unique<MainWindow>();
        ASSERT_TRUE(WindowDriver::WaitShown(*window)) << "the first discovery did not end";
        WindowDriver::WaitIdle(*window);
    }

    // Goes through the menu as a user would. It returns null when the action or the box is
    // missing, so callers must check. The box is found as a child of the window, which also finds
    // one that is already there.
    UpdateHistoryDialog* Open()
    {
        QAction* action = WindowDriver::MenuAction(*window, "Update &History...");
        // The ASSERT macros return without a value and cannot be used in a function that returns a
        // pointer, hence the check and the return by hand.
        EXPECT_NE(action, nullptr);
        if (!action)
            return nullptr;
        action->trigger();
        auto* dialog = window->findChild<UpdateHistoryDialog*>();
        if (dialog && !QTest::qWaitForWindowActive(dialog))
            ADD_FAILURE() << "the box did not become active";
        return dialog;
    }

    // Declared before the window, so it is destroyed after it and the folder outlives everything
    // that uses the log.
    QTemporaryDir state;
    std::unique_ptr<MainWindow> window;
};

TEST_F(UpdateHistoryWindow, FileMenuShowsTheLogFilteredBySerialAndExportsTheRowsShown)
{
    UpdateHistoryDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isModal());
    // The widgets are found by object name, so renaming one in the form breaks this lookup.
    auto* filter = dialog->findChild<QLineEdit*>("mSerialFilterEdit");
    auto* table = dialog->findChild<QTableView*>("mHistoryTable");
    auto* exportButton = dialog->findChild<QPushButton*>("mExportButton");
    auto* closeButton = dialog->findChild<QPushButton*>("mCloseButton");
    ASSERT_TRUE(filter && table && exportButton && closeButton);
    for (QWidget* widget :
         {static_cast<QWidget*>(filter), static_cast<QWidget*>(table), static_cast<QWidget*>(exportButton)})
        EXPECT_FALSE(widget->accessibleName().isEmpty()) << widget->objectName().toStdString();

    // Newest first; the damaged line is skipped and said so, with the file's name.
    const QString path = QDir::toNativeSeparators(CUpdateHistory().Path());
    EXPECT_EQ(Serials(*table->model()), QStringList({"30000011", "20000012", "20000011"}));
    EXPECT_TRUE(dialog->StatusText().contains(path)) << dialog->StatusText().toStdString();
    EXPECT_TRUE(dialog->StatusText().contains("Damaged lines")) << dialog->StatusText().toStdString();
    // The same text is given to the table, where a screen reader can announce it.
    EXPECT_EQ(table->accessibleDescription(), dialog->StatusText());

    // Typed into the filter as a user would: part of the serial number.
    EXPECT_TRUE(WaitFocus(filter));
    // Part of 20000011 and 20000012 but not of 30000011. The status then counts 2 of 3: the
    // damaged line is not in the total.
    QTest::keyClicks(filter, "2000001");
    EXPECT_EQ(Serials(*table->model()), QStringList({"20000012", "20000011"}));
    EXPECT_TRUE(dialog->StatusText().contains("2 of 3")) << dialog->StatusText().toStdString();

    // Enter in the filter goes to the table and neither exports nor closes; Tab runs on in order.
    {
        ModalResponder unexpected({}); // escapes (and records) any box that opens
        QTest::keyClick(filter, Qt::Key_Return);
        EXPECT_TRUE(WaitFocus(table));
        QTest::keyClick(table, Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(unexpected.titles.isEmpty()) << unexpected.titles.join(", ").toStdString();
    }
    QTest::keyClick(table, Qt::Key_Tab);
    EXPECT_TRUE(WaitFocus(exportButton));
    QTest::keyClick(exportButton, Qt::Key_Tab);
    EXPECT_TRUE(WaitFocus(closeButton));
    // Back to the export button, which must have the focus for the Return key below.
    QTest::keyClick(closeButton, Qt::Key_Backtab);
    EXPECT_TRUE(WaitFocus(exportButton));

    // The export writes the rows shown, the file name that looks like a formula guarded.
    QTemporaryDir out;
    const QString csvPath = out.filePath("history.csv");
    // Set up before the key press, because a modal box may hold up the test until it is answered.
    ModalResponder responder({"file:" + csvPath});
    QTest::keyClick(exportButton, Qt::Key_Return);
    EXPECT_TRUE(responder.WaitDone());
    QFile csv(csvPath);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // Leaves out the empty piece after the last line break, so the three lines are the header and
    // the two filtered rows.
    const QStringList lines = QString::fromUtf8(csv.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << lines.join('|').toStdString();
    // Only the end is compared, so a byte order mark before the first title does not matter.
    EXPECT_TRUE(lines[0].endsWith("Time,Serial Number,Module Type,Firmware Before,Firmware After,Image File,Result,"
                                  "Duration (s)"));
    // The apostrophe guards the formula, and with no comma, quote or line break the cell needs no
    // quoting. 12:00 UTC is 08:30 local time, and 61000 ms are 61.0 s.
    EXPECT_EQ(lines[1], "2026-03-02T08:30:00-03:30,20000012,ZORLINK,2.0.1,,'=cmd|' /C calc'!A0,"
                        "Image verification failed,61.0");
    EXPECT_TRUE(lines[2].startsWith("2026-03-01T08:30:00-03:30,20000011,")) << lines[2].toStdString();

    // Escape closes the box.
    const QPointer<UpdateHistoryDialog> open(dialog);
    QTest::keyClick(table, Qt::Key_Escape);
    // Closing may hide the box or delete it. The QPointer becomes null in the second case, so
    // either one passes without touching a deleted object.
    EXPECT_TRUE(WindowDriver::WaitFor([&] { return !open || !open->isVisible(); }, 2000));
}

TEST_F(UpdateHistoryWindow, UnreadableLogIsNamedAndShowsNoRows)
{
    // The main window already exists at this point, so the folder put in the log's place is
    // noticed only if the log is read when the box opens.
    const QString path = CUpdateHistory().Path();
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));
    UpdateHistoryDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    auto* table = dialog->findChild<QTableView*>("mHistoryTable");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->model()->rowCount(), 0);
    EXPECT_TRUE(dialog->StatusText().contains("could not be read")) << dialog->StatusText().toStdString();
    EXPECT_TRUE(dialog->StatusText().contains(QDir::toNativeSeparators(path))) << dialog->StatusText().toStdString();

    // Opened again once the log is back: the same box, read again.
    ASSERT_TRUE(QDir().rmdir(path));
    // Creates the log anew. The three entries of SetUp() went with the old file, so this is the
    // only row expected.
    Append(CUpdateHistory(), "2026-03-04T12:00:00Z", "40000001", "zor-2.1.0.img", 0);
    // The same pointer also means that the table found earlier is still valid.
    EXPECT_EQ(Open(), dialog);
    EXPECT_EQ(Serials(*table->model()), QStringList({"40000001"}));
    // The error of the first reading must not outlast a successful one.
    EXPECT_FALSE(dialog->StatusText().contains("could not be read"));
}
