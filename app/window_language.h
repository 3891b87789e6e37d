#pragma once

#include <QLocale>

// Loads the window's texts and Qt's own texts (standard buttons, file dialogs) for the language
// of locale into the application, in place of the ones loaded before. English needs no file: it
// is the source language, so the "C" locale or an English one simply drops earlier texts. Returns
// true when the window's texts were found for that language. Call after the application object is
// made and before the windows that should show the language are built.
bool InstallWindowLanguage(const QLocale& locale = QLocale::system());
