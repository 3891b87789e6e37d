// Renders every tab of the page of each module type, connected to a simulated module, and the
// "No Device" state, to PNG files in <build>/screenshots for review without a display.
#include "discovery_scan.h"
#include "main_window.h"
#include "page_shots.h"
#include "sim_fixture.h"
#include "window_language.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const std::vector<std::string> kModules = {
    "type=ZORLINK,name=Studio Zor,serial=10000001", "type=VARK,name=Stage VARK,serial=10000002",
    "type=DRAVENIK,name=ZARN Demo,serial=10000003", "type=DRAVENIK-SDI,name=SDI Demo,serial=10000004",
    "type=VYK3,name=Mystery,serial=10000005"};

// The labels and buttons of the five pages whose text does not fit their fixed size. Only texts on
// one line are measured (the status line wraps and makes room for itself).
QStringList CutTexts(MainWindow& window)
{
    QStringList cut;
    for (QWidget* page : {window.Page(eModuleZorLink).container, window.Page(eModuleVark).container,
                          window.Page(eModuleZarnHdmi).container, window.Page(eModuleZarnSdi).container,
                          window.Page(eModuleUnknown).container}) {
        for (QWidget* widget : page->findChildren<QWidget*>()) {
            auto* label = qobject_cast<QLabel*>(widget);
            auto* button = qobject_cast<QAbstractButton*>(widget);
            if ((!label || label->wordWrap() || label->text().isEmpty()) && !button)
                continue;
            if (!widget->objectName().startsWith('m')) // the tab bars' own scroll buttons
                continue;
            widget->ensurePolished();
            const QSize needed = widget->sizeHint();
            if (needed.width() > widget->width() || needed.height() > widget->height())
                cut << QString("%1 \"%2\" needs %3x%4, has %5x%6")
                           .arg(widget->objectName(), label ? label->text() : button->text())
                           .arg(needed.width())
                           .arg(needed.height())
                           .arg(widget->width())
                           .arg(widget->height());
        }
    }
    return cut;
}

} // namespace

TEST(PageScreenshots, EveryPageOfEveryModuleTypeAndNoDevice)
{
    SimFixture sim(kModules);
    ASSERT_TRUE(sim.Start()) << sim.Error();

    MainWindow window;
    const QString dir = QLIX_SCREENSHOT_DIR;
    QDir(dir).removeRecursively();
    const QStringList files = SavePageShots(window, dir);

    // Three tabs for one-LAN pages, four for the two ZARN pages, three for "No Device".
    const QStringList expected = {"01-ZorLink-Network",
                                  "01-ZorLink-Update",
                                  "01-ZorLink-Info",
                                  "02-Vark-Network",
                                  "02-Vark-Update",
                                  "02-Vark-Info",
                                  "03-ZarnHdmi-Control_Network",
                                  "03-ZarnHdmi-Media_Network",
                                  "03-ZarnHdmi-Update",
                                  "03-ZarnHdmi-Info",
                                  "04-ZarnSdi-Control_Network",
                                  "04-ZarnSdi-Media_Network",
                                  "04-ZarnSdi-Update",
                                  "04-ZarnSdi-Info",
                                  "05-Unknown-Network",
                                  "05-Unknown-Update",
                                  "05-Unknown-Info",
                                  "99-NoDevice-Network",
                                  "99-NoDevice-Update",
                                  "99-NoDevice-Info"};
    ASSERT_EQ(files.size(), expected.size()) << files.join(' ').toStdString();
    for (int i = 0; i < files.size(); ++i) {
        EXPECT_TRUE(files[i].endsWith(expected[i] + ".png")) << files[i].toStdString();
        const QImage image(files[i]);
        EXPECT_FALSE(image.isNull()) << files[i].toStdString();
        EXPECT_EQ(image.width(), window.width());
    }
    EXPECT_EQ(CutTexts(window).join("; ").toStdString(), "");

    // "No Device": nothing of the removed module stays on the page.
    const DevicePage& page = window.ShownPage();
    for (const QLineEdit* edit : {page.control.ipAddressLineEdit, page.control.subnetMaskLineEdit,
                                  page.control.gatewayIpLineEdit, page.control.macAddressLineEdit})
        EXPECT_TRUE(QString(edit->text()).remove(':').isEmpty()) // the MAC field's mask keeps its colons
            << edit->objectName().toStdString() << ": " << edit->text().toStdString();
    EXPECT_TRUE(page.control.ipAddressStatus->text().isEmpty());
    EXPECT_FALSE(window.IsNetworkConfigModified(CCmdEngine::eNetIfControl));

    // A status tip and the status line are never drawn over each other.
    QLabel* line = window.GlobalStatusLabel();
    window.statusBar()->showMessage("Refresh device list");
    EXPECT_TRUE(window.statusBar()->isVisible());
    EXPECT_FALSE(line->isVisible());
    window.grab().save(QDir(dir).filePath("99-NoDevice-StatusTip.png"));
    window.statusBar()->clearMessage();
    EXPECT_FALSE(window.statusBar()->isVisible());
    EXPECT_TRUE(line->isVisible());

    // The access hint is read to its end: the line wraps and the window makes room for it; a
    // one-line text gives the room back.
    window.PostAppStatusMessage("No YLO Qlix devices found.");
    const int height = window.height();
    const QString hint = "No YLO Qlix devices found. " + CDiscoveryScan::AccessDeniedText({"/dev/ttyACM0"});
    window.PostAppStatusMessage(hint);
    line->ensurePolished();
    const QRect needed = line->fontMetrics().boundingRect(line->contentsRect(), Qt::TextWordWrap, hint);
    EXPECT_TRUE(line->wordWrap());
    EXPECT_LE(needed.height(), line->contentsRect().height());
    EXPECT_LE(line->geometry().bottom(), window.height());
    window.grab().save(QDir(dir).filePath("99-NoDevice-AccessHint.png"));
    window.PostAppStatusMessage("No YLO Qlix devices found.");
    EXPECT_EQ(window.height(), height);
}

// The same pages in German and French, in <build>/screenshots/de and fr, with every text of the
// pages fitting its label or button.
class TranslatedPageScreenshots : public ::testing::TestWithParam<const char*>
{
protected:
    void TearDown() override { InstallWindowLanguage(QLocale::c()); }
};

TEST_P(TranslatedPageScreenshots, EveryPageAndNoTextCutOff)
{
    SimFixture sim(kModules);
    ASSERT_TRUE(sim.Start()) << sim.Error();
    ASSERT_TRUE(InstallWindowLanguage(QLocale(GetParam())));

    MainWindow window;
    const QString dir = QDir(QLIX_SCREENSHOT_DIR).filePath(GetParam());
    QDir(dir).removeRecursively();
    const QStringList files = SavePageShots(window, dir);
    EXPECT_EQ(files.size(), 20) << files.join(' ').toStdString();
    EXPECT_EQ(window.ShownPage().groupBox->tabText(0), GetParam() == std::string("de") ? "Netzwerk" : "Réseau");
    EXPECT_EQ(CutTexts(window).join("; ").toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedPageScreenshots, ::testing::Values("de", "fr"));

int main(int argc, char** argv)
{
    QTemporaryDir config; // the window settings of this run go nowhere else
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("YLO");
    QCoreApplication::setApplicationName("YLO Qlix-Setup");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
