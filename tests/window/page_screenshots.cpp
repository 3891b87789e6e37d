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
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

const std::vector<std::string> kModules = {
    "type=ZORLINK,name=Studio Zor,serial=10000001", "type=VARK,name=Stage VARK,serial=10000002",
    "type=DRAVENIK,name=ZARN Demo,serial=10000003", "type=DRAVENIK-SDI,name=SDI Demo,serial=10000004",
    "type=VYK3,name=Mystery,serial=10000005"};

// The part of text that falls outside the widget when drawn into rect with flags, as the widget
// draws it: what a user sees cut. Pixels more than half covered by a glyph count; the space a font
// keeps above and below its glyphs does not. Empty when nothing is cut.
QString InkOutside(const QWidget* widget, const QRect& rect, int flags, const QString& text)
{
    const int pad = 2 * widget->fontMetrics().height();
    QImage image(widget->size() + QSize(2 * pad, 2 * pad), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setFont(widget->font());
        painter.setPen(Qt::black);
        painter.translate(pad, pad);
        painter.drawText(rect, flags | Qt::TextDontClip, text);
    }
    const QRect inside = widget->rect().translated(pad, pad);
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) > 127 && !inside.contains(x, y))
                ink |= QRect(x - pad, y - pad, 1, 1);
        }
    }
    if (ink.isEmpty())
        return QString();
    return QString("ink at %1,%2 %3x%4 outside %5x%6")
        .arg(ink.x())
        .arg(ink.y())
        .arg(ink.width())
        .arg(ink.height())
        .arg(widget->width())
        .arg(widget->height());
}

// A one-line label's or a push button's text as its user sees it cut; empty when it is whole.
QString CutText(QWidget* widget)
{
    widget->ensurePolished();
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        const int margin = label->margin();
        if (label->textFormat() == Qt::RichText) { // a link: as wide as its text laid out
            QTextDocument document;
            document.setDocumentMargin(0);
            document.setDefaultFont(label->font());
            document.setHtml(label->text());
            const int room = label->contentsRect().width() - 2 * margin;
            return document.idealWidth() <= room ? QString()
                                                 : QString("needs %1 px, has %2").arg(document.idealWidth()).arg(room);
        }
        const int mnemonic = label->buddy() ? int(Qt::TextShowMnemonic) : 0;
        return InkOutside(label, label->contentsRect().adjusted(margin, margin, -margin, -margin),
                          int(QStyle::visualAlignment(label->layoutDirection(), label->alignment())) | mnemonic,
                          label->text());
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        return InkOutside(button, contents, Qt::AlignCenter | Qt::TextShowMnemonic, button->text());
    }
    return QString();
}

// The labels and buttons of the five pages whose text is cut. Only texts on one line are measured
// (the status line wraps and makes room for itself).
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
            const QString where = CutText(widget);
            if (!where.isEmpty())
                cut << QString("%1 \"%2\": %3")
                           .arg(widget->objectName(), label ? label->text() : button->text(), where);
        }
    }
    return cut;
}

// The font the window's texts are drawn in when a run names one (QLIX_EXPECT_FONT), else empty.
QString ExpectedFont()
{
    return qEnvironmentVariable("QLIX_EXPECT_FONT");
}

// Where this run's screenshots go: a folder of their own for a run under a named font.
QString ShotDir()
{
    QString dir = QLIX_SCREENSHOT_DIR;
    if (!ExpectedFont().isEmpty())
        dir += "/" + ExpectedFont().replace(' ', '_');
    return dir;
}

// Skips a run under a font that is not installed; checks that the window uses the font otherwise.
bool FontMissing(MainWindow& window)
{
    const QString font = ExpectedFont();
    if (font.isEmpty())
        return false;
    if (!QFontDatabase::hasFamily(font))
        return true;
    QLabel* label = window.Page(eModuleZorLink).control.ipAddressStatus;
    label->ensurePolished();
    EXPECT_TRUE(QFontInfo(label->font()).family().startsWith(font)) << QFontInfo(label->font()).family().toStdString();
    return false;
}

