#pragma once

#include <QDialog>
#include <QIcon>
#include <QString>

#include <memory>

namespace Ui {
class QlixAboutUi;
} // namespace Ui

// The About box: the program icon beside a rich-text description.
class QlixAbout : public QDialog
{
public:
    QlixAbout(QWidget* parent, const QIcon& icon, const QString& title, const QString& text);
    ~QlixAbout() override;

private:
    std::unique_ptr<Ui::QlixAboutUi> ui;
};
