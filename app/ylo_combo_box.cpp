/*
 * Draws the frame first and the label second, setting the Active text colour to black in between,
 * so that only the label gets it.
 */
#include "ylo_combo_box.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

YLOComboBox::YLOComboBox(QWidget* parent) : QComboBox(parent) {}

void YLOComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.palette.setColor(QPalette::Active, QPalette::Text, Qt::black);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
