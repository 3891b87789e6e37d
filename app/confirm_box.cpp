#include "confirm_box.h"

#include <QCoreApplication>
#include <QPushButton>

bool ConfirmBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                bool confirmIsDefault)
{
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText); // the text may quote module texts
    QPushButton* confirm =
        box.addButton(QCoreApplication::translate("MainWindow", "&Confirm"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QCoreApplication::translate("MainWindow", "&Cancel"), QMessageBox::RejectRole);
    box.setEscapeButton(cancel);
    // Otherwise Cancel is the default: the box would make its first button the default itself.
    box.setDefaultButton(confirmIsDefault ? confirm : cancel);
    box.exec();
    return box.clickedButton() == confirm;
}
