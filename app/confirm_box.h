#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// Shows a box with the buttons "&Confirm" and "&Cancel"; Escape and closing the box mean "&Cancel".
// Returns true when the user chose "&Confirm". Enter chooses "&Confirm" when confirmIsDefault,
// "&Cancel" otherwise.
bool ConfirmBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                bool confirmIsDefault = true);
