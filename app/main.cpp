/*
 * Parses the command line, hands over to an instance already running if there is one, and
 * otherwise runs the window until the event loop ends.
 */
#include "app_if.h"
#include "command_line.h"
#include "main_window.h"
#include "single_application.h"
#include "window_language.h"

int main(int argc, char** argv)
{
    const CommandLine commandLine = ParseCommandLine(argc, argv);
    if (!commandLine.run)
        return commandLine.exitCode;
    gOperatingMode = commandLine.operatingMode;

    SingleApplication app(argc, argv);
    // Set before MainWindow is built: its QSettings object finds its storage by these names.
    QCoreApplication::setOrganizationName("YLO");
    QCoreApplication::setOrganizationDomain("ylo-video.com");
    QCoreApplication::setApplicationName("YLO Qlix-Setup");

    if (app.isRunning())
        return app.sendMessage("hi", 5000) ? 0 : 1;

    InstallWindowLanguage();

    auto* window = new MainWindow;
    app.setActivationWindow(window, true);
    const int result = app.exec();
    delete window;
    return result;
}
