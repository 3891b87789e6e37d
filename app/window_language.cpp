#include "window_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

const char kTranslatorName[] = "qlixWindowLanguage";

// A translator owned by the application; dropped again when the language has no such file.
bool Install(const QLocale& locale, const QString& name, const QString& dir)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    translator->setObjectName(kTranslatorName);
    if (!translator->load(locale, name, "_", dir)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace

bool InstallWindowLanguage(const QLocale& locale)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    // A translator removes itself from the application when it is deleted.
    qDeleteAll(app->findChildren<QTranslator*>(kTranslatorName, Qt::FindDirectChildrenOnly));
    Install(locale, "qtbase", QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return Install(locale, "qlixconfig", ":/i18n");
}
