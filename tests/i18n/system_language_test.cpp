// The window takes its language from the system locale at start, as the program does: German
// menus and message boxes (the window's own texts and Qt's standard buttons) under a German
// locale, the English source texts under the "C" locale. Each test runs in its own process with
// LANG set by the test runner.
#include "main_window.h"
#include "modal_responder.h"
#include "sim_fixture.h"
#include "window_driver.h"
#include "window_language.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

QStringList MenuTitles(MainWindow& window)
{
    QStringList titles;
    for (QAction* action : window.menuBar()->actions())
        if (!action->isSeparator())
            titles << action->text();
    return titles;
}

QAction* FirstFileAction(MainWindow& window)
{
    QMenu* file = window.menuBar()->actions().first()->menu();
    return file ? file->actions().first() : nullptr;
}

// The window as the program starts it against one simulated module, with the system's language.
class SystemLanguage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.Start()) << sim.Error();
        installed = InstallWindowLanguage();
        window = std::make_unique<MainWindow>();
        ASSERT_TRUE(WindowDriver::WaitShown(*window));
        ASSERT_TRUE(WindowDriver::WaitIdle(*window));
        ASSERT_TRUE(WindowDriver::SelectEntry(*window, 0));
    }

    // Opens the factory-reset confirmation from the File menu and cancels it with the button
    // labelled cancelText; returns the box's title and text.
    QStringList ResetBoxCancelledWith(const QString& cancelText)
    {
        ModalResponder responder({cancelText});
        QAction* revert = FirstFileAction(*window);
        if (!revert)
            return {};
        QTimer::singleShot(0, revert, &QAction::trigger);
        EXPECT_TRUE(responder.WaitDone(10000));
        return responder.titles.isEmpty() ? QStringList() : QStringList({responder.titles[0], responder.texts[0]});
    }

    static QString StandardCancelText()
    {
        QMessageBox box(QMessageBox::Warning, "", "", QMessageBox::Cancel);
        return box.button(QMessageBox::Cancel)->text();
    }

    SimFixture sim{{"type=ZORLINK,name=Studio Zor,serial=10000001"}};
    bool installed = false;
    std::unique_ptr<MainWindow> window;
};

// Texts the core library translates at run time for the window, under the context of the class
// that shows them; several are put together from pieces and keep the spaces at their ends.
struct CoreText {
    const char* context;
    const char* source;
};

const CoreText kCoreTexts[] = {
    {"UpdateFirmwareThread", "Transferring file... "},
    {"ReconnectThread", "Reconnecting..."},
    {"UpdateCleanupThread", "Update Succeeded"},
};

} // namespace

TEST_F(SystemLanguage, GermanLocaleGivesGermanCoreTexts)
{
    ASSERT_EQ(QLocale::system().language(), QLocale::German) << "run with LANG=de_DE.UTF-8";
    ASSERT_TRUE(installed);
    for (const CoreText& text : kCoreTexts) {
        SCOPED_TRACE(std::string(text.context) + ": \"" + text.source + "\"");
        const QString source = QString::fromUtf8(text.source);
        const QString translated = QCoreApplication::translate(text.context, text.source);
        EXPECT_NE(translated.toStdString(), std::string(text.source));
        EXPECT_EQ(translated.endsWith(' '), source.endsWith(' ')) << translated.toStdString();
        EXPECT_EQ(translated.trimmed().endsWith("..."), source.trimmed().endsWith("...")) << translated.toStdString();
    }
}

TEST_F(SystemLanguage, GermanLocaleGivesGermanMenusAndMessageBoxes)
{
    ASSERT_EQ(QLocale::system().language(), QLocale::German) << "run with LANG=de_DE.UTF-8";
    EXPECT_TRUE(installed);
    EXPECT_EQ(MenuTitles(*window), QStringList({"&Datei", "&Bearbeiten", "&Hilfe"}));
    EXPECT_EQ(FirstFileAction(*window)->text(), "Auf &Werkseinstellungen zurücksetzen");
    EXPECT_EQ(window->ShownPage().groupBox->tabText(0), "Netzwerk");

    const QStringList box = ResetBoxCancelledWith("&Abbrechen");
    ASSERT_EQ(box.size(), 2);
    EXPECT_EQ(box[0], "Zurücksetzen auf Werkseinstellungen bestätigen");
    // Followed by the line naming the module.
    EXPECT_TRUE(box[1].startsWith("Alle Einstellungen, auch die Netzwerkeinstellungen, werden auf die "
                                  "Werkseinstellungen zurückgesetzt.\n\n"))
        << box[1].toStdString();
    // Qt's own texts come in German too.
    EXPECT_EQ(StandardCancelText(), "Abbrechen");
}

TEST_F(SystemLanguage, EnglishUnderTheCLocale)
{
    ASSERT_EQ(QLocale::system().language(), QLocale::C) << "run with LANG=C";
    EXPECT_FALSE(installed);
    EXPECT_EQ(MenuTitles(*window), QStringList({"&File", "&Edit", "&Help"}));
    EXPECT_EQ(FirstFileAction(*window)->text(), "&Revert to Factory Settings");
    EXPECT_EQ(window->ShownPage().groupBox->tabText(0), "Network");

    const QStringList box = ResetBoxCancelledWith("&Cancel");
    ASSERT_EQ(box.size(), 2);
    EXPECT_EQ(box[0], "Confirm Factory Reset");
    EXPECT_EQ(box[1], "All settings, including network settings, will be reverted to factory defaults.\n\n"
                      "Module: \"Studio Zor\" (serial number 10000001)");
    EXPECT_EQ(StandardCancelText(), "Cancel");
}
