/*
 * Prepares the widgets of a device page and later refreshes them with module values.
 * InitDevicePage() sets validators, read-only fields, the current tab and the hidden rows through
 * the pointers in DevicePage, so the page must be filled first. The text and index setters compare
 * before they write, so a refresh with unchanged values leaves the widget alone.
 */
#include "device_page.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTabWidget>

const char* const kIpAddressPattern = "^(?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.){3}"
                                      "(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)$";
const char* const kSubnetMaskPattern =
    "^(254|252|248|240|224|192|128)\\.0\\.0\\.0|255\\.(254|252|248|240|224|192|128|0)\\.0\\.0|"
    "255\\.255\\.(254|252|248|240|224|192|128|0)\\.0|255\\.255\\.255\\.(254|252|248|240|224|192|128|0)";

namespace {

// setValidator() takes no ownership, so the validators get owner as their parent and are freed
// with it.
void SetValidators(const NetworkTab& tab, QObject* owner)
{
    const QRegularExpression ipPattern(kIpAddressPattern);
    const QRegularExpression maskPattern(kSubnetMaskPattern);
    tab.ipAddressLineEdit->setValidator(new QRegularExpressionValidator(ipPattern, owner));
    tab.gatewayIpLineEdit->setValidator(new QRegularExpressionValidator(ipPattern, owner));
    tab.subnetMaskLineEdit->setValidator(new QRegularExpressionValidator(maskPattern, owner));
    tab.macAddressLineEdit->setReadOnly(true);
}

} // namespace

void InitDevicePage(DevicePage& page, int currentTabIndex, bool manufacturingMode)
{
    SetValidators(page.control, page.form);
    if (page.hasMedia())
        SetValidators(page.media, page.form);

    page.infoTypeLineEdit->setReadOnly(true);
    page.infoAuthenticationLineEdit->setReadOnly(true);
    page.infoSafebootLineEdit->setReadOnly(true);
    page.infoBootloaderLineEdit->setReadOnly(true);

    // The remembered index is shared by pages with three and four tabs: out of range means first tab.
    const bool known = currentTabIndex >= 0 && currentTabIndex < page.groupBox->count();
    // Index 3, remembered on a four-tab page, becomes 0 on a page with three tabs.
    page.groupBox->setCurrentIndex(known ? currentTabIndex : 0);

    page.updateProgressMessageLabel->setText(QString());
    // What the two buttons whose text names no outcome start, for screen readers.
    page.updatePushButton->setAccessibleDescription(
        QCoreApplication::translate("MainWindow", "Choose a firmware file and update the module's firmware with it"));
    page.infoDisableAuthenticationPushButton->setAccessibleDescription(QCoreApplication::translate(
        "MainWindow", "Turn off the password of the module's web page and reset it to the factory password"));

    if (!manufacturingMode) {
        page.infoSafebootLabel->hide();
        page.infoSafebootLineEdit->hide();
        page.infoBootloaderLabel->hide();
        page.infoBootloaderLineEdit->hide();
    }

    if (page.hasMedia()) {
        page.media.uPnPEnableLabel->hide();
        page.media.uPnPEnableStatus->hide();
        page.media.uPnPEnableComboBox->hide();
    }
}

void SetTextIfDifferent(QLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}

void ShowModuleValue(QLabel* label, const QString& value)
{
    SetTextIfDifferent(label, value);
    // The label's accessible name says what the value is; a screen reader reads the value with it.
    QVariant name = label->property("valueName");
    if (!name.isValid()) {
        name = label->accessibleName();
        label->setProperty("valueName", name);
    }
    const QString what = name.toString();
    // An empty value restores the plain name, without a dangling colon. The two-argument arg()
    // substitutes in one pass, so a "%1" inside value stays as it is.
    if (what.isEmpty() || value.isEmpty())
        label->setAccessibleName(what);
    else
        label->setAccessibleName(QCoreApplication::translate("MainWindow", "%1: %2").arg(what, value));
}

// setText() also moves the cursor to the end and clears the selection and undo history, so
// skipping an equal text keeps the user's editing position.
void SetTextIfDifferent(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}

void SetIndexIfDifferent(QComboBox* combo, int index)
{
    if (combo->currentIndex() != index)
        combo->setCurrentIndex(index);
}
