#pragma once

#include "ui_qlix_about_ui.h"

#include <QDialog>
#include <QIcon>
#include <QString>

// The About box: the program icon beside a rich-text description.
class QlixAbout : public QDialog
{
public:
    QlixAbout(QWidget* parent, const QIcon& icon, const QString& title, const QString& text);

    const Ui::QlixAboutUi& Form() const { return ui; }

private:
    Ui::QlixAboutUi ui;
};
