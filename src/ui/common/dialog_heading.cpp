/*
 * Makes a label that keeps its default font family but is bold and 16 pixels high.
 */
#include "ui/common/dialog_heading.h"

#include <QLabel>

QLabel* dialogHeading(const QString& title, QWidget* parent) {
    auto* heading = new QLabel(title, parent);
    QFont font = heading->font();
    font.setPixelSize(16);
    font.setBold(true);
    heading->setFont(font);
    return heading;
}
