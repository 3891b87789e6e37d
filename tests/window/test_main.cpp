/*
 * Runs the window tests inside a scratch folder and gives them their common helpers. main sets the
 * XDG variables before it creates the application object, then names the application and runs the
 * tests. The helpers find the folder through gScratch, so they can be called only while main is
 * running.
 */
#include "single_application.h"
#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSplashScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QTemporaryDir* gScratch = nullptr;
}

QString TestConfigHome()
{
    return gScratch->filePath("config");
}

QString TestRuntimeDir()
{
    return gScratch->filePath("runtime");
}

void ClearSettings()
{
    QSettings settings;
    settings.clear();
    settings.sync();
}

std::unique_ptr<MainWindow> StartWindow(int operatingMode)
{
    gOperatingMode = operatingMode;
    auto window = std::make_unique<MainWindow>();
    // Until the first discovery ends only the splash screen shows.
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->Splash() && window->Splash()->isVisible());
    EXPECT_TRUE(WindowDriver::WaitShown(*window)) << "the first discovery did not end";
    EXPECT_TRUE(WindowDriver::WaitIdle(*window));
    return window;
}

int main(int argc, char** argv)
{
    // Declared before app and so destroyed after it: the folder outlives the application object
    // that uses it.
    QTemporaryDir scratch;
    gScratch = &scratch;
    QDir().mkpath(TestConfigHome());
    QDir().mkpath(TestRuntimeDir());
    QFile::setPermissions(TestRuntimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", TestConfigHome().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", TestRuntimeDir().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // The test process is the running instance that later starts of the program talk to.
    SingleApplication app(argc, argv);
    // A default-constructed QSettings derives its storage place from these two names, so they are
    // set before a test runs.
    QCoreApplication::setOrganizationName("YLO");
    QCoreApplication::setApplicationName("YLO Qlix-Setup");

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
