#pragma once

#include <QString>

class QBoxLayout;
class QPushButton;
class QWidget;

// The frame the merge and extract forms share: the title row above a rounded card split into two
// halves, and at the bottom of the right half the "取消" button (closing the form's tab) beside
// the form's start button.
namespace FormScreenFrame {

struct Halves {
    QBoxLayout* left;
    QBoxLayout* right;
};

// Lays out `screen` and returns the two halves to fill.
Halves build(QWidget* screen, char16_t glyph, const QString& title);
// Appends the divider and the button row to the right half; returns the start button.
QPushButton* addActions(QWidget* screen, QBoxLayout* right, const QString& tabLabel,
                        const QString& startText);

} // namespace FormScreenFrame
