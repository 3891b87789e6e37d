#include "single_application.h"

#include "log_categories.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const char kInstanceName[] = "qlix-setup";
}

namespace {

// Creates dir for this user alone when it is missing; true when it is a real folder (not a link)
// that belongs to this user and that no one else can enter.
bool PrivateFolder(const QString& dir)
{
    const QByteArray path = QFile::encodeName(dir);
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {
    };
    if (lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    return st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

} // namespace

QString SingleApplication::InstanceDirectory()
{
    return InstanceDirectory(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), QDir::tempPath(),
                             QDir::homePath() + QStringLiteral("/.cache"));
}

QString SingleApplication::InstanceDirectory(const QString& runtimeDir, const QString& tempDir, const QString& cacheDir)
{
    if (!runtimeDir.isEmpty())
        return runtimeDir;
    const QString perUser = QStringLiteral("%1/%2-%3").arg(tempDir, QLatin1String(kInstanceName)).arg(geteuid());
    if (PrivateFolder(perUser))
        return perUser;
    qCWarning(lcWindow, "SingleApplication: %s is not this user's own folder; using the cache folder",
              qPrintable(perUser));
    QDir().mkpath(cacheDir);
    const QString inCache = cacheDir + QStringLiteral("/") + QLatin1String(kInstanceName);
    PrivateFolder(inCache);
    return inCache;
}

SingleApplication::SingleApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    const QString dir = InstanceDirectory();
    QDir().mkpath(dir);
    mSocketPath = dir + "/" + kInstanceName + ".socket";
    mLock = std::make_unique<QLockFile>(dir + "/" + kInstanceName + ".lock");
    mLock->setStaleLockTime(0); // only a dead owner makes the lock stale, never its age
    mPrimary = mLock->tryLock(0);
    if (mPrimary)
        StartServer();
}

SingleApplication::~SingleApplication()
{
    if (mServer)
        mServer->close();
    if (mPrimary)
        mLock->unlock();
}

void SingleApplication::StartServer()
{
    // A socket file left by a crashed run would make listen() fail; we hold the lock, so it is stale.
    QLocalServer::removeServer(mSocketPath);
    mServer = new QLocalServer(this);
    mServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!mServer->listen(mSocketPath)) {
        qCWarning(lcWindow, "SingleApplication: cannot listen on %s: %s", qPrintable(mSocketPath),
                  qPrintable(mServer->errorString()));
        return;
    }
    connect(mServer, &QLocalServer::newConnection, this, &SingleApplication::ReadMessage);
}

void SingleApplication::ReadMessage()
{
    while (QLocalSocket* socket = mServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // One message per connection, UTF-8, ended by a newline.
            if (!socket->canReadLine())
                return;
            const QString message = QString::fromUtf8(socket->readLine()).chopped(1);
            socket->write("ok\n");
            socket->flush();
            emit messageReceived(message);
        });
    }
}

bool SingleApplication::sendMessage(const QString& message, int timeoutMs)
{
    if (mPrimary)
        return false;
    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // The running instance may hold the lock but not listen yet: retry until the deadline.
    for (;;) {
        socket.connectToServer(mSocketPath);
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    socket.write(message.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return false;
    // The answer confirms that the running instance has taken the message.
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    return socket.readLine() == "ok\n";
}

void SingleApplication::setActivationWindow(QWidget* window, bool activateOnMessage)
{
    mActivationWindow = window;
    disconnect(this, &SingleApplication::messageReceived, this, &SingleApplication::activateWindow);
    if (activateOnMessage)
        connect(this, &SingleApplication::messageReceived, this, &SingleApplication::activateWindow);
}

void SingleApplication::activateWindow()
{
    if (!mActivationWindow)
        return;
    mActivationWindow->setWindowState(mActivationWindow->windowState() & ~Qt::WindowMinimized);
    mActivationWindow->raise();
    mActivationWindow->activateWindow();
}
