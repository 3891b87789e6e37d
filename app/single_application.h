#pragma once

#include <QApplication>
#include <QLockFile>
#include <QPointer>
#include <QString>
#include <memory>

class QLocalServer;

// Application object that allows one running instance per user. The first instance holds a lock
// file and listens on a local socket beside it; a later start finds the lock taken, sends its
// message to the socket and exits. A lock left by a crashed run is recognised as stale (its process
// is gone), so the next start takes it over and replaces the dead socket.
class SingleApplication : public QApplication
{
    Q_OBJECT
public:
    SingleApplication(int& argc, char** argv);
    ~SingleApplication() override;

    bool isRunning() const { return !mPrimary; }
    // Delivers message to the running instance; false when it could not be delivered in time.
    bool sendMessage(const QString& message, int timeoutMs);
    void setActivationWindow(QWidget* window, bool activateOnMessage = true);
    QWidget* activationWindow() const { return mActivationWindow; }

    // Directory holding the lock file and the socket: the user's runtime directory.
    static QString InstanceDirectory();
    // The same, given the runtime directory (empty when unusable), the temporary folder and the
    // user's cache folder: without a runtime directory a folder of this user's alone under tempDir
    // (named by the user id, mode 0700, not a link), else one under cacheDir. Never a name that
    // another user could take first.
    static QString InstanceDirectory(const QString& runtimeDir, const QString& tempDir, const QString& cacheDir);

public slots:
    // Restores the activation window if minimised, raises and activates it.
    void activateWindow();

signals:
    void messageReceived(const QString& message);

private:
    void StartServer();
    void ReadMessage();

    QString mSocketPath;
    std::unique_ptr<QLockFile> mLock;
    QLocalServer* mServer = nullptr;
    QPointer<QWidget> mActivationWindow;
    bool mPrimary = false;
};
