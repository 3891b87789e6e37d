// qlix-page-shots [--lang LANGUAGE] DIR: starts the window against the modules attached now (real
// or simulated), visits the page of each, saves every tab of it to DIR as PNG, then the "No Device"
// state. The window speaks English unless a language ("de", "fr") is given.
#include "main_window.h"
#include "page_shots.h"
#include "window_language.h"

#include <QApplication>
#include <QStandardPaths>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const bool withLanguage = argc == 4 && std::strcmp(argv[1], "--lang") == 0;
    if (argc != 2 && !withLanguage) {
        std::fprintf(stderr, "usage: qlix-page-shots [--lang LANGUAGE] OUTPUT-DIR\n");
        return 2;
    }
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("YLO");
    QCoreApplication::setApplicationName("YLO Qlix-Setup");
    QStandardPaths::setTestModeEnabled(true); // leave the user's window settings alone

    if (withLanguage) {
        const QLocale locale(QString::fromLocal8Bit(argv[2]));
        QLocale::setDefault(locale);
        if (!InstallWindowLanguage(locale)) {
            std::fprintf(stderr, "qlix-page-shots: no translation for language %s\n", argv[2]);
            return 2;
        }
    }

    MainWindow window;
    const QStringList files = SavePageShots(window, QString::fromLocal8Bit(argv[argc - 1]));
    for (const QString& file : files)
        std::printf("%s\n", qPrintable(file));
    return files.isEmpty() ? 1 : 0;
}
