// The device pages by keyboard and screen reader, on one window against a simulated module of
// every type: Tab walks through every enabled control of every tab, Ctrl+D reaches the module
// selector, the pictures and lamps have accessible names, and the field labels their buddies.
#include "main_window.h"
#include "sim_window_suite.h"
#include "window_driver.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The controls of the shown tab that a user can reach: shown, enabled and taking Tab focus.
QList<QWidget*> ReachableControls(QWidget* tab)
{
    QList<QWidget*> controls;
    for (QWidget* widget : tab->findChildren<QWidget*>()) {
        if (widget->focusProxy() || !widget->isVisible() || !widget->isEnabled())
            continue;
        if ((widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            controls << widget;
    }
    return controls;
}

// Presses Tab from the tab bar until the focus is back on it (or far too many presses); returns
// the widgets that had the focus on the way.
QList<QWidget*> TabWalk(QTabWidget* tabs, int limit)
{
    QList<QWidget*> visited;
    tabs->tabBar()->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < limit; ++i) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused)
            break;
        QTest::keyClick(focused, Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        if (next == tabs->tabBar())
            break;
        visited << next;
    }
    return visited;
}

QString Names(const QList<QWidget*>& widgets)
{
    QStringList names;
    for (const QWidget* widget : widgets)
        names << widget->objectName();
    return names.join(' ');
}

QString AccessibleName(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

class PageAccess : public SimWindowSuite
{
protected:
    static void SetUpTestSuite()
    {
        StartSuite({"type=ZORLINK,name=Studio Zor,serial=10000001", "type=VARK,name=Stage VARK,serial=10000002",
                    "type=DRAVENIK,name=ZARN Demo,serial=10000003", "type=DRAVENIK-SDI,name=SDI Demo,serial=10000004",
                    "type=VYK3,name=Mystery,serial=10000005"});
        if (HasFatalFailure())
            return;
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    static void TearDownTestSuite() { StopSuite(); }
};

} // namespace

TEST_F(PageAccess, TabReachesEveryEnabledControlOfEveryTabOfEveryPage)
{
    const int count = window->GlobalDeviceComboBox()->count();
    ASSERT_EQ(count, 5);
    QSet<int> types;
    qsizetype reachable = 0; // the Unknown page's Update tab has none: its button stays disabled
    for (int entry = 0; entry < count; ++entry) {
        ASSERT_TRUE(WindowDriver::SelectEntry(*window, entry));
        WindowDriver::Settle(*window, 300);
        types << window->ModuleType();
        QTabWidget* tabs = window->ShownPage().groupBox;
        for (int index = 0; index < tabs->count(); ++index) {
            tabs->setCurrentIndex(index);
            WindowDriver::Settle(*window, 50);
            SCOPED_TRACE(QString("page %1, tab %2").arg(window->ModuleType()).arg(tabs->tabText(index)).toStdString());
            const QList<QWidget*> controls = ReachableControls(tabs->currentWidget());
            reachable += controls.size();
            const QList<QWidget*> visited = TabWalk(tabs, 100);
            for (QWidget* control : controls)
                EXPECT_TRUE(visited.contains(control))
                    << control->objectName().toStdString() << " not reached; walk: " << Names(visited).toStdString();
        }
        tabs->setCurrentIndex(0);
    }
    EXPECT_EQ(types.size(), 5) << "every page type visited once";
    EXPECT_GT(reachable, 40);
}

TEST_F(PageAccess, CtrlDMovesTheFocusToTheModuleSelector)
{
    QTabWidget* tabs = window->ShownPage().groupBox;
    tabs->tabBar()->setFocus(Qt::TabFocusReason);
    ASSERT_NE(QApplication::focusWidget(), window->GlobalDeviceComboBox());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), window->GlobalDeviceComboBox());
    EXPECT_FALSE(AccessibleName(window->GlobalDeviceComboBox()).isEmpty());
}

