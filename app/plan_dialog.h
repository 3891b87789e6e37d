#pragma once

#include "mailbox.h"
#include "plan_file.h"
#include "plan_run.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

namespace Ui {
class PlanDialogUi;
} // namespace Ui

// Window → File → Apply Plan / Export Plan: a plan's dry run, application or export over every
// attached module, run by the plan run that qlixctl uses, on a worker thread of its own. Not modal.
//
// Apply: the plan file is read and checked against the modules read (the dry run); the table
// shows per module what would change. A plan refused by the checks is shown with its reasons and
// nothing is sent. Apply Plan (enabled only after a dry run without refusals) runs the checks
// again, writes only what differs and reads it back; a module whose differences changed since
// the dry run stops the application before anything is sent. Export: the settings of every
// module read are written to the chosen file.
//
// Every run opens each module on a link of its own, the one the window holds included: the window
// lets its module go for the run (Hooks::release) and takes it again at the end (Hooks::resume).
//
// Keys: Tab runs table, Apply Plan, Cancel, Close (the enabled ones); Enter in the table does
// nothing, Enter on a button presses it; Escape closes the box, or cancels a run that is going.
class PlanDialog : public QDialog
{
    Q_OBJECT
public:
    struct Hooks {
        // Lets the module the window holds go; the reason when the window cannot now (empty: let go).
        std::function<QString()> release;
        // After a run that release allowed: the window connects its module again.
        std::function<void()> resume;
    };

    PlanDialog(QWidget* parent, CPlanRun::SerialFactory serial, Hooks hooks);
    ~PlanDialog() override;

    // The parent's box, opened or brought to the front, after a file dialog; a box whose run is
    // going is only brought to the front.
    static PlanDialog* ChooseAndApply(QWidget* parent, CPlanRun::SerialFactory serial, Hooks hooks);
    static PlanDialog* ChooseAndExport(QWidget* parent, CPlanRun::SerialFactory serial, Hooks hooks);

    // Reads the plan file and starts its dry run (nothing is sent when it cannot be read).
    void StartDryRun(const QString& path);
    // Applies the plan of the last dry run; only after one without refusals.
    void StartApply();
    void StartExport(const QString& path);
    void Cancel();

    bool IsRunning() const { return mThread != nullptr; }
    bool MayApply() const;
    QString StatusText() const;
    QString RefusalText() const;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A module's reading or application has ended (queued from the run's threads).
    void ModuleEnded();

private:
    enum class eRun { eDryRun, eApply, eExport };
    // A module of an export, as the run found it.
    struct Exported {
        QString serial;
        QString port;
        QString type;
        QString error; // empty when read
    };
    // What a run hands back to the window's thread.
    struct Outcome {
        eRun run = eRun::eDryRun;
        bool cancelled = false;
        bool changedSinceDryRun = false;
        CPlanRun::CheckResult check;
        QList<CPlanRun::Row> rows;
        QList<Exported> exported;
        QList<CModuleLink::Found> busy;
        bool saved = false;
        QString saveError;
    };
    using DifferenceTexts = QMap<QString, QStringList>;

    static PlanDialog* Find(QWidget* parent, CPlanRun::SerialFactory serial, Hooks hooks);
    static QString ChooseFile(QWidget* parent, bool save);
    static PlanDialog* ChooseAndStart(QWidget* parent, CPlanRun::SerialFactory serial, Hooks hooks, bool exporting);
    bool Launch(eRun run, std::function<void(Outcome&)> work);
    void Finished();
    // On the run's thread: scans and reads every module, then the plan's or the export's steps.
    void Prepare(CPlanRun& run);
    void PlanWork(Outcome& outcome, const CPlanFile& plan, const DifferenceTexts& confirmed, bool apply);
    void ExportWork(Outcome& outcome, const QString& path);
    void ShowOutcome(const Outcome& outcome);
    void ShowPlanOutcome(const Outcome& outcome);
    void ShowExportOutcome(const Outcome& outcome);
    void ShowRows(const QList<CPlanRun::Row>& rows, bool applied);
    void ShowRefusal(const QString& text);
    void SetStatus(const QString& text, bool problem);
    void AddTableRow(const QStringList& cells, bool problem);
    void UpdateButtons();
    static DifferenceTexts Differences(const QList<CPlanRun::Row>& rows);
    static QString DifferenceText(const CPlanModule::Difference& difference);
    static QString StatusName(CPlanRun::Row::eStatus status);
    static QString ResultText(const CPlanRun::Row& row);

    std::unique_ptr<Ui::PlanDialogUi> ui;
    CPlanRun::SerialFactory mSerial;
    Hooks mHooks;
    QString mPath;
    CPlanFile mPlan;
    bool mDryRunPassed = false;
    DifferenceTexts mConfirmed; // the dry run's differences, per serial number
    std::atomic<bool> mCancel{false};
    std::atomic<int> mModulesEnded{0};
    QThread* mThread = nullptr;
    Mailbox<Outcome> mOutcomes;
};
