#pragma once

#include <QComboBox>

// Combo box of the main window and the device pages. It paints like a standard combo box but
// sets the label colour itself: black, readable on the light combo face of the desktop styles.
// (A white label only suits the classic Windows look without a visual-style theme, which Linux
// desktops do not have.)
class YLOComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit YLOComboBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
