#pragma once

#include <QString>
#include <QStringList>

class MainWindow;

// Saves a PNG of every tab of the page of each module in the window's combo box, named
// "<nn>-<page>-<tab>.png", then one of the "No Device" state. Returns the files written.
// The "No Device" state is reached by pointing the simulated port folder at an empty folder and
// refreshing, so it is taken last.
QStringList SavePageShots(MainWindow& window, const QString& dir);

// Saves one PNG of the window as it is now.
QString SaveWindowShot(MainWindow& window, const QString& dir, const QString& name);
