#include "modal_responder.h"

#include "window_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

namespace {
constexpr qint64 kStuckMs = 2000;
}

ModalResponder::ModalResponder(QStringList actions, QStringList* log, int answerDelayMs)
    : mActions(std::move(actions)), mLog(log), mAnswerDelayMs(answerDelayMs)
{
    connect(&mTimer, &QTimer::timeout, this, &ModalResponder::Poll);
    mTimer.start(20);
}

bool ModalResponder::WaitDone(int timeoutMs)
{
    return WindowDriver::WaitFor([this] { return Done(); }, timeoutMs);
}

void ModalResponder::Poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || Escaped(modal))
        return;
    if (modal != mWaiting) {
        mWaiting = modal;
        mWaitingSince.start();
        if (mLog)
            mLog->append("box:" + modal->windowTitle());
    }
    if (mWaitingSince.elapsed() < mAnswerDelayMs)
        return;
    Answered entry{modal, {}};
    entry.since.start();
    mAnswered.append(entry);
    mWaiting = nullptr;
    Answer(modal, Done() ? QString("Escape") : mActions[mNext++]);
}

// True for a box answered before; one that stays open after its answer is escaped (and recorded
// again), so that the test fails on what it saw instead of hanging.
bool ModalResponder::Escaped(QWidget* modal)
{
    for (Answered& answered : mAnswered) {
        if (answered.widget != modal)
            continue;
        if (answered.since.elapsed() > kStuckMs) {
            answered.since.restart();
            Answer(modal, "Escape");
        }
        return true;
    }
    return false;
}

void ModalResponder::Answer(QWidget* modal, const QString& action)
{
    titles << modal->windowTitle();
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        texts << dialog->nameFilters().join(";");
        if (action.startsWith("file:")) {
            // The name field has the focus, which makes selectFile() leave it alone: type the
            // whole path, accepted whatever directory the dialog shows.
            dialog->selectFile(action.mid(5));
            if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"))
                name->setText(action.mid(5));
            static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept, through the base
        } else {
            dialog->reject();
        }
        return;
    }
    auto* box = qobject_cast<QMessageBox*>(modal);
    texts << (box ? box->text() : QString());
    if (action == "Enter") {
        QTest::keyClick(modal, Qt::Key_Return);
        return;
    }
    if (box) {
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == action) {
                button->click();
                return;
            }
        }
    }
    // "Escape", or a button the box does not have (the recorded texts tell the test).
    QTest::keyClick(modal, Qt::Key_Escape);
}