TEST_F(PageAccess, PicturesAndLampsHaveAccessibleNamesAndFieldLabelsTheirBuddies)
{
    for (QWidget* page : {window->Page(eModuleZorLink).container, window->Page(eModuleVark).container,
                          window->Page(eModuleZarnHdmi).container, window->Page(eModuleZarnSdi).container,
                          window->Page(eModuleUnknown).container}) {
        int pictures = 0;
        for (QLabel* label : page->findChildren<QLabel*>()) {
            SCOPED_TRACE((page->objectName() + "/" + label->objectName()).toStdString());
            const bool pictureOnly = !label->pixmap().isNull() && label->text().isEmpty();
            // Everything on the module picture but the version line: ports, lamps, link states.
            const bool onPicture =
                label->objectName().startsWith("mImage") && label->objectName() != "mImageSerialNumberLabel";
            if (pictureOnly)
                ++pictures;
            // A screen reader names each of them; the picture and the lamps by a name of their own.
            if (pictureOnly || onPicture) {
                EXPECT_FALSE(AccessibleName(label).isEmpty());
            }
            if (pictureOnly || label->objectName().contains("Status")) {
                EXPECT_FALSE(label->accessibleName().isEmpty());
            }
            // A field label ("IP Address:") names the field next to it.
            if (!onPicture && label->text().endsWith(':')) {
                EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
            }
        }
        EXPECT_GE(pictures, 1) << page->objectName().toStdString() << ": the module picture";
    }
}

TEST_F(PageAccess, TheLanLampSaysWhetherTheLinkIsUp)
{
    ASSERT_TRUE(WindowDriver::SelectEntry(*window, 0));
    QLabel* lamp = window->ShownPage().control.lanStatusLabel;
    ASSERT_TRUE(WindowDriver::WaitFor([&] { return lamp->text() == "Connected"; }, 5000));
    EXPECT_EQ(lamp->accessibleName(), "LAN connected");
    ASSERT_TRUE(sim->SetParam("10000001", "link", "0"));
    EXPECT_TRUE(WindowDriver::WaitFor([&] { return lamp->text() == "Disconnected"; }, 5000));
    EXPECT_EQ(lamp->accessibleName(), "LAN disconnected");
    ASSERT_TRUE(sim->SetParam("10000001", "link", "1"));
    EXPECT_TRUE(WindowDriver::WaitFor([&] { return lamp->accessibleName() == "LAN connected"; }, 5000));
}

// A screen reader announces each label that shows a value of the module with that value, and
// follows it when the module changes; the buttons whose text names no outcome say what they start.
TEST_F(PageAccess, ValueLabelsAnnounceTheirValueAndButtonsWhatTheyStart)
{
    ASSERT_TRUE(WindowDriver::SelectEntry(*window, 2)); // the ZARN-HDMI: both LANs
    const DevicePage& page = window->ShownPage();
    ASSERT_TRUE(WindowDriver::WaitFor([&] { return !page.media.ipAddressStatus->text().isEmpty(); }, 5000));
    struct ValueLabel {
        QLabel* label;
        const char* name;
    };
    const ValueLabel labels[] = {{page.control.modeStatus, "Current IP address type"},
                                 {page.control.ipAddressStatus, "Current IP address"},
                                 {page.control.subnetMaskStatus, "Current subnet mask"},
                                 {page.control.gatewayIpStatus, "Current gateway"},
                                 {page.control.uPnPEnableStatus, "Current UPnP host state"},
                                 {page.media.ipAddressStatus, "Current IP address"},
                                 {page.media.gatewayIpStatus, "Current gateway"}};
    for (const ValueLabel& v : labels) {
        SCOPED_TRACE(v.label->objectName().toStdString());
        ASSERT_FALSE(v.label->text().isEmpty());
        EXPECT_EQ(AccessibleName(v.label), QString("%1: %2").arg(v.name, v.label->text()));
    }
    ASSERT_TRUE(sim->SetParam("10000003", "address", "192.0.2.77"));
    EXPECT_TRUE(WindowDriver::WaitFor(
        [&] { return AccessibleName(page.control.ipAddressStatus) == "Current IP address: 192.0.2.77"; }, 5000))
        << AccessibleName(page.control.ipAddressStatus).toStdString();

    for (int type : {eModuleZorLink, eModuleVark, eModuleZarnHdmi, eModuleZarnSdi, eModuleUnknown}) {
        for (QPushButton* button :
             {window->Page(type).updatePushButton, window->Page(type).infoDisableAuthenticationPushButton}) {
            SCOPED_TRACE(button->objectName().toStdString());
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
            ASSERT_NE(face, nullptr);
            EXPECT_GT(face->text(QAccessible::Description).size(), button->text().size() + 20);
        }
    }
}

// A module of a type this program does not know is shown as such, with the type it gave.
TEST_F(PageAccess, UnknownTypeShowsTheTypeTheModuleGave)
{
    ASSERT_TRUE(WindowDriver::SelectEntry(*window, 4));
    ASSERT_EQ(window->ModuleType(), eModuleUnknown);
    EXPECT_TRUE(
        WindowDriver::WaitFor([&] { return window->ShownPage().infoTypeLineEdit->text() == "Unknown (VYK3)"; }, 5000))
        << window->ShownPage().infoTypeLineEdit->text().toStdString();
}
