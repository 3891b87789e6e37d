// The window program's forms and images: every resource path named by the forms or the window
// code loads as a picture, each generated form builds and carries the object names, texts and
// tabs the window logic relies on, and the manuals were written.
//
// Set QLIX_FORM_SNAPSHOT_DIR to also save a PNG of every form for reviewing its look.

#include "ui_main_window_ui.h"
#include "ui_qlix_about_ui.h"
#include "ui_unknown_ui.h"
#include "ui_vark_ui.h"
#include "ui_zarn_hdmi_ui.h"
#include "ui_zarn_sdi_ui.h"
#include "ui_zor_link_ui.h"
#include "ylo_combo_box.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QPixmap>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

#include <functional>
#include <memory>

namespace {

// Resource paths the window code uses directly (splash, icon, page pictures, status lamps).
const QStringList kCodeResourcePaths = {
    ":/media/images/icon.png",
    ":/images/yloSplash.png",
    ":/media/images/ZorLink.png",
    ":/media/images/vark_render_toolkit_v3.png",
    ":/media/images/zarn-hdmi-graphic.png",
    ":/media/images/zarn-sdi-graphic.png",
    ":/media/images/Unknowna.png",
    ":/media/images/ledgreen.png",
    ":/media/images/ledgreendown.png",
};

// File names relative to QLIX_FORMS_DIR, which the build has to define. A form has its pictures
// checked only if it is listed here.
const QStringList kFormFiles = {
    "main_window_ui.ui", "zor_link_ui.ui", "vark_ui.ui",       "zarn_hdmi_ui.ui",
    "zarn_sdi_ui.ui",    "unknown_ui.ui",  "qlix_about_ui.ui", "update_history_dialog_ui.ui"};

// Every resource path named inside one Designer form (pixmaps and icons).
QStringList ResourcePathsOfForm(const QString& fileName)
{
    // Problems are returned as entries in angle brackets. They become test rows like real paths
    // and fail there, since they do not start with ":/"; a form that cannot be read is therefore
    // never skipped unnoticed.
    QFile file(QDir(QLIX_FORMS_DIR).filePath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return {"<unreadable form " + fileName + ">"};
    QStringList paths;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        // atEnd also becomes true after a parse error, so broken XML ends the loop and is reported
        // below it.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        // Designer writes a label's picture as a pixmap element and an icon's image file as a
        // normaloff element. readElementText consumes everything up to the closing tag.
        if (name == QLatin1String("pixmap") || name == QLatin1String("normaloff"))
            paths << xml.readElementText().trimmed();
    }
    if (xml.hasError())
        paths << "<XML error in " + fileName + ": " + xml.errorString() + ">";
    return paths;
}

using PageBuilder = std::function<void(QWidget*)>;

// The expectations for one device page. pageFormBuilds runs the same checks on every case, so a
// new page needs only a new entry in PageCases.
struct PageCase {
    // Serves as the test row name and as the base of the snapshot file names.
    const char* name;
    PageBuilder build;
    // tabTitles and tabObjects run in parallel: index i of both describes tab i, so they need
    // equal lengths and the order of the form.
    QStringList tabTitles;
    QStringList tabObjects;
    QString picture;
    // Each label must carry exactly this text, line breaks and leading blanks included, and must
    // lie within the picture.
    QList<QPair<QString, QString>> pictureLabels; // object name, text
    QStringList statusLabels;
    // When true, the page must have each network name a second time under the "mMedia" prefix.
    bool media;
    // Checked both ways: a page with false here fails if it does contain the download link label.
    bool downloadLink;
};

// The generated Ui classes share no base class. Wrapping each setupUi in a function of one type
// lets pages of different classes sit in one list.
template <class Ui> PageBuilder Builder()
{
    return [](QWidget* widget) {
        Ui ui; // holds only pointers into the widget; the checks find children by name
        ui.setupUi(widget);
    };
}

// Builds the whole list anew on each call. The order is fixed, so the index stored by
// pageFormBuilds_data still finds the same page when pageFormBuilds calls this again.
QList<PageCase> PageCases()
{
    // The tab titles are shared between pages, but the tab object names differ from page to page
    // and are spelled out in each entry.
    const QStringList three = {"Network", "Update", "Info"};
    const QStringList four = {"Control Network", "Media Network", "Update", "Info"};
    const QStringList zarnStatus = {"mImageLanStatusLabel", "mZorLinkImageUSBStatusLabel", "mImageMediaLanStatusLabel"};
    return {
        {"ZorLinkUi",
         Builder<Ui::ZorLinkUi>(),
         three,
         {"mZorLinkNetworkTab", "mZorLinkUpdateTab", "mZorLinkInfoTab"},
         ":/media/images/ZorLink.png",
         {{"mImageUSBConfigLabel", "USB Config"},
          {"mImageLanLabel", "LAN"},
          {"mImageReadyLabel", "Ready"},
          {"mImageUSB1Label", "USB"},
          {"mImageUSB4Label", "USB"},
          {"mImagePort1Label", "Port 1"},
          {"mImagePort4Label", "Port 4"}},
         {"mImageLanStatusLabel", "mZorLinkImageUSBStatusLabel"},
         false,
         true},
        {"VarkUi",
         Builder<Ui::VarkUi>(),
         three,
         {"mNetworkTab", "mUpdateTab", "mInfoTab"},
         ":/media/images/vark_render_toolkit_v3.png",
         {{"mImageUSBConfigLabel", "USB\nConfig"},
          {"mImageLanLabel", "LAN"},
          {"mImageHDMILabel", "HDMI"},
          {"mImageSDILabel", " SDI"},
          {"mImageAudioLabel", "Audio"},
          {"mImageUSBStorageLabel", "USB\nStorage"},
          {"mImageSDCardLabel", "SD\nCard"},
          {"mImagePowerStatusLabel", "Power\nStatus"}},
         {"mImageLanStatusLabel", "mZorLinkImageUSBStatusLabel"},
         false,
         true},
        {"ZarnHdmiUi",
         Builder<Ui::ZarnHdmiUi>(),
         four,
         {"mNetworkTab", "mMediaNetworkTab", "mUpdateTab", "mInfoTab"},
         ":/media/images/zarn-hdmi-graphic.png",
         {{"mImageUSBConfigLabel", "USB"},
          {"mImageLanLabel", "Control\nLAN"},
          {"mImageHDMILabel", "HDMI"},
          {"mImageMediaLanLabel", "Media\nLAN"},
          {"mImageAudioLabel", "Audio"},
          {"mImagePowerStatusLabel", "Power\nStatus"}},
         zarnStatus,
         true,
         true},
        {"ZarnSdiUi",
         Builder<Ui::ZarnSdiUi>(),
         four,
         {"mNetworkTab", "mMediaNetworkTab", "mUpdateTab", "mInfoTab"},
         ":/media/images/zarn-sdi-graphic.png",
         {{"mImageUSBConfigLabel", "USB"},
          {"mImageLanLabel", "Control\nLAN"},
          {"mImageSDILabel", "SDI"},
          {"mImageMediaLanLabel", "Media\nLAN"},
          {"mImageAudioLabel", "Audio"},
          {"mImagePowerStatusLabel", "Power\nStatus"}},
         zarnStatus,
         true,
         true},
        {"UnknownUi",
         Builder<Ui::UnknownUi>(),
         three,
         {"mNetworkTab", "mVyk3dUpdateTab", "mVyk3dInfoTab"},
         ":/media/images/Unknowna.png",
         {{"mImageUSBLabel", "USB"}, {"mImageLanLabel", "LAN"}, {"mImageUnknownNameLabel", "Unknown"}},
         {"mImageLanStatusLabel", "mImageUSBStatusLabel"},
         false,
         false},
    };
}

// Object names every page has on its network (control LAN), update and info tabs.
const QStringList kNetworkNames = {"NetworkConfigGroupBox", "ModeLabel",
                                   "ModeComboBox",          "ModeStatus",
                                   "IpAddressLabel",        "IpAddressLineEdit",
                                   "IpAddressStatus",       "SubnetMaskLabel",
                                   "SubnetMaskLineEdit",    "SubnetMaskStatus",
                                   "GatewayIpLabel",        "GatewayIpLineEdit",
                                   "GatewayIpStatus",       "NetworkConfigApplyPushButton",
                                   "UPnPEnableLabel",       "UPnPEnableComboBox",
                                   "UPnPEnableStatus",      "MacAddressLabel",
                                   "MacAddressLineEdit",    "OpenWebPagePushButton"};
// These are complete object names, whereas those in kNetworkNames lack their prefix, which
// pageFormBuilds adds.
const QStringList kPageNames = {"mImageMainLabel",
                                "mImageSerialNumberLabel",
                                "mGroupBox",
                                "mUpdateCurrVersionLabel",
                                "mUpdateCurrVersionLineEdit",
                                "mUpdateProgressLabel",
                                "mUpdateProgressProgressBar",
                                "mUpdatePushButton",
                                "mUpdateProgressMessageLabel",
                                "mInfoNameLabel",
                                "mInfoNameLineEdit",
                                "mInfoSetNamePushButton",
                                "mInfoTypeLabel",
                                "mInfoTypeLineEdit",
                                "mInfoAuthenticationLabel",
                                "mInfoAuthenticationLineEdit",
                                "mInfoDisableAuthenticationPushButton",
                                "mInfoSafebootLabel",
                                "mInfoSafebootLineEdit",
                                "mInfoBootloaderLabel",
                                "mInfoBootloaderLineEdit"};

// findChild searches all levels below root and matches subclasses of T too. The warning tells a
// missing or wrongly typed child apart by name, which the bare null check in the caller does not
// show.
template <class T> T* Child(QWidget* root, const QString& name)
{
    auto* child = root->findChild<T*>(name);
    if (!child)
        qWarning("missing %s named %s", T::staticMetaObject.className(), qPrintable(name));
    return child;
}

// Every widget below root lies inside its parent (nothing cut off by the fixed positions).
QStringList WidgetsOutsideParent(QWidget* root)
{
    QStringList outside;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        QWidget* parent = widget->parentWidget();
        // Unnamed widgets are the inner parts of Qt's own widgets (combo box frames and the like).
        if (widget->isWindow() || !parent || widget->objectName().isEmpty() || widget->objectName().startsWith("qt_"))
            continue;
        // rect() starts at 0,0 and geometry() is given in the parent's coordinates, so the two
        // compare directly. In a parent 709 wide, a child at x 700 with width 10 ends at column
        // 709, one past the last column 708, and is reported.
        if (!parent->rect().contains(widget->geometry()))
            outside << widget->objectName();
    }
    return outside;
}

