/*
 * Walks a live MainWindow through the entries of its device combo box and saves the tabs of the
 * page shown for each. SavePageShots selects an entry and lets the page settle, SaveTabs steps
 * through its tabs, and SaveWindowShot grabs the window for each one. The last round changes an
 * environment variable of the whole process and refreshes the window, so it has to follow the
 * module loop.
 */
#include "page_shots.h"

#include "main_window.h"
#include "window_driver.h"

#include <QComboBox>
#include <QDir>
#include <QPixmap>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// Tab names in any language as plain ASCII file names: "Réseau média" gives "Reseau_media".
QString FileSafe(QString text)
{
    text = text.normalized(QString::NormalizationForm_KD);
    text.remove(QRegularExpression("\\p{Mn}")); // the accents, split off their letters above
    // A whole run becomes one underscore, so "A / B" gives "A_B".
    text.replace(QRegularExpression("[^A-Za-z0-9]+"), "_");
    return text;
}

QString PageName(int type)
{
    switch (type) {
    case 1:
        return "ZorLink";
    case 2:
        return "Vark";
    case 3:
        return "ZarnHdmi";
    case 4:
        return "ZarnSdi";
    default:
        return "Unknown";
    }
}

// Every tab of the shown page, then back to the tab the page had.
QStringList SaveTabs(MainWindow& window, const QString& dir, const QString& prefix)
{
    QStringList files;
    QTabWidget* tabs = window.ShownPage().groupBox;
    const int original = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        // Pumps events so the new tab is laid out and painted before the grab.
        WindowDriver::Settle(window, 100);
        files << SaveWindowShot(window, dir, prefix + "-" + FileSafe(tabs->tabText(i)));
    }
    tabs->setCurrentIndex(original);
    return files;
}

} // namespace

QString SaveWindowShot(MainWindow& window, const QString& dir, const QString& name)
{
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(name + ".png");
    window.grab().save(path);
    return path;
}

QStringList SavePageShots(MainWindow& window, const QString& dir)
{
    QStringList files;
    if (!WindowDriver::WaitShown(window) || !WindowDriver::WaitIdle(window))
        return files;

    const int count = window.GlobalDeviceComboBox()->count();
    for (int i = 0; i < count; ++i) {
        // An entry that does not connect in time yields no files, but the others keep their
        // numbers.
        if (!WindowDriver::SelectEntry(window, i))
            continue;
        WindowDriver::Settle(window, 2500); // two status refreshes
        // Entry 0 of type 1 gives "01-ZorLink".
        const QString prefix = QString("%1-%2").arg(i + 1, 2, 10, QChar('0')).arg(PageName(window.ModuleType()));
        files << SaveTabs(window, dir, prefix);
    }

    // Must outlive the refresh below; its destructor deletes the folder.
    QTemporaryDir empty;
    const QByteArray previous = qgetenv("QLIX_VIRTUAL_PORT_DIR");
    qputenv("QLIX_VIRTUAL_PORT_DIR", empty.path().toLocal8Bit());
    window.Refresh();
    WindowDriver::WaitIdle(window);
    WindowDriver::Settle(window, 300);
    files << SaveTabs(window, dir, "99-NoDevice");
    qputenv("QLIX_VIRTUAL_PORT_DIR", previous);
    return files;
}
