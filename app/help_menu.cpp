// The Help menu: the About box and the manual of the connected module's type.
#include "main_window.h"

#include "app_if.h"
#include "qlix_about.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#ifndef QLIX_INSTALLED_MANUAL_DIR
#define QLIX_INSTALLED_MANUAL_DIR ""
#endif

#ifndef QLIX_ORGANISATION_NAME
#define QLIX_ORGANISATION_NAME "YLO Video Systems"
#endif

// Only one leading lower-case "v" is dropped; a version without it is shown unchanged.
bool MainWindow::About()
{
    // The version string carries its own "v": the line reads "Version 1.0.0.0".
    QString version = mVersionString;
    if (version.startsWith(QLatin1Char('v')))
        version.remove(0, 1);
    // The three-text arg() fills all markers in one pass, so a "%" sequence inside the version is
    // not taken for a marker.
    const QString text = tr("<p><b>%1</b></p>"
                            "<p>Version %2</p>"
                            "<p>Set-up utility for the Qlix family of network video converters.</p>"
                            "<p>Copyright &copy; %3. All rights reserved.</p>")
                             .arg("YLO Qlix-Setup", version, QLIX_ORGANISATION_NAME);
    QlixAbout about(this, windowIcon(), tr("About Qlix-Setup"), text);
    about.exec();
    return true;
}

// Builds the name without looking at the disk. Both Zarn types share one manual, and a type
// without a case, eModuleUnknown included, gets the Zor-Link one. For example, eModuleVark in
// /opt/doc gives /opt/doc/YLO_VARK_manual_v1.0.pdf.
static QString ManualFile(int type, const QString& dir)
{
    const QString prefix = QString("%1/YLO").arg(dir);
    switch (type) {
    case eModuleVark:
        return QString("%1_VARK_manual_v1.0.pdf").arg(prefix);
    case eModuleZarnHdmi:
    case eModuleZarnSdi:
        return QString("%1_ZARN-HDMI_and_SDI_Manual_v1.0.pdf").arg(prefix);
    default:
        return QString("%1_Zor-Link_manual_v1.0.pdf").arg(prefix);
    }
}

QString MainWindow::InstalledManualDir()
{
    return QString::fromUtf8(QLIX_INSTALLED_MANUAL_DIR);
}

QString MainWindow::ManualPath() const
{
    const int type = mCmdEngine ? mCmdEngine->GetModuleId() : int(eModuleUnknown);
    const QString local =
        ManualFile(type, QString("%1/documentation").arg(mAppIF ? mAppIF->GetCurrentDir() : QString()));
    // A copy below the working directory wins even when an installed one exists.
    if (QFileInfo::exists(local) || mInstalledManualDir.isEmpty())
        return local;
    // Started from the desktop menu the working directory is the home folder: use the copy the
    // package installed when there is none below the working directory.
    const QString installed = ManualFile(type, mInstalledManualDir);
    // With neither copy present the local path is returned, so the warning in Manual() names that
    // place.
    return QFileInfo::exists(installed) ? installed : local;
}

// Failures show in a message box, not in the result, which is true on each path.
bool MainWindow::Manual()
{
    const QString path = ManualPath();
    // Checked first, so that a missing file is told apart from a failed opener.
    if (!QFileInfo::exists(path)) {
        QMessageBox::warning(this, tr("Manual"), tr("The manual was not found. It belongs at:\n%1").arg(path),
                             QMessageBox::Ok);
        return true;
    }
    const QUrl url = QUrl::fromLocalFile(path);
    // When mDocumentOpener is set it replaces the desktop service, and a false result from either
    // leads to the same warning.
    const bool opened = mDocumentOpener ? mDocumentOpener(url) : QDesktopServices::openUrl(url);
    if (!opened)
        QMessageBox::warning(this, tr("Manual"),
                             tr("No program to show PDF files was found. Install a PDF viewer, or open the "
                                "manual yourself:\n%1")
                                 .arg(path),
                             QMessageBox::Ok);
    return true;
}
