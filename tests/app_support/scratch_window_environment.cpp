/*
 * Redirects the XDG configuration and state folders of the process into a temporary directory and
 * picks a default Qt platform, all through environment variables. The platform variable is read
 * while QApplication is constructed, so setting it later has no effect.
 */
#include "scratch_window_environment.h"

#include <QCoreApplication>
#include <QDir>

ScratchWindowEnvironment::ScratchWindowEnvironment()
{
    QDir().mkpath(mScratch.filePath("config"));
    qputenv("XDG_CONFIG_HOME", mScratch.filePath("config").toLocal8Bit());
    qputenv("XDG_STATE_HOME", mScratch.filePath("state").toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void ScratchWindowEnvironment::ConfigureApplication()
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QCoreApplication::setOrganizationName("YLO");
    QCoreApplication::setApplicationName("YLO Qlix-Setup");
}
