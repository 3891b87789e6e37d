// One running instance per user: a later start hands "hi" to the running one, which brings its
// window to the front; an instance that cannot be reached makes the later start fail; a crashed
// instance does not block the next start.
#include "single_application.h"
#include "test_env.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Starts the program with its own runtime folder (lock and socket) and no modules.
void StartProgram(QProcess& program, const QString& runtimeDir, const QString& portDir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtimeDir);
    env.insert("QLIX_VIRTUAL_PORT_DIR", portDir);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.start(QLIX_APP_PATH, QStringList());
}

bool WaitFinished(QProcess& program, int timeoutMs)
{
    // The running instance answers from this thread's event loop: keep it turning.
    return WindowDriver::WaitFor([&] { return program.state() == QProcess::NotRunning; }, timeoutMs);
}

QString PrivateDir(QTemporaryDir& base, const char* name)
{
    const QString dir = base.filePath(name);
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return dir;
}

} // namespace

TEST(SingleInstance, SecondStartActivatesTheRunningWindow)
{
    auto* app = qobject_cast<SingleApplication*>(qApp);
    ASSERT_NE(app, nullptr);
    ASSERT_FALSE(app->isRunning()); // this test process is the running instance

    QWidget window;
    window.resize(200, 100);
    window.showMinimized();
    app->setActivationWindow(&window, true);
    QStringList messages;
    QObject::connect(app, &SingleApplication::messageReceived, &window, [&](const QString& m) { messages << m; });

    QTemporaryDir ports;
    QProcess second;
    StartProgram(second, TestRuntimeDir(), ports.path());
    ASSERT_TRUE(WaitFinished(second, 30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(messages, QStringList{"hi"});
    EXPECT_FALSE(window.windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(WindowDriver::WaitFor([&] { return window.isActiveWindow(); }, 2000));
    app->setActivationWindow(nullptr, false);
}

TEST(SingleInstance, UnreachableRunningInstanceMakesTheLaterStartExitWithOne)
{
    QTemporaryDir base;
    const QString runtime = PrivateDir(base, "runtime");
    // A live process (this one) holds the lock but nothing listens on the socket.
    QLockFile lock(runtime + "/qlix-setup.lock");
    ASSERT_TRUE(lock.tryLock(0));

    QTemporaryDir ports;
    QProcess later;
    QElapsedTimer elapsed;
    elapsed.start();
    StartProgram(later, runtime, ports.path());
    ASSERT_TRUE(WaitFinished(later, 30000));
    EXPECT_EQ(later.exitCode(), 1);
    EXPECT_GE(elapsed.elapsed(), 4500); // it tried for the whole 5000 ms
}

TEST(SingleInstance, CrashedInstanceDoesNotBlockTheNextStart)
{
    QTemporaryDir base;
    const QString runtime = PrivateDir(base, "runtime");
    const QString socket = runtime + "/qlix-setup.socket";
    QTemporaryDir ports;

    QProcess crashed;
    StartProgram(crashed, runtime, ports.path());
    ASSERT_TRUE(WindowDriver::WaitFor([&] { return QFile::exists(socket); }, 30000));
    ::kill(pid_t(crashed.processId()), SIGKILL);
    ASSERT_TRUE(WaitFinished(crashed, 10000));
    ASSERT_TRUE(QFile::exists(socket)); // left behind

    QProcess next;
    StartProgram(next, runtime, ports.path());
    // It runs as the instance (a later start would have ended at once) ...
    EXPECT_FALSE(WaitFinished(next, 3000));
    // ... and takes the messages of the start after it.
    QProcess third;
    StartProgram(third, runtime, ports.path());
    EXPECT_TRUE(WaitFinished(third, 30000));
    EXPECT_EQ(third.exitCode(), 0);

    next.terminate();
    if (!WaitFinished(next, 10000))
        next.kill();
    WaitFinished(next, 10000);
}

// Without a usable runtime directory the lock and socket go to a folder of this user's alone:
// never the shared temporary folder itself, and never a folder of that name that someone else
// made first (or made open to others, or a link) — those are passed over for the cache folder.
TEST(SingleInstance, WithoutARuntimeDirectoryTheFolderIsTheUsersOwn)
{
    QTemporaryDir other;
    const QString otherDir = PrivateDir(other, "elsewhere");
    struct Case {
        const char* what;
        std::function<void(const QString& perUser)> prepare;
        bool perUserUsed;
    };
    const Case cases[] = {
        {"no such folder yet", [](const QString&) {}, true},
        {"own private folder",
         [](const QString& p) {
             QDir().mkdir(p);
             QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
         },
         true},
        {"folder open to everyone",
         [](const QString& p) {
             QDir().mkdir(p);
             ::chmod(QFile::encodeName(p).constData(), 0777);
         },
         false},
        {"link to another folder", [&](const QString& p) { QFile::link(otherDir, p); }, false},
        {"folder of another user",
         [](const QString& p) {
             QDir().mkdir(p);
             ::chmod(QFile::encodeName(p).constData(), 0700);
             ASSERT_EQ(::chown(QFile::encodeName(p).constData(), 65534, 65534), 0);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (QString(c.what) == "folder of another user" && geteuid() != 0)
            continue; // only root can hand a folder to another user
        QTemporaryDir temp;
        QTemporaryDir cache;
        const QString perUser = temp.filePath(QStringLiteral("qlix-setup-%1").arg(geteuid()));
        c.prepare(perUser);
        const QString dir = SingleApplication::InstanceDirectory(QString(), temp.path(), cache.path());
        EXPECT_NE(QDir(dir), QDir(temp.path()));
        if (c.perUserUsed) {
            EXPECT_EQ(dir, perUser);
        } else {
            EXPECT_TRUE(dir.startsWith(cache.path() + "/")) << dir.toStdString();
        }
        struct stat st {
        };
        ASSERT_EQ(::lstat(QFile::encodeName(dir).constData(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_uid, geteuid());
        EXPECT_EQ(st.st_mode & 077, 0u);
    }
    EXPECT_EQ(SingleApplication::InstanceDirectory("/run/user/x", "/tmp", "/c"), "/run/user/x");
}
