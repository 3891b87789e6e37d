/*
 * Runs a plan file against the attached modules, or exports their settings to one, on a worker
 * thread and shows the result in a table. Dry run, apply and export go through Launch, which
 * allows one run at a time; the work fills an Outcome, mOutcomes carries it over, and Finished
 * shows it on the GUI thread. Applying needs a dry run first: the differences it showed are kept
 * in mConfirmed, and the apply run reads the modules again and writes only if they still match.
 * The release hook is asked before a run, and Finished calls the resume hook.
 */
#include "plan_dialog.h"

#include "ui_plan_dialog_ui.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// The order is that of the header labels and of the cell lists given to AddTableRow; a new column
// changes all three and the column count.
enum eColumn { eSerialColumn, ePortColumn, eTypeColumn, eStatusColumn, eDifferencesColumn, eResultColumn };

const QString kProblemStyle = QStringLiteral("color: #b00000;");

} // namespace

PlanDialog::PlanDialog(QWidget* parent, CPlanRun::SerialFactory serial, Hooks hooks)
    : QDialog(parent), ui(std::make_unique<Ui::PlanDialogUi>()), mSerial(std::move(serial)), mHooks(std::move(hooks))
{
    ui->setupUi(this);
    QTableWidget* table = ui->mModuleTable;
    table->setColumnCount(6);
    table->setHorizontalHeaderLabels(
        {tr("Serial Number"), tr("Port"), tr("Module Type"), tr("Status"), tr("Differences"), tr("Result")});
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table->horizontalHeader()->setStretchLastSection(true);
    ui->mRefusalLabel->setStyleSheet(kProblemStyle);
    ui->mRefusalLabel->hide();
    // Enter in the table neither applies nor closes; only a button that has the focus takes it.
    table->installEventFilter(this);
    connect(ui->mApplyButton, &QPushButton::clicked, this, &PlanDialog::StartApply);
    connect(ui->mCancelButton, &QPushButton::clicked, this, &PlanDialog::Cancel);
    connect(ui->mCloseButton, &QPushButton::clicked, this, &QDialog::close);
    // Emitted on the run's thread; with this as the context Qt queues the call to the GUI thread.
    // It may arrive after the run has ended or been cancelled, and must not then overwrite the
    // later text. The count is read on arrival: if two modules end before the first call is
    // handled, both calls show 2.
    connect(this, &PlanDialog::ModuleEnded, this, [this] {
        if (IsRunning() && !mCancel.load())
            SetStatus(tr("Working: %1 module(s) done so far...").arg(mModulesEnded.load()), false);
    });
}

PlanDialog::~PlanDialog()
{
    if (mThread == nullptr)
        return;
    // The run stops between modules and settings; each of its waits has its bound.
    mCancel = true;
    // Finished is not to run for a dialog being destroyed, so the outcome is dropped. The wait has
    // to come before the members go, as the work uses mSerial, mCancel and mOutcomes through this.
    disconnect(mThread, nullptr, this, nullptr);
    mThread->wait();
    delete mThread;
}

