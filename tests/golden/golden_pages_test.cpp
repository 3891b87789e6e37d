// What each module receives when the window starts, when the user switches modules, and from the
// page actions: static addresses on each LAN, names, authentication, the factory revert and the
// web page buttons.
#include "golden_window.h"
#include "modal_responder.h"

#include <QAction>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

namespace {

// Takes the URLs the window hands to the desktop's browser, so that none opens.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    UrlCatcher() { QDesktopServices::setUrlHandler("http", this, "Open"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler("http"); }
    QList<QUrl> urls;

public slots:
    void Open(const QUrl& url) { urls << url; }
};

} // namespace

// Each suite has a window of its own, so that suites run side by side and alone alike.
class GoldenPages : public GoldenWindow
{
protected:
    static void SetUpTestSuite() { StartSuite(); }
    static void TearDownTestSuite() { StopSuite(); }
};

// The window started with "-m": the pages also show the safe-boot and boot loader versions.
class GoldenManufacturing : public GoldenWindow
{
protected:
    static void SetUpTestSuite() { StartSuite(1); }
    static void TearDownTestSuite() { StopSuite(); }
};

class GoldenAdmin : public GoldenWindow
{
protected:
    static void SetUpTestSuite() { StartSuite(); }
    static void TearDownTestSuite() { StopSuite(); }

    // Types a name into the Info tab and clicks "Set System Name".
    static void SetName(const QString& typed)
    {
        QLineEdit* edit = Page().infoNameLineEdit;
        edit->clear();
        edit->insert(typed);
        Page().infoSetNamePushButton->click();
    }
};

TEST_F(GoldenPages, StartAndSelectTheOneLanModule)
{
    RecordFrom(0, "start_and_select", kOneLan, [] {
        // The connected module's first poll finds its values; the next finds nothing new.
        const GoldenModule* first = WaitFirstPoll();
        ASSERT_NE(first, nullptr);
        ASSERT_NE(Settle(*first), std::string::npos);
        ASSERT_TRUE(Choose(kOneLan));
    });
}

TEST_F(GoldenManufacturing, StartAndSelectEachModule)
{
    RecordFrom(0, "manufacturing_mode", kOneLan, [] {
        const GoldenModule* first = WaitFirstPoll();
        ASSERT_NE(first, nullptr);
        ASSERT_NE(Settle(*first), std::string::npos);
        ASSERT_TRUE(Choose(kOneLan));
    });
    Record(
        "manufacturing_mode", kTwoLan, [] { ASSERT_TRUE(Choose(kTwoLan)); }, &kTwoLan, &kOneLan);
}

TEST_F(GoldenPages, SelectAnotherModule)
{
    for (const GoldenModule* module : kModules) {
        ASSERT_TRUE(Select(*module));
        const GoldenModule& other = Other(*module);
        Record(
            "select_another", *module, [&] { ASSERT_TRUE(Choose(other)); }, &other);
    }
}

TEST_F(GoldenPages, StaticApplyOnEachLan)
{
    const struct {
        const GoldenModule* module;
        bool media;
        const char* scenario;
        const char* address;
        const char* mask;
        const char* gateway;
    } cases[] = {
        {&kOneLan, false, "static_apply", "192.168.60.11", "255.255.255.0", "192.168.60.1"},
        {&kTwoLan, false, "static_apply", "192.168.61.12", "255.255.255.0", "192.168.61.1"},
        {&kTwoLan, true, "static_apply_media", "10.61.0.12", "255.255.0.0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scenario);
        ASSERT_TRUE(Select(*c.module));
        Record(c.scenario, *c.module, [&] {
            const NetworkTab& tab = c.media ? Page().media : Page().control;
            ChooseMode(tab, 1);
            tab.ipAddressLineEdit->setText(c.address);
            tab.subnetMaskLineEdit->setText(c.mask);
            tab.gatewayIpLineEdit->setText(c.gateway);
            ModalResponder boxes({"&Confirm"});
            tab.applyPushButton->click();
            EXPECT_TRUE(boxes.Done());
            EXPECT_TRUE(Status().contains(c.address)) << Status().toStdString();
        });
    }
}

TEST_F(GoldenAdmin, RenameAndBlankRename)
{
    for (const GoldenModule* module : kModules) {
        ASSERT_TRUE(Select(*module));
        Record("rename", *module, [] { SetName("Golden Renamed"); });
        // A blank field sends nothing and shows the module's name again.
        Record("blank_rename", *module, [] { SetName("   "); });
    }
}

TEST_F(GoldenAdmin, DisableAuthentication)
{
    for (const GoldenModule* module : kModules) {
        ASSERT_TRUE(Select(*module));
        ASSERT_TRUE(sim->SetParam(module->serial, "webauth", "1"));
        QPushButton* disable = Page().infoDisableAuthenticationPushButton;
        ASSERT_TRUE(WaitFor([&] { return disable->isEnabled(); }, 5000));
        ASSERT_NE(Settle(*module), std::string::npos);
        Record("disable_authentication", *module, [&] {
            ModalResponder boxes({"&Confirm", "&OK"});
            disable->click();
            EXPECT_TRUE(boxes.Done());
        });
    }
}

TEST_F(GoldenAdmin, RevertToFactorySettings)
{
    for (const GoldenModule* module : kModules) {
        ASSERT_TRUE(Select(*module));
        Record("revert", *module, [] {
            ModalResponder boxes({"&Confirm"});
            MenuAction("&Revert to Factory Settings")->trigger();
            EXPECT_TRUE(boxes.Done());
            EXPECT_TRUE(Status().contains("reverted to factory settings")) << Status().toStdString();
        });
    }
}

TEST_F(GoldenPages, OpenWebPage)
{
    for (const GoldenModule* module : kModules) {
        ASSERT_TRUE(Select(*module));
        Record("open_web_page", *module, [] {
            UrlCatcher catcher;
            Page().control.openWebPagePushButton->click();
            if (Page().hasMedia())
                Page().media.openWebPagePushButton->click();
            EXPECT_EQ(catcher.urls.size(), Page().hasMedia() ? 2 : 1);
        });
    }
}

#include "golden_pages_test.moc"
