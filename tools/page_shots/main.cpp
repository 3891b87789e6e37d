// qlix-page-shots DIR: starts the window against the modules attached now (real or simulated),
// visits the page of each, saves every tab of it to DIR as PNG, then the "No Device" state.
#include "main_window.h"
#include "page_shots.h"

#include <QApplication>
#include <QStandardPaths>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: qlix-page-shots OUTPUT-DIR\n");
        return 2;
    }
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("YLO");
    QCoreApplication::setApplicationName("YLO Qlix-Setup");
    QStandardPaths::setTestModeEnabled(true); // leave the user's window settings alone

    MainWindow window;
    const QStringList files = SavePageShots(window, QString::fromLocal8Bit(argv[1]));
    for (const QString& file : files)
        std::printf("%s\n", qPrintable(file));
    return files.isEmpty() ? 1 : 0;
}
