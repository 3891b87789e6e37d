// main of the test programs that drive the window.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // The persisted window settings go to a scratch folder, never the user's own.
    QTemporaryDir scratch;
    QDir().mkpath(scratch.filePath("config"));
    qputenv("XDG_CONFIG_HOME", scratch.filePath("config").toLocal8Bit());
    // So does the firmware update history.
    qputenv("XDG_STATE_HOME", scratch.filePath("state").toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    // The file dialogs are Qt's own, so the tests can answer them.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QCoreApplication::setOrganizationName("YLO");
    QCoreApplication::setApplicationName("YLO Qlix-Setup");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
