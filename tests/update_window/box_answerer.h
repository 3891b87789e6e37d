#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

class QWidget;

// Answers the modal boxes and file dialogs the window opens, one action per box, in order, from a
// timer while the box runs its own event loop; each box is left open answerDelayMs first, as a
// user would. An action is a button text ("&Confirm", "&Cancel", "&Reboot"), "Escape", or for a
// file dialog "file:PATH" (choose PATH) or "Escape" (cancel). A box beyond the actions is escaped,
// so a test fails instead of hanging. Every box is appended to log as "box:<title>".
class BoxAnswerer : public QObject
{
    Q_OBJECT
public:
    BoxAnswerer(QStringList actions, QStringList* log, int answerDelayMs = 0);

    QStringList texts; // text of every message box answered (a file dialog: its title)
    bool Done() const { return mNext == mActions.size(); }

private:
    void Poll();
    void Answer(QWidget* modal, const QString& action);

    QStringList mActions;
    QStringList* mLog;
    int mAnswerDelayMs;
    qsizetype mNext = 0;
    QSet<QWidget*> mAnswered;
    QWidget* mWaiting = nullptr;
    qint64 mSeenAtMs = 0;
    QTimer mTimer;
};
