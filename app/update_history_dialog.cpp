/*
 * Shows the recorded updates through a chain of log file, table model, filter model and view.
 * Reload() fills the table and notes what could not be read; ShowCount() then joins that note with
 * the row counts in the status line, and runs again whenever the filter text changes. The export
 * takes its rows from the filter model, not from the table. The constructor reads nothing, so
 * whoever builds the box without ShowFor() has to call Reload() as well.
 */
#include "update_history_dialog.h"

#include "update_history.h"
#include "update_history_filter.h"
#include "update_history_table.h"

#include "ui_update_history_dialog_ui.h"

#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The type is checked before the cast, since only key events are QKeyEvent objects. Key_Return is
// the main key and Key_Enter the one on the keypad.
bool IsEnter(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

UpdateHistoryDialog::UpdateHistoryDialog(QWidget* parent, const QString& historyPath)
    : QDialog(parent), ui(std::make_unique<Ui::UpdateHistoryDialogUi>()), mPath(historyPath),
      mTable(new CUpdateHistoryTable(this)), mFilter(new CUpdateHistoryFilter(this))
{
    ui->setupUi(this);
    mTable->SetColumnTitles({tr("Time"), tr("Serial Number"), tr("Module Type"), tr("Firmware Before"),
                             tr("Firmware After"), tr("Image File"), tr("Result"), tr("Duration (s)")});
    mFilter->setSourceModel(mTable);
    ui->mHistoryTable->setModel(mFilter);
    ui->mHistoryTable->sortByColumn(CUpdateHistoryTable::eTime, Qt::DescendingOrder);
    ui->mHistoryTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    ui->mHistoryTable->horizontalHeader()->setStretchLastSection(true);
    ui->mHistoryTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);

    // Enter never closes the box nor exports from the filter or the table; only a button that has
    // the focus takes it.
    ui->mSerialFilterEdit->installEventFilter(this);
    ui->mHistoryTable->installEventFilter(this);

    connect(ui->mSerialFilterEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        mFilter->SetSerialFilter(text);
        ShowCount();
    });
    connect(ui->mExportButton, &QPushButton::clicked, this, &UpdateHistoryDialog::ChooseExportFile);
    connect(ui->mCloseButton, &QPushButton::clicked, this, &QDialog::close);
}

// Defined here, where the generated Ui class is complete: unique_ptr needs the full type to delete
// it.
UpdateHistoryDialog::~UpdateHistoryDialog() = default;

UpdateHistoryDialog* UpdateHistoryDialog::ShowFor(QWidget* parent)
{
    // A box that is still open is used again, so its filter text stays as the user left it. The
    // parent must not be null.
    auto* dialog = parent->findChild<UpdateHistoryDialog*>(QString(), Qt::FindDirectChildrenOnly);
    if (!dialog) {
        dialog = new UpdateHistoryDialog(parent, CUpdateHistory::DefaultPath());
        // Closing deletes the box, so a caller must not keep the returned pointer beyond that.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
    }
    dialog->Reload();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    dialog->ui->mSerialFilterEdit->setFocus();
    return dialog;
}

void UpdateHistoryDialog::Reload()
{
    const CUpdateHistory::ReadResult read = CUpdateHistory(mPath).ReadChecked();
    mTable->SetEntries(read.entries);
    // Cleared first, so that a problem of the previous read does not survive a good one. A read
    // error takes precedence over skipped lines; only one of the two is reported.
    mReadProblem.clear();
    if (!read.error.isEmpty())
        mReadProblem =
            tr("The update history %1 could not be read: %2").arg(QDir::toNativeSeparators(mPath), read.error);
    else if (read.skippedLines > 0)
        mReadProblem = tr("Damaged lines of the update history %1 skipped: %2.")
                           .arg(QDir::toNativeSeparators(mPath))
                           .arg(read.skippedLines);
    // Widths are fitted to the new entries on each read; between reads the Interactive header
    // leaves them to the user.
    ui->mHistoryTable->resizeColumnsToContents();
    ShowCount();
}

void UpdateHistoryDialog::ShowCount()
{
    const QString file = QDir::toNativeSeparators(mPath);
    QString text;
    // "Nothing recorded" is said only after a read without problems, because an empty table may
    // also come from a file that could not be read. With 12 entries and 3 matching the filter, the
    // other text gives 3 of 12.
    if (mTable->rowCount() == 0 && mReadProblem.isEmpty())
        text = tr("No firmware updates are recorded in %1.").arg(file);
    else
        text = tr("Updates shown: %1 of %2 (%3).").arg(mFilter->rowCount()).arg(mTable->rowCount()).arg(file);
    if (!mReadProblem.isEmpty())
        text = mReadProblem + u'\n' + text;
    SetStatus(text, !mReadProblem.isEmpty());
}

void UpdateHistoryDialog::SetStatus(const QString& text, bool problem)
{
    ui->mStatusLabel->setText(text);
    ui->mStatusLabel->setStyleSheet(problem ? QStringLiteral("color: #b00000;") : QString());
    // Read with the table by screen readers.
    ui->mHistoryTable->setAccessibleDescription(text);
}

QString UpdateHistoryDialog::StatusText() const
{
    return ui->mStatusLabel->text();
}

void UpdateHistoryDialog::ChooseExportFile()
{
    QFileDialog chooser(this, tr("Export Update History"), QDir::homePath(), tr("CSV files (*.csv)"));
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setDefaultSuffix(QStringLiteral("csv"));
    chooser.selectFile(QStringLiteral("update-history.csv"));
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return;
    ExportCsv(chooser.selectedFiles().constFirst());
}

bool UpdateHistoryDialog::ExportCsv(const QString& path)
{
    QString error;
    const QString file = QDir::toNativeSeparators(path);
    // On failure the status line keeps its earlier text, as the message box already names the file
    // and the error.
    if (!CUpdateHistoryTable::SaveCsv(path, *mFilter, error)) {
        QMessageBox::warning(this, tr("Export Update History"), tr("Could not write %1: %2").arg(file, error));
        return false;
    }
    // This replaces the count and a read problem only for now: mReadProblem is kept, so the next
    // ShowCount() brings both back.
    SetStatus(tr("Updates exported to %1: %2.").arg(file).arg(mFilter->rowCount()), false);
    return true;
}

bool UpdateHistoryDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (!IsEnter(event))
        return QDialog::eventFilter(watched, event);
    if (watched == ui->mSerialFilterEdit)
        ui->mHistoryTable->setFocus(Qt::TabFocusReason);
    // Returning true ends the key press here, before the dialog can pass Enter on to a default
    // button. For the table nothing else happens.
    return true;
}