// Does nothing unless the environment variable is set, so ordinary runs write no files.
void SaveSnapshot(QWidget* widget, const QString& name)
{
    const QString dir = qEnvironmentVariable("QLIX_FORM_SNAPSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    widget->grab().save(QDir(dir).filePath(name + ".png"));
}

} // namespace

// Qt Test runs the private slots in order of declaration. A slot whose name ends in _data fills
// the table for the slot of the same name, which then runs once per row; a failed check leaves
// only the current row.
class TestAppResources : public QObject
{
    Q_OBJECT

private slots:
    void resourcePathLoads_data()
    {
        QTest::addColumn<QString>("path");
        QSet<QString> seen;
        // Forms and code share pictures, so a path gets one row, named after the first place that
        // mentions it. The code paths are added first: an icon used by both appears as "code
        // :/media/images/icon.png".
        const auto add = [&seen](const QString& path, const QString& from) {
            if (seen.contains(path))
                return;
            seen.insert(path);
            QTest::newRow(qPrintable(from + " " + path)) << path;
        };
        for (const QString& path : kCodeResourcePaths)
            add(path, "code");
        for (const QString& form : kFormFiles) {
            for (const QString& path : ResourcePathsOfForm(form))
                add(path, form);
        }
    }

    // The prefix check comes first so that the bracketed error entries from ResourcePathsOfForm
    // show their own text instead of a missing picture.
    void resourcePathLoads()
    {
        QFETCH(QString, path);
        QVERIFY2(path.startsWith(":/"), qPrintable(path));
        QVERIFY2(!QPixmap(path).isNull(), qPrintable("no picture at " + path));
    }

