#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class CUpdateHistoryFilter;
class CUpdateHistoryTable;

namespace Ui {
class UpdateHistoryDialogUi;
} // namespace Ui

// Window → File → Update History: the firmware updates this computer logged (the window's and
// qlixctl's), newest first, as a sortable table filtered by serial number, exportable as CSV.
// Not modal; the log is read again each time the box is opened.
//
// Keys: Tab runs filter, table, Export, Close; Enter in the filter goes to the table, Enter in the
// table does nothing, Enter on a button presses it, Escape closes the box.
class UpdateHistoryDialog : public QDialog
{
    Q_OBJECT
public:
    UpdateHistoryDialog(QWidget* parent, const QString& historyPath);
    ~UpdateHistoryDialog() override;

    // The parent's box, opened or brought to the front with the log read again.
    static UpdateHistoryDialog* ShowFor(QWidget* parent);

    // Reads the log again; the status line tells what was read and what was not.
    void Reload();
    // Writes the rows shown to path; false (with a box naming the file) when it cannot be written.
    bool ExportCsv(const QString& path);
    // Asks for a file and exports to it.
    void ChooseExportFile();

    QString StatusText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowCount();
    void SetStatus(const QString& text, bool problem);

    std::unique_ptr<Ui::UpdateHistoryDialogUi> ui;
    QString mPath;
    CUpdateHistoryTable* mTable = nullptr;
    CUpdateHistoryFilter* mFilter = nullptr;
    QString mReadProblem; // what the last read could not read, named with the file
};
