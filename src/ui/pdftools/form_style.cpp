/*
 * Builds the styled Qt widgets that form screens are put together from. A builder creates its
 * widget under the given parent, sets what does not depend on the theme once, and leaves the
 * theme's colours to a callback that asks for the current theme whenever it runs. The callbacks go
 * to AppTheme::follow together with the widget they restyle, and they capture the widget pointer,
 * never a colour. boxStyle and mutedColor answer for the moment of the call, so a caller that
 * keeps the result has to ask again after a theme change.
 */
#include "ui/pdftools/form_style.h"

#include "ui/common/app_theme.h"
#include "ui/common/icons.h"
#include "ui/common/plain_label.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

namespace FormStyle {

namespace {

const ColorScheme& theme() {
    return AppTheme::current();
}

QColor withAlpha(QColor color, qreal alpha) {
    color.setAlphaF(alpha);
    return color;
}

// An opaque colour becomes #RRGGBB; any other keeps its alpha in front as #AARRGGBB, the order Qt
// style sheets read. An alpha of 0.6, for example, is 153 of 255, so the text starts with #99.
QString css(const QColor& color) {
    return color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

} // namespace

// To let a text follow the theme, pass this function itself to label(), not its result: the result
// is a plain colour that no longer changes.
QColor mutedColor() {
    return withAlpha(theme().onSurface, 0.6);
}

QLabel* label(const QString& text, int pixelSize, QWidget* parent, QFont::Weight weight) {
    return label(text, pixelSize, AppTheme::role(&ColorScheme::onSurface), parent, weight);
}

// The colour is wrapped in a function that returns the same captured copy each time, so this label
// keeps its colour through a theme change.
QLabel* label(const QString& text, int pixelSize, const QColor& color, QWidget* parent,
              QFont::Weight weight) {
    return label(
        text, pixelSize, [color] { return color; }, parent, weight);
}

QLabel* label(const QString& text, int pixelSize, const std::function<QColor()>& color,
              QWidget* parent, QFont::Weight weight) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    l->setFont(f);
    followTextColor(l, color);
    return l;
}

QPushButton* outlinedButton(const QString& text, QWidget* parent, char16_t glyph) {
    auto* b = new QPushButton(text, parent);
    if (glyph != 0)
        b->setIconSize(QSize(18, 18));
    b->setCursor(Qt::PointingHandCursor);
    // The style sheet's corner radius of 18 is half this height, which turns the button's ends
    // into half circles; the two numbers belong together.
    b->setMinimumHeight(36);
    // The callback can run after this function has returned, so the pointer and the glyph are
    // captured by value. The icon is made again along with the style sheet because it is created
    // in a given colour.
    AppTheme::follow(b, [b, glyph] {
        if (glyph != 0)
            b->setIcon(Icons::icon(glyph, theme().primary, 18));
        b->setStyleSheet(
            QStringLiteral("QPushButton{color:%1;background:transparent;border:1px solid %2;"
                           "border-radius:18px;padding:0 18px;font-size:14px;"
                           "font-weight:500;}"
                           "QPushButton:hover{background:%3;}"
                           "QPushButton:pressed{background:%4;}")
                .arg(css(theme().primary), css(theme().outline),
                     css(withAlpha(theme().primary, 0.06)), css(withAlpha(theme().primary, 0.12))));
    });
    return b;
}

QPushButton* filledButton(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(36);
    AppTheme::follow(b, [b] {
        b->setStyleSheet(QStringLiteral("QPushButton{color:%1;background:%2;border:none;"
                                        "border-radius:18px;padding:0 22px;font-size:14px;"
                                        "font-weight:500;}"
                                        "QPushButton:hover{background:%3;}"
                                        "QPushButton:disabled{background:%4;color:%5;}")
                             .arg(css(theme().onPrimary), css(theme().primary),
                                  css(theme().primary.lighter(112)),
                                  css(theme().surfaceContainerHighest), css(mutedColor())));
    });
    return b;
}

QCheckBox* checkBox(const QString& text, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setCursor(Qt::PointingHandCursor);
    // Fusion draws the box's edge in a shade of the window colour (darker by 140 %), which all but
    // vanishes on the dark theme; the window colour is set so that the edge comes out as the
    // theme's outline. The check mark keeps the text colour on the base.
    AppTheme::follow(box, [box] {
        // A fresh palette with one role set leaves the other roles inherited, so the text and base
        // colours still come from the surroundings.
        QPalette palette;
        // lighter(140) multiplies the brightness by 1.4 and cancels the style's division by 1.4: a
        // brightness of 100 is stored as 140 and drawn as 100 again.
        palette.setColor(QPalette::Window, theme().outline.lighter(140));
        box->setPalette(palette);
    });
    return box;
}

QString boxStyle(const QString& selector) {
    // On focus the border grows from 1 to 2 pixels and the side padding shrinks from 12 to 11, so
    // the text stays 13 pixels from the edge and does not jump sideways.
    return QStringLiteral("%1{background:%2;border:1px solid %3;border-radius:8px;padding:0 12px;"
                          "min-height:38px;font-size:14px;}"
                          "%1:focus{border:2px solid %4;padding:0 11px;}")
        .arg(selector, css(theme().surfaceContainerLowest), css(theme().outline),
             css(theme().primary));
}

QLineEdit* textField(const QString& hint, const QString& caption, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(hint);
    field->setAccessibleName(caption);
    AppTheme::follow(field,
                     [field] { field->setStyleSheet(boxStyle(QStringLiteral("QLineEdit"))); });
    return field;
}

QFrame* divider(QWidget* parent, bool vertical) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::NoFrame);
    // Without a frame, the line is nothing but its filled background, which is painted in the
    // palette's Window colour set below.
    line->setAutoFillBackground(true);
    AppTheme::follow(line, [line] {
        QPalette p = line->palette();
        p.setColor(QPalette::Window, theme().outlineVariant);
        line->setPalette(p);
    });
    if (vertical)
        line->setFixedWidth(1);
    else
        line->setFixedHeight(1);
    return line;
}

