#pragma once

#include <QFont>
#include <QString>

#include <functional>

class QCheckBox;
class QColor;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QWidget;

// The building blocks the forms and the settings screen share, so every screen draws its texts,
// buttons, cards and dividers alike.
namespace FormStyle {

// A label at a pixel size and weight, in the on-surface colour unless a colour is given; a colour
// given as a function (a theme role, mutedColor) is read again when the theme changes.
QLabel* label(const QString& text, int pixelSize, QWidget* parent,
              QFont::Weight weight = QFont::Normal);
QLabel* label(const QString& text, int pixelSize, const QColor& color, QWidget* parent,
              QFont::Weight weight = QFont::Normal);
QLabel* label(const QString& text, int pixelSize, const std::function<QColor()>& color,
              QWidget* parent, QFont::Weight weight = QFont::Normal);
// The muted text colour (hints, secondary lines).
QColor mutedColor();

// An outlined button, optionally with a leading icon glyph (0 for none).
QPushButton* outlinedButton(const QString& text, QWidget* parent, char16_t glyph = 0);
// A filled primary button; disabled it takes the highest surface container with muted text.
QPushButton* filledButton(const QString& text, QWidget* parent);
// A one-line text field with a hint; its accessible name is the caption shown above it.
QLineEdit* textField(const QString& hint, const QString& caption, QWidget* parent);
// A check box whose box has the outline colour's edge, so that it shows on the dark theme too.
QCheckBox* checkBox(const QString& text, QWidget* parent);
// The rounded, outlined box that text fields and value boxes share.
QString boxStyle(const QString& selector);
// A one-pixel horizontal (or vertical) line in the outline-variant colour.
QFrame* divider(QWidget* parent, bool vertical = false);
// A white rounded card with a thin border; children are laid out by the caller.
QFrame* card(QWidget* parent);
// A frameless vertical scroll area on the background behind it, with a slim scroll bar; the
// content follows the area's width.
QScrollArea* scrollArea(QWidget* parent);
// A form's title row: an icon and the title (size 24, primary colour).
QWidget* titleRow(char16_t glyph, const QString& title, QWidget* parent);

} // namespace FormStyle
