#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

class QWidget;

// Answers the modal boxes a window opens, one action per box and in order, from a timer while
// the box's own event loop runs. An action is a button text ("&Confirm", "&OK"), "Escape" (the
// Escape key), or, for a file dialog, "file:PATH" (choose PATH) or "Escape" (cancel). Boxes beyond
// the actions are recorded and escaped.
class ModalResponder : public QObject
{
    Q_OBJECT
public:
    explicit ModalResponder(QStringList actions);

    // Title and text of every box answered so far (a file dialog's window title and chosen path).
    QStringList titles;
    QStringList texts;
    bool Done() const { return mNext == mActions.size(); }
    // Processes events until every action was used or timeoutMs passed.
    bool WaitDone(int timeoutMs = 5000);

private:
    void Poll();
    void Answer(QWidget* modal, const QString& action);

    QStringList mActions;
    qsizetype mNext = 0;
    // Boxes already answered; a destroyed box drops out (its address may be reused by the next).
    struct Answered {
        QPointer<QWidget> widget;
        QElapsedTimer since;
    };
    QList<Answered> mAnswered;
    QTimer mTimer;
};
