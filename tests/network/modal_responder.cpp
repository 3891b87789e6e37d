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

ModalResponder::ModalResponder(QStringList actions) : mActions(std::move(actions))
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
    if (!modal)
        return;
    for (Answered& answered : mAnswered) {
        if (answered.widget != modal)
            continue;
        // A box that stays open after its answer is escaped (and recorded again), so that the
        // test fails on what it saw instead of hanging.
        if (answered.since.elapsed() > kStuckMs) {
            answered.since.restart();
            Answer(modal, "Escape");
        }
        return;
    }
    Answered entry{modal, {}};
    entry.since.start();
    mAnswered.append(entry);
    // A box beyond the expected ones is recorded and escaped as well.
    const QString action = Done() ? QString("Escape") : mActions[mNext++];
    Answer(modal, action);
}

void ModalResponder::Answer(QWidget* modal, const QString& action)
{
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        titles << dialog->windowTitle();
        texts << (action.startsWith("file:") ? action.mid(5) : QString());
        if (action.startsWith("file:")) {
            dialog->selectFile(action.mid(5));
            // The name field with the whole path: accepted whatever directory the dialog shows.
            if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"))
                name->setText(action.mid(5));
            static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept, through the base
        } else {
            dialog->reject();
        }
        return;
    }
    auto* box = qobject_cast<QMessageBox*>(modal);
    titles << modal->windowTitle();
    texts << (box ? box->text() : QString());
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
