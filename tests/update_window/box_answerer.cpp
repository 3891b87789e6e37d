/*
 * A 20 ms timer looks for the active modal widget, logs it once, lets the answer delay pass and
 * then spends the next action on it. Polling relies on a running event loop, which a modal box
 * supplies itself.
 */
#include "box_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

BoxAnswerer::BoxAnswerer(QStringList actions, QStringList* log, int answerDelayMs)
    : mActions(std::move(actions)), mLog(log), mAnswerDelayMs(answerDelayMs)
{
    connect(&mTimer, &QTimer::timeout, this, &BoxAnswerer::Poll);
    mTimer.start(20);
}

void BoxAnswerer::Poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || mAnswered.contains(modal))
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The delay counts from the first sighting: with 50 ms, polls at about 0, 20 and 40 ms return
    // and the one near 60 ms answers.
    if (modal != mWaiting) {
        mWaiting = modal;
        mSeenAtMs = now;
        mLog->append("box:" + modal->windowTitle());
    }
    if (now - mSeenAtMs < mAnswerDelayMs)
        return;
    // Marked before answering, so a later poll that still finds this widget does not use up
    // another action.
    mAnswered.insert(modal);
    mWaiting = nullptr;
    Answer(modal, Done() ? QString("Escape") : mActions[mNext++]);
}

void BoxAnswerer::Answer(QWidget* modal, const QString& action)
{
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        texts << dialog->windowTitle() + " | " + dialog->nameFilters().join(";");
        if (action.startsWith("file:")) {
            // The name field has the focus, which makes selectFile() leave it alone: type the path.
            if (auto* nameEdit = dialog->findChild<QLineEdit*>("fileNameEdit"))
                nameEdit->setText(action.mid(5));
            else
                dialog->selectFile(action.mid(5));
            // accept() is protected in QFileDialog but public in QDialog; the virtual call still
            // runs the file dialog's version.
            static_cast<QDialog*>(dialog)->accept();
        } else {
            dialog->reject();
        }
        return;
    }
    auto* box = qobject_cast<QMessageBox*>(modal);
    texts << (box ? box->text() : QString());
    if (box) {
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == action) {
                button->click();
                return;
            }
        }
    }
    // Reached for "Escape", for an action matching no button text, and for other modal widgets.
    QTest::keyClick(modal, Qt::Key_Escape);
}