// One dialog for a parent: an open one is brought to the front and keeps its own factory and
// hooks, and those passed in are dropped. A new one deletes itself on closing, so the returned
// pointer is not to be kept beyond that.
PlanDialog* PlanDialog::Find(QWidget* parent, CPlanRun::SerialFactory serial, Hooks hooks)
{
    auto* dialog = parent->findChild<PlanDialog*>(QString(), Qt::FindDirectChildrenOnly);
    if (!dialog) {
        dialog = new PlanDialog(parent, std::move(serial), std::move(hooks));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

QString PlanDialog::ChooseFile(QWidget* parent, bool save)
{
    QFileDialog chooser(parent, save ? tr("Export Plan") : tr("Apply Plan"), QDir::homePath(),
                        tr("Plan files (*.csv *.json);;All files (*)"));
    if (save) {
        chooser.setAcceptMode(QFileDialog::AcceptSave);
        chooser.setDefaultSuffix(QStringLiteral("csv"));
        chooser.selectFile(QStringLiteral("plan.csv"));
    } else {
        chooser.setFileMode(QFileDialog::ExistingFile);
    }
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return {};
    return chooser.selectedFiles().constFirst();
}

PlanDialog* PlanDialog::ChooseAndApply(QWidget* parent, CPlanRun::SerialFactory serial, Hooks hooks)
{
    return ChooseAndStart(parent, std::move(serial), std::move(hooks), false);
}

PlanDialog* PlanDialog::ChooseAndExport(QWidget* parent, CPlanRun::SerialFactory serial, Hooks hooks)
{
    return ChooseAndStart(parent, std::move(serial), std::move(hooks), true);
}

// Returns null when no file was chosen, and then no dialog is opened. The factory and hooks are
// moved from once, because the first Find call returns at once.
PlanDialog* PlanDialog::ChooseAndStart(QWidget* parent, CPlanRun::SerialFactory serial, Hooks hooks, bool exporting)
{
    // A run going on is shown, not asked for a second file.
    auto* running = parent->findChild<PlanDialog*>(QString(), Qt::FindDirectChildrenOnly);
    if (running && running->IsRunning())
        return Find(parent, std::move(serial), std::move(hooks));
    const QString path = ChooseFile(parent, exporting);
    if (path.isEmpty())
        return nullptr;
    PlanDialog* dialog = Find(parent, std::move(serial), std::move(hooks));
    if (exporting)
        dialog->StartExport(path);
    else
        dialog->StartDryRun(path);
    return dialog;
}

// ---------------------------------------------------------------------------------------------
// Starting a run

void PlanDialog::StartDryRun(const QString& path)
{
    if (IsRunning())
        return;
    setWindowTitle(tr("Apply Plan"));
    mPath = path;
    // The old consent goes before anything can fail, so a plan that does not load or a refused
    // launch leaves Apply disabled.
    mDryRunPassed = false;
    mConfirmed.clear();
    ui->mFileLabel->setText(tr("Plan file: %1").arg(QDir::toNativeSeparators(path)));
    ui->mModuleTable->setRowCount(0);
    ShowRefusal({});
    if (!mPlan.Load(path)) {
        ShowRefusal(tr("%1 is not a valid plan; nothing was sent.").arg(QDir::toNativeSeparators(path)) + u'\n' +
                    mPlan.Errors().join(u'\n'));
        SetStatus(tr("Nothing was sent."), true);
        UpdateButtons();
        return;
    }
    // The work gets its own copy of the plan, so the run's thread does not depend on mPlan. The
    // status is set just when Launch succeeds; otherwise Launch has already shown the reason.
    if (Launch(eRun::eDryRun, [this, plan = mPlan](Outcome& outcome) { PlanWork(outcome, plan, {}, false); }))
        SetStatus(tr("Dry run: reading the attached modules..."), false);
}

// Uses up the dry run: one confirmation is good for one attempt, and after a refused launch a new
// dry run is needed too.
void PlanDialog::StartApply()
{
    if (!MayApply())
        return;
    mDryRunPassed = false;
    if (Launch(eRun::eApply, [this, plan = mPlan, confirmed = mConfirmed](Outcome& outcome) {
            PlanWork(outcome, plan, confirmed, true);
        }))
        SetStatus(tr("Applying the plan..."), false);
}

void PlanDialog::StartExport(const QString& path)
{
    if (IsRunning())
        return;
    setWindowTitle(tr("Export Plan"));
    mPath = path;
    mDryRunPassed = false;
    ui->mFileLabel->setText(tr("Plan file: %1").arg(QDir::toNativeSeparators(path)));
    ui->mModuleTable->setRowCount(0);
    ShowRefusal({});
    if (Launch(eRun::eExport, [this, path](Outcome& outcome) { ExportWork(outcome, path); }))
        SetStatus(tr("Export: reading the attached modules..."), false);
}

void PlanDialog::Cancel()
{
    if (!IsRunning())
        return;
    mCancel = true;
    SetStatus(tr("Cancelling: the run stops before the next module or setting..."), false);
}

bool PlanDialog::MayApply() const
{
    return !IsRunning() && mDryRunPassed;
}

bool PlanDialog::Launch(eRun run, std::function<void(Outcome&)> work)
{
    if (IsRunning())
        return false;
    // An empty text means go ahead, as does a hook that is not set; any other text is the reason
    // shown, and no thread is started.
    const QString refused = mHooks.release ? mHooks.release() : QString();
    if (!refused.isEmpty()) {
        SetStatus(refused + u'\n' + tr("Nothing was sent."), true);
        UpdateButtons();
        return false;
    }
    // Reset before the thread starts: a flag left from a cancelled run would stop the new one, and
    // a later reset could undo its counting.
    mCancel = false;
    mModulesEnded = 0;
    // Runs off the GUI thread, so the work may not touch widgets and hands over its results in the
    // Outcome. Put comes before the thread's end, so the outcome is there when Finished takes it.
    mThread = QThread::create([this, run, work = std::move(work)] {
        Outcome outcome;
        outcome.run = run;
        work(outcome);
        mOutcomes.Put(std::move(outcome));
    });
    // Connected before start(), so even a very short run is noticed; queued, so that Finished runs
    // on the dialog's thread.
    connect(mThread, &QThread::finished, this, &PlanDialog::Finished, Qt::QueuedConnection);
    mThread->start();
    UpdateButtons();
    return true;
}

void PlanDialog::Finished()
{
    // finished() is the thread's last act: the wait ends at once.
    mThread->wait();
    delete mThread;
    mThread = nullptr;
    if (mHooks.resume)
        mHooks.resume();
    if (const std::optional<Outcome> outcome = mOutcomes.Take())
        ShowOutcome(*outcome);
    UpdateButtons();
}

// ---------------------------------------------------------------------------------------------
// The runs (on the run's thread)

void PlanDialog::Prepare(CPlanRun& run)
{
    run.SetCancel(&mCancel);
    run.SetModuleDone([this](const CPlanModule&) {
        // Counted before the signal, so the slot that reads the count finds this module in it.
        ++mModulesEnded;
        emit ModuleEnded();
    });
    run.Scan(false);
    run.ReadAll();
}

// Leaves by one of three ways: a failed check, a cancel or a dry run reports the rows with nothing
// applied; modules that differ from the confirmed state do too, with changedSinceDryRun set;
// otherwise the plan is applied. Each way calls Disconnect before it returns.
void PlanDialog::PlanWork(Outcome& outcome, const CPlanFile& plan, const DifferenceTexts& confirmed, bool apply)
{
    CPlanRun run(mSerial);
    Prepare(run);
    outcome.busy = run.Busy();
    outcome.check = run.Check(plan);
    if (!outcome.check.Passed() || run.Cancelled() || !apply) {
        run.Disconnect();
        outcome.rows = run.Rows(false);
        outcome.cancelled = run.Cancelled();
        return;
    }
    // What the user confirmed: any module that differs otherwise now is shown again instead.
    const QList<CPlanRun::Row> now = run.Rows(false);
    // Takes in status, port and differences of each row. If the user confirmed a name going from A
    // to B and the module is now called C, the texts differ and Apply is not called. The same goes
    // for a module now at another port, or a row that has come or gone.
    if (Differences(now) != confirmed) {
        run.Disconnect();
        outcome.changedSinceDryRun = true;
        outcome.rows = now;
        return;
    }
    run.Apply();
    run.Disconnect();
    outcome.rows = run.Rows(true);
    outcome.cancelled = run.Cancelled();
}

void PlanDialog::ExportWork(Outcome& outcome, const QString& path)
{
    CPlanRun run(mSerial);
    Prepare(run);
    outcome.busy = run.Busy();
    const CPlanRun::Collected collected = run.Collect();
    for (const auto& module : run.Attached()) {
        // A module that could not be read is listed by what the scan found. ShowExportOutcome
        // tells the two kinds apart by the error text, so it stays empty for a module that was
        // read.
        const bool read = module->IsRead();
        outcome.exported.append({read ? module->State().serial : module->Found().serial, module->Found().path,
                                 read ? module->TypeName() : QString(), read ? QString() : module->Error()});
    }
    outcome.cancelled = run.Cancelled();
    // Nothing is written after a cancel, so an existing file at path is not replaced by a partial
    // plan. With no rows Save is skipped and saveError gets no text.
    if (outcome.cancelled || collected.rows.isEmpty())
        return;
    outcome.saved = CPlanFile::Save(path, collected.rows, outcome.saveError);
}

// ---------------------------------------------------------------------------------------------
// Showing the outcome

void PlanDialog::ShowOutcome(const Outcome& outcome)
{
    if (outcome.run == eRun::eExport)
        ShowExportOutcome(outcome);
    else
        ShowPlanOutcome(outcome);
}

void PlanDialog::ShowPlanOutcome(const Outcome& outcome)
{
    const bool applied = outcome.run == eRun::eApply && !outcome.changedSinceDryRun && outcome.check.Passed();
    ShowRows(outcome.rows, applied);
    const QString file = QDir::toNativeSeparators(mPath);
    QStringList notes;
    for (const QString& warning : outcome.check.warnings)
        notes.append(tr("Warning: %1").arg(warning));
    if (!outcome.check.Passed()) {
        ShowRefusal(tr("The plan %1 does not fit the attached modules; nothing was sent.").arg(file) + u'\n' +
                    outcome.check.errors.join(u'\n'));
        SetStatus((notes << tr("Nothing was sent.")).join(u'\n'), true);
        return;
    }
    ShowRefusal({});
    const auto count = [&](CPlanRun::Row::eStatus status) {
        return std::count_if(outcome.rows.cbegin(), outcome.rows.cend(),
                             [status](const CPlanRun::Row& row) { return row.status == status; });
    };
    using eStatus = CPlanRun::Row::eStatus;
    if (outcome.cancelled) {
        notes.prepend(applied ? tr("Cancelled: the results below show what was written before.")
                              : tr("Cancelled: nothing was sent."));
    } else if (outcome.changedSinceDryRun) {
        notes.prepend(tr("The modules have changed since the dry run; nothing was sent. Check the differences "
                         "below and apply again."));
    } else if (applied) {
        notes.prepend(tr("Plan applied: %1 module(s) changed, %2 failed, %3 in use by another program, %4 not "
                         "attached.")
                          .arg(count(eStatus::eChanged))
                          .arg(count(eStatus::eFailed))
                          .arg(count(eStatus::eBusy))
                          .arg(count(eStatus::eNotAttached)));
    } else {
        notes.prepend(tr("Dry run: %1 module(s) would change. Nothing was sent.").arg(count(eStatus::eDiffers)));
    }
    if (!applied && !outcome.cancelled) {
        // The rows now shown become what the next Apply confirms, also after changedSinceDryRun,
        // so no extra dry run is needed then. With no row that differs Apply stays disabled.
        mConfirmed = Differences(outcome.rows);
        mDryRunPassed = count(eStatus::eDiffers) > 0;
    }
    // Planned modules that are not attached do not colour the line: 3 changed, 0 failed, 0 busy
    // and 2 not attached gives false.
    const bool problem = outcome.cancelled || outcome.changedSinceDryRun ||
                         (applied && count(eStatus::eFailed) + count(eStatus::eBusy) > 0);
    SetStatus(notes.join(u'\n'), problem);
}

void PlanDialog::ShowExportOutcome(const Outcome& outcome)
{
    ui->mModuleTable->setRowCount(0);
    int written = 0;
    int failed = 0;
    for (const Exported& module : outcome.exported) {
        const bool read = module.error.isEmpty();
        // Read modules count as written only if the file was saved: of 3 modules with 1
        // unreadable, a saved file gives 2 written and 1 failed, an unsaved one 0 and 1.
        written += read && outcome.saved ? 1 : 0;
        failed += read ? 0 : 1;
        const QString status = !read ? tr("could not be read") : (outcome.saved ? tr("written") : tr("not written"));
        AddTableRow({module.serial, module.port, module.type, status, QString(), module.error}, !read);
    }
    for (const CModuleLink::Found& port : outcome.busy)
        AddTableRow({port.serial, port.path, QString(), StatusName(CPlanRun::Row::eStatus::eBusy), QString(),
                     tr("nothing was read")},
                    true);
    ui->mModuleTable->resizeColumnsToContents();
    const QString file = QDir::toNativeSeparators(mPath);
    if (outcome.cancelled) {
        SetStatus(tr("Cancelled: %1 was not written.").arg(file), true);
        return;
    }
    if (!outcome.saved) {
        const QString reason = outcome.saveError.isEmpty() ? tr("no module could be read") : outcome.saveError;
        SetStatus(tr("Could not write %1: %2").arg(file, reason), true);
        return;
    }
    SetStatus(tr("Plan written to %1: %2 module(s) written, %3 could not be read, %4 in use by another program.")
                  .arg(file)
                  .arg(written)
                  .arg(failed)
                  .arg(outcome.busy.size()),
              failed + outcome.busy.size() > 0);
}

void PlanDialog::ShowRows(const QList<CPlanRun::Row>& rows, bool applied)
{
    ui->mModuleTable->setRowCount(0);
    for (const CPlanRun::Row& row : rows) {
        QStringList differences;
        for (const CPlanModule::Difference& difference : row.differences)
            differences.append(DifferenceText(difference));
        // Not being attached is a problem just for a row that is planned.
        const bool problem = row.status == CPlanRun::Row::eStatus::eFailed ||
                             row.status == CPlanRun::Row::eStatus::eBusy ||
                             (row.planned && row.status == CPlanRun::Row::eStatus::eNotAttached);
        AddTableRow(
            {row.serial, row.port, row.type, StatusName(row.status), differences.join(u'\n'),
             applied || row.unreadable || row.status == CPlanRun::Row::eStatus::eBusy ? ResultText(row) : QString()},
            problem);
    }
    ui->mModuleTable->resizeColumnsToContents();
    // Row heights depend on how the text wraps, so the columns get their widths first.
    ui->mModuleTable->resizeRowsToContents();
}

void PlanDialog::AddTableRow(const QStringList& cells, bool problem)
{
    QTableWidget* table = ui->mModuleTable;
    const int row = table->rowCount();
    table->insertRow(row);
    for (int column = 0; column < cells.size(); ++column) {
        auto* item = new QTableWidgetItem(cells.at(column));
        if (problem && column == eStatusColumn)
            item->setForeground(QColor(0xb0, 0, 0));
        table->setItem(row, column, item);
    }
}

// Call it before SetStatus, which puts this label's text into the table's description.
void PlanDialog::ShowRefusal(const QString& text)
{
    ui->mRefusalLabel->setText(text);
    ui->mRefusalLabel->setVisible(!text.isEmpty());
}

void PlanDialog::SetStatus(const QString& text, bool problem)
{
    ui->mStatusLabel->setText(text);
    ui->mStatusLabel->setStyleSheet(problem ? kProblemStyle : QString());
    // Read with the table by screen readers.
    const QString refusal = ui->mRefusalLabel->text();
    ui->mModuleTable->setAccessibleDescription(refusal.isEmpty() ? text : refusal + u'\n' + text);
}

void PlanDialog::UpdateButtons()
{
    const bool running = IsRunning();
    ui->mApplyButton->setEnabled(MayApply());
    ui->mCancelButton->setEnabled(running);
    ui->mCloseButton->setEnabled(!running);
}

QString PlanDialog::StatusText() const
{
    return ui->mStatusLabel->text();
}

QString PlanDialog::RefusalText() const
{
    return ui->mRefusalLabel->text();
}

// Escape ends here. During a run it cancels instead and the dialog stays open, so Finished still
// has a place to show the outcome.
void PlanDialog::reject()
{
    if (IsRunning()) {
        Cancel();
        return;
    }
    QDialog::reject();
}

bool PlanDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != ui->mModuleTable || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // True swallows the key before the table or the dialog's default button gets it.
    return key == Qt::Key_Return || key == Qt::Key_Enter || QDialog::eventFilter(watched, event);
}

void PlanDialog::closeEvent(QCloseEvent* event)
{
    if (IsRunning()) {
        // Ignoring the event also keeps WA_DeleteOnClose from deleting the dialog during the run;
        // the user closes again once it has ended.
        Cancel();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Texts

PlanDialog::DifferenceTexts PlanDialog::Differences(const QList<CPlanRun::Row>& rows)
{
    // Rows go by serial number, or by port where the serial is empty. The entry is made for
    // comparing, not for showing: status, port, then setting, current and planned value of each
    // difference.
    DifferenceTexts texts;
    for (const CPlanRun::Row& row : rows) {
        QStringList entry{CPlanRun::StatusName(row.status), row.port};
        for (const CPlanModule::Difference& difference : row.differences)
            entry.append(difference.setting + u'\n' + difference.current + u'\n' + difference.planned);
        texts.insert(row.serial.isEmpty() ? row.port : row.serial, entry);
    }
    return texts;
}

QString PlanDialog::DifferenceText(const CPlanModule::Difference& difference)
{
    const auto shown = [&](const QString& value) {
        // Quotes make an empty name, or one with a space at its end, visible.
        if (difference.setting == QLatin1String("name"))
            return QStringLiteral("\"%1\"").arg(value);
        return value.isEmpty() ? tr("(empty)") : value;
    };
    // One arg call with three texts puts them in together, so a value that itself holds %3 is not
    // filled in again.
    return tr("%1: %2 → %3").arg(difference.setting, shown(difference.current), shown(difference.planned));
}

QString PlanDialog::StatusName(CPlanRun::Row::eStatus status)
{
    using eStatus = CPlanRun::Row::eStatus;
    switch (status) {
    case eStatus::eNotAttached:
        return tr("not attached");
    case eStatus::eNotInPlan:
        return tr("not in the plan: left alone");
    case eStatus::eUnchanged:
        return tr("as planned");
    case eStatus::eDiffers:
        return tr("differs");
    case eStatus::eChanged:
        return tr("changed");
    case eStatus::eFailed:
        return tr("failed");
    case eStatus::eBusy:
        return tr("in use by another program");
    }
    return {};
}

QString PlanDialog::ResultText(const CPlanRun::Row& row)
{
    if (row.status == CPlanRun::Row::eStatus::eBusy)
        return tr("nothing was sent");
    // Both kinds can show for one row: the settings that were changed in the first line, then one
    // line for each failure.
    QStringList parts;
    if (!row.changed.isEmpty())
        parts.append(tr("changed: %1").arg(row.changed.join(QStringLiteral(", "))));
    for (const CPlanModule::Failure& failure : row.failures)
        parts.append(tr("%1 failed: %2").arg(failure.setting, failure.reason));
    if (parts.isEmpty() && row.planned && row.status == CPlanRun::Row::eStatus::eUnchanged)
        parts.append(tr("nothing to change"));
    return parts.join(u'\n');
}