    // The lamp check compares only width with height. That the lamps load at all is established by
    // resourcePathLoads, so a new lamp belongs in kCodeResourcePaths as well.
    void pictureSizesFitTheirPlaces()
    {
        // The page pictures fill the picture label exactly; lamps are square for their 8 x 8 place;
        // the icon is large enough for the 64 x 64 About box.
        for (const PageCase& page : PageCases())
            QCOMPARE(QPixmap(page.picture).size(), QSize(671, 248));
        for (const char* lamp : {":/media/images/ledgreen.png", ":/media/images/ledgreendown.png"}) {
            const QSize size = QPixmap(lamp).size();
            QCOMPARE(size.width(), size.height());
        }
        QVERIFY(QPixmap(":/media/images/icon.png").width() >= 64);
    }

    // The fixed positions stack without overlap: the page containers end at 40 + 470 = 510, the
    // status label runs from 513 to 533, and the register box from 538 to 651, within the window
    // height of 667.
    void mainFormBuilds()
    {
        QMainWindow window;
        Ui::MainWindowUi ui;
        ui.setupUi(&window);
        QCOMPARE(window.windowTitle(), QString("YLO Qlix-Setup"));
        QVERIFY(!window.windowIcon().isNull());
        QCOMPARE(window.size(), QSize(709, 667));

        // The cast gives null for a plain combo box, so this proves that the form uses the custom
        // class.
        QVERIFY(qobject_cast<YLOComboBox*>(ui.mGlobalDeviceComboBox));
        QCOMPARE(ui.mGlobalDeviceComboBox->geometry(), QRect(510, 10, 190, 26));
        QCOMPARE(ui.mGlobalStatusLabel->geometry(), QRect(20, 513, 671, 20));
        QCOMPARE(ui.mGlobalStatusLabel->text(), QString("Global status information goes here."));
        QCOMPARE(ui.mImageSafebootModeLabel->text(), QString("SAFEBOOT MODE"));
        QCOMPARE(ui.mRegisterGroupBox->geometry(), QRect(20, 538, 671, 113));
        for (QWidget* container :
             {ui.mZorLinkWidget, ui.mVarkWidget, ui.mZarnHdmiWidget, ui.mZarnSdiWidget, ui.mUnknownWidget}) {
            QCOMPARE(container->geometry(), QRect(0, 40, 709, 470));
            QCOMPARE(container->parentWidget(), &window); // direct children, moved below the menu bar
        }
        QCOMPARE(ui.mUpdateAllButton->text(), QString("Update All"));
        QCOMPARE(ui.mAutoUpdateCheckBox->text(), QString("Auto Update"));
        // Sixteen register rows of four widgets, numbered 0 to 15, such as mPokePushButton0. The
        // failure message gives only the name prefix, not the number.
        for (int i = 0; i < 16; ++i) {
            for (const char* row : {"mAddressLineEdit", "mPokeValueLineEdit", "mPokePushButton", "mPeekValueLabel"})
                QVERIFY2(ui.mRegisterGroupBox->findChild<QWidget*>(row + QString::number(i)), row);
        }
        QVERIFY(WidgetsOutsideParent(&window).isEmpty());
        SaveSnapshot(&window, "MainWindowUi");
    }