QFrame* card(QWidget* parent) {
    auto* frame = new QFrame(parent);
    // The name has to match the id selector in the style sheet. A bare QFrame selector would also
    // catch labels inside the card, since QLabel derives from QFrame.
    frame->setObjectName(QStringLiteral("formCard"));
    // The selector keeps the look on the card itself, not on every child frame.
    AppTheme::follow(frame, [frame] {
        frame->setStyleSheet(
            QStringLiteral("QFrame#formCard{background:%1;border:1px solid %2;"
                           "border-radius:16px;}")
                .arg(css(theme().surfaceContainerLowest), css(theme().outlineVariant)));
    });
    return frame;
}

QScrollArea* scrollArea(QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // Content wider than the viewport is cut off rather than scrolled to, so the widget put in
    // here must be able to shrink to the area's width.
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AppTheme::follow(area, [area] {
        // The child selector reaches through the viewport to the content widget, so both the area
        // and its content let the background behind them show.
        area->setStyleSheet(
            QStringLiteral("QScrollArea,QScrollArea>QWidget>QWidget{background:transparent;}"
                           "QScrollBar:vertical{background:transparent;width:10px;margin:2px;}"
                           "QScrollBar::handle:vertical{background:%1;border-radius:3px;"
                           "min-height:32px;}"
                           "QScrollBar::handle:vertical:hover{background:%2;}"
                           "QScrollBar::add-line,QScrollBar::sub-line{height:0;}"
                           "QScrollBar::add-page,QScrollBar::sub-page{background:none;}")
                .arg(css(theme().outlineVariant), css(theme().outline)));
    });
    return area;
}

QWidget* titleRow(char16_t glyph, const QString& title, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* icon = new QLabel(row);
    // A pixmap has its colour fixed in its pixels, so it is drawn again here instead of being
    // restyled.
    AppTheme::follow(icon, [icon, glyph] {
        icon->setPixmap(Icons::icon(glyph, theme().primary, 28).pixmap(28, 28));
    });
    layout->addWidget(icon);
    layout->addWidget(
        label(title, 24, AppTheme::role(&ColorScheme::primary), row, QFont::DemiBold));
    layout->addStretch(1);
    return row;
}

} // namespace FormStyle
