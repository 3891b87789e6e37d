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
#include <gtest/gtest.h>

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