    // Rows carry an index rather than the case itself, because a column type must be known to Qt's
    // meta-type system and PageCase is not registered there.
    void pageFormBuilds_data()
    {
        QTest::addColumn<int>("index");
        const QList<PageCase> cases = PageCases();
        for (int i = 0; i < cases.size(); ++i)
            QTest::newRow(cases[i].name) << i;
    }

    void pageFormBuilds()
    {
        QFETCH(int, index);
        const PageCase page = PageCases().at(index);
        QWidget container;
        page.build(&container);
        // The same size as the page containers of the main window, so a page fills its container
        // exactly.
        QCOMPARE(container.size(), QSize(709, 470));
        QCOMPARE(container.windowTitle(), QString("Qlix Config"));
        QCOMPARE(container.styleSheet(), QString("font: 11pt;"));

        // Expands the short names: "ModeComboBox" becomes "mModeComboBox" and, on pages with a
        // media network, also "mMediaModeComboBox". That makes 41 names for a page without media
        // and 61 with it.
        QStringList names = kPageNames;
        for (const QString& name : kNetworkNames) {
            names << "m" + name;
            if (page.media)
                names << "mMedia" + name;
        }
        for (const QString& name : names)
            QVERIFY2(container.findChild<QWidget*>(name), qPrintable("missing " + name));

        auto* tabs = Child<QTabWidget>(&container, "mGroupBox");
        QVERIFY(tabs);
        // 277 + 193 = 470, so the tabs reach exactly to the bottom edge of the page.
        QCOMPARE(tabs->geometry(), QRect(20, 277, 671, 193));
        // The count has to match before the loop, which indexes the expected titles and object
        // names by tab number.
        QCOMPARE(tabs->count(), page.tabTitles.size());
        for (int i = 0; i < tabs->count(); ++i) {
            QCOMPARE(tabs->tabText(i), page.tabTitles[i]);
            QCOMPARE(tabs->widget(i)->objectName(), page.tabObjects[i]);
        }

        auto* picture = Child<QLabel>(&container, "mImageMainLabel");
        QVERIFY(picture);
        QVERIFY(!picture->pixmap().isNull());
        // Compares sizes only, so it does not tell apart two page pictures of equal dimensions.
        QCOMPARE(picture->pixmap().size(), QPixmap(page.picture).size());
        for (const auto& [name, text] : page.pictureLabels) {
            auto* label = Child<QLabel>(&container, name);
            QVERIFY(label);
            QCOMPARE(label->text(), text);
            // geometry() is relative to the parent, so the comparison holds only while the label
            // and the picture have the same parent.
            QVERIFY2(picture->geometry().contains(label->geometry()), qPrintable(name + " leaves the picture"));
        }
        for (const QString& name : page.statusLabels) {
            auto* label = Child<QLabel>(&container, name);
            QVERIFY(label);
            QCOMPARE(label->text(), QString("Connected"));
        }

        auto* mode = Child<QComboBox>(&container, "mModeComboBox");
        // Child also accepts subclasses of QComboBox; this cast narrows the check to the custom
        // class.
        QVERIFY(qobject_cast<YLOComboBox*>(mode));
        QCOMPARE(mode->count(), 2);
        QCOMPARE(mode->itemText(0), QString("DHCP"));
        QCOMPARE(mode->itemText(1), QString("Static"));
        auto* upnp = Child<QComboBox>(&container, "mUPnPEnableComboBox");
        QCOMPARE(upnp->itemText(0), QString("Enable"));
        QCOMPARE(upnp->itemText(1), QString("Disable"));
        auto* mac = Child<QLineEdit>(&container, "mMacAddressLineEdit");
        // In a Qt input mask H demands a hexadecimal digit, and the character after the semicolon
        // stands in for blanks.
        QCOMPARE(mac->inputMask(), QString("HH:HH:HH:HH:HH:HH;_"));
        QVERIFY(mac->isReadOnly());
        auto* progress = Child<QProgressBar>(&container, "mUpdateProgressProgressBar");
        QCOMPARE(progress->maximum(), 320);
        QCOMPARE(progress->value(), 0);
        QCOMPARE(Child<QLineEdit>(&container, "mInfoNameLineEdit")->maxLength(), 63);
        // "Browse..." with its keyboard mnemonic.
        QCOMPARE(Child<QPushButton>(&container, "mUpdatePushButton")->text(), QString("&Browse..."));

        // Uses findChild directly rather than Child, because on some pages the label is rightly
        // absent and should cause no warning.
        auto* link = container.findChild<QLabel*>("mUpdateSofwareDownloadLinkLabel");
        QCOMPARE(link != nullptr, page.downloadLink);
        if (link) {
            QVERIFY(link->openExternalLinks());
            QVERIFY(link->text().contains("<a href=\"https://"));
        }
        container.show(); // lays out the tab pages
        QVERIFY(QTest::qWaitForWindowExposed(&container));
        SaveSnapshot(&container, page.name);
        // Starts at 1 because the snapshot just taken covers the page as first shown. The files
        // are named like VarkUi_tab1.png, and each later tab becomes current once before the
        // geometry check below.
        for (int i = 1; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            SaveSnapshot(&container, QString("%1_tab%2").arg(page.name).arg(i));
        }
        QVERIFY2(WidgetsOutsideParent(&container).isEmpty(), qPrintable(WidgetsOutsideParent(&container).join(", ")));
    }

