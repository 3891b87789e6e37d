/*
 * Fills the generated form with the caller's icon, title and HTML text.
 */
#include "qlix_about.h"

#include "ui_qlix_about_ui.h"

QlixAbout::QlixAbout(QWidget* parent, const QIcon& icon, const QString& title, const QString& text)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::QlixAboutUi>())
{
    ui->setupUi(this);
    setWindowTitle(title);
    resize(420, 180);
    ui->mIconLabel->setPixmap(icon.pixmap(64, 64, QIcon::Normal));
    ui->mTextEdit->setHtml(text);
    ui->mTextEdit->document()->setDocumentMargin(0);
}

// Defined here, where Ui::QlixAboutUi is complete: unique_ptr cannot delete the type the header
// only forward-declares.
QlixAbout::~QlixAbout() = default;