// The longest outcome of an update, as the Update tab shows it, stands out and is read to its end.
void ExpectWholeUpdateOutcome(MainWindow& window, const QString& dir)
{
    const QString outcome =
        QCoreApplication::translate("UpdateCleanupThread", "Update Failed: %1")
            .arg(QCoreApplication::translate("MainWindow", "the module stopped answering during verification"));
    window.PostUpdateProgressMessage(outcome, 0);
    window.ShowUpdateOutcome(false);
    QLabel* label = window.ShownPage().updateProgressMessageLabel;
    label->ensurePolished();
    const QRect room = label->contentsRect();
    const QRect needed = label->fontMetrics().boundingRect(room, int(label->alignment()) | Qt::TextWordWrap, outcome);
    EXPECT_TRUE(label->font().bold());
    EXPECT_LE(needed.height(), room.height()) << outcome.toStdString();
    EXPECT_LE(needed.width(), room.width()) << outcome.toStdString();
    QTabWidget* tabs = window.ShownPage().groupBox;
    tabs->setCurrentWidget(label->parentWidget());
    SaveWindowShot(window, dir, "99-NoDevice-UpdateFailed");
    tabs->setCurrentIndex(0);
}

} // namespace

TEST(PageScreenshots, EveryPageOfEveryModuleTypeAndNoDevice)
{
    SimFixture sim(kModules);
    ASSERT_TRUE(sim.Start()) << sim.Error();

    MainWindow window;
    if (FontMissing(window))
        GTEST_SKIP() << "font not installed: " << ExpectedFont().toStdString();
    const QString dir = ShotDir();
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
    ExpectWholeUpdateOutcome(window, dir);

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
    if (FontMissing(window))
        GTEST_SKIP() << "font not installed: " << ExpectedFont().toStdString();
    const QString dir = QDir(ShotDir()).filePath(GetParam());
    QDir(dir).removeRecursively();
    const QStringList files = SavePageShots(window, dir);
    EXPECT_EQ(files.size(), 20) << files.join(' ').toStdString();
    EXPECT_EQ(window.ShownPage().groupBox->tabText(0), GetParam() == std::string("de") ? "Netzwerk" : "Réseau");
    EXPECT_EQ(CutTexts(window).join("; ").toStdString(), "");
    ExpectWholeUpdateOutcome(window, dir);
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedPageScreenshots, ::testing::Values("de", "fr"));

// The check above sees text that a user sees cut, and only that: a label with room for the glyphs
// but less than the font's full line height is whole.
TEST(CutTextCheck, SeesCutGlyphsOnly)
{
    struct Case {
        QSize size;
        int alignment;
        bool cut;
    };
    QWidget parent;
    parent.setStyleSheet("font: 12px \"Arial\";");
    QLabel label("Connected", &parent);
    label.ensurePolished();
    const int high = label.sizeHint().height();
    const int wide = label.sizeHint().width() + 10;
    const Case cases[] = {
        {{wide, high}, Qt::AlignLeft | Qt::AlignVCenter, false},
        {{wide, high - 1}, Qt::AlignLeft | Qt::AlignVCenter, false}, // below the size hint, glyphs whole
        {{wide, high / 2}, Qt::AlignLeft | Qt::AlignVCenter, true},
        {{wide / 2, label.sizeHint().height()}, Qt::AlignLeft | Qt::AlignVCenter, true},
        {{wide / 2, label.sizeHint().height()}, Qt::AlignRight | Qt::AlignVCenter, true},
    };
    for (const Case& c : cases) {
        label.resize(c.size);
        label.setAlignment(Qt::Alignment(c.alignment));
        SCOPED_TRACE(QString("%1x%2").arg(c.size.width()).arg(c.size.height()).toStdString());
        EXPECT_EQ(!CutText(&label).isEmpty(), c.cut) << CutText(&label).toStdString();
    }
}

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