    // The layout margins and spacing are compared as well as the size, since they decide where the
    // icon and the text land in the dialog.
    void aboutFormBuilds()
    {
        QDialog dialog;
        Ui::QlixAboutUi ui;
        ui.setupUi(&dialog);
        QCOMPARE(dialog.size(), QSize(420, 180));
        QVERIFY(ui.mIconLabel);
        QVERIFY(ui.mTextEdit->isReadOnly());
        QCOMPARE(ui.mTextEdit->styleSheet(), QString("border: none;background-color: rgba(0,0,0,0);"));
        QCOMPARE(ui.mLayout->spacing(), 20);
        QCOMPARE(ui.mLayout->contentsMargins(), QMargins(20, 20, 20, 20));
    }

    void manualsWritten()
    {
        for (const char* file :
             {"YLO_Zor-Link_manual_v1.0.pdf", "YLO_VARK_manual_v1.0.pdf", "YLO_ZARN-HDMI_and_SDI_Manual_v1.0.pdf"}) {
            QFile pdf(QDir(QLIX_DOCUMENTATION_DIR).filePath(file));
            QVERIFY2(pdf.open(QIODevice::ReadOnly), file);
            // A PDF file begins with these five bytes. A shorter file returns fewer bytes and
            // fails the comparison too; size() below still counts the whole file, whatever has
            // been read.
            QVERIFY2(pdf.read(5) == "%PDF-", file);
            QVERIFY2(pdf.size() > 20000, file); // text, fonts and the module pictures
        }
    }
};

// Supplies main with the application object that must exist before widgets and pixmaps are
// created. The moc output is included after it because the Q_OBJECT class is defined in a source
// file, not a header.
QTEST_MAIN(TestAppResources)
#include "test_app_resources.moc"
