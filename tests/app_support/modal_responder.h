#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

class QWidget;

// Answers the modal boxes and file dialogs a window opens, one action per box and in order, from a
// timer while the box's own event loop runs; each box is left open answerDelayMs first, as a user
// would. An action is a button text ("&Confirm", "&OK"), "Escape" (the Escape key), "Enter" (the
// Return key: the box's default button), or, for a file
// dialog, "file:PATH" (choose PATH) or "Escape" (cancel). Boxes beyond the actions are recorded and
// escaped, and so is a box still open 2 s after its answer, so that a test fails instead of
// hanging. With a log, every box is appended to it as "box:<title>" when it appears.
class ModalResponder : public QObject
{
    Q_OBJECT
public:
    explicit ModalResponder(QStringList actions, QStringList* log = nullptr, int answerDelayMs = 0);

    // Title and text of every box answered so far (a file dialog: its name filters).
    QStringList titles;
    QStringList texts;
    bool Done() const { return mNext == mActions.size(); }
    // Processes events until every action was used or timeoutMs passed.
    bool WaitDone(int timeoutMs = 5000);

private:
    void Poll();
    bool Escaped(QWidget* modal);
    void Answer(QWidget* modal, const QString& action);

    QStringList mActions;
    QStringList* mLog;
    int mAnswerDelayMs;
    qsizetype mNext = 0;
    // Boxes already answered; a destroyed box drops out (its address may be reused by the next).
    struct Answered {
        QPointer<QWidget> widget;
        QElapsedTimer since;
    };
    QList<Answered> mAnswered;
    // The box seen last and not answered yet, with the time it was first seen.
    QPointer<QWidget> mWaiting;
    QElapsedTimer mWaitingSince;
    QTimer mTimer;
};
