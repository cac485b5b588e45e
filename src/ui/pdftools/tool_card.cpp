/*
 * Paints a tool card by hand and turns a click into the item's action. Enter and leave events go
 * through _setHovered(), which stores the flag, adjusts the shadow and asks for a repaint;
 * paintEvent() then reads the flag to pick its colours. The layout is worked out anew in each
 * paint from the constants below and the current size, so text is elided and wrapped to fit
 * whenever the card is resized.
 */
#include "ui/pdftools/tool_card.h"

#include "ui/common/app_theme.h"
#include "ui/common/icons.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QTextLayout>

namespace {

constexpr int kPadding = 20;
constexpr int kTile = 48;
constexpr qreal kRadius = 12;

QFont pixelFont(const QFont& base, int pixelSize, QFont::Weight weight = QFont::Normal) {
    QFont f = base;
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    return f;
}

// Breaks `text` into at most `maxLines` lines of `width`, cutting the last with an ellipsis.
QStringList wrapLines(const QString& text, const QFont& font, int width, int maxLines) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // The last allowed line gets all the remaining text, not just what the layout put on it,
        // so the ellipsis shows exactly when that rest is too wide.
        if (lines.size() == maxLines - 1) {
            lines << QFontMetrics(font).elidedText(text.mid(line.textStart()), Qt::ElideRight,
                                                   width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

} // namespace

ToolCard::ToolCard(ToolItem item, QWidget* parent)
    : QAbstractButton(parent)
    , _item(std::move(item))
    , _shadow(new QGraphicsDropShadowEffect(this)) {
    setText(_item.title);
    setAccessibleName(_item.title);
    // Gives the full description, which the card itself may cut.
    setToolTip(_item.description);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setGraphicsEffect(_shadow);
    // Sets the resting shadow; without this call the effect would keep Qt's defaults until the
    // first hover.
    _setHovered(false);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Calling an empty std::function throws, and an item may come without an action.
        if (_item.action)
            _item.action();
    });
}

void ToolCard::enterEvent(QEnterEvent* event) {
    _setHovered(true);
    QAbstractButton::enterEvent(event);
}

void ToolCard::leaveEvent(QEvent* event) {
    _setHovered(false);
    QAbstractButton::leaveEvent(event);
}

void ToolCard::_setHovered(bool hovered) {
    _isHovered = hovered;
    // The alpha is truncated to a whole number: 255 * 0.08 gives 20 and 255 * 0.05 gives 12.
    _shadow->setColor(QColor(0, 0, 0, int(255 * (hovered ? 0.08 : 0.05))));
    _shadow->setOffset(0, hovered ? 4 : 2);
    _shadow->setBlurRadius(hovered ? 8 : 4);
    update();
}

void ToolCard::paintEvent(QPaintEvent*) {
    const ColorScheme& theme = AppTheme::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    // A pen one pixel wide is centred on its path, so half a pixel of inset keeps the outline
    // inside the widget and sharp on the straight edges.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(_isHovered ? theme.primary : theme.outline, 1));
    p.setBrush(theme.surfaceContainerLowest);
    p.drawRoundedRect(frame, kRadius, kRadius);

    const QRect tile(kPadding, kPadding, kTile, kTile);
    QColor tileFill = theme.primary;
    if (!_isHovered)
        tileFill.setAlphaF(0.1);
    p.setPen(Qt::NoPen);
    p.setBrush(tileFill);
    p.drawRoundedRect(tile, 12, 12);
    p.setFont(Icons::font(24));
    p.setPen(_isHovered ? theme.onPrimary : theme.primary);
    p.drawText(tile, Qt::AlignCenter, QString(QChar(_item.icon)));

    // QRect::right() is left + width - 1, here 67, hence the + 1. The title starts at 84, and a
    // card 320 wide leaves it 320 - 84 - 20 = 216 pixels.
    const int textLeft = tile.right() + 1 + 16;
    const int textWidth = width() - textLeft - kPadding;
    const QFont titleFont = pixelFont(font(), 16, QFont::Medium);
    p.setFont(titleFont);
    p.setPen(theme.onSurface);
    p.drawText(QRect(textLeft, tile.top(), textWidth, kTile), Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(titleFont).elidedText(_item.title, Qt::ElideRight, textWidth));

    const QFont descriptionFont = pixelFont(font(), 14);
    const QFontMetrics descriptionMetrics(descriptionFont);
    p.setFont(descriptionFont);
    p.setPen(theme.onSurfaceVariant);
    int y = tile.bottom() + 1 + 16;
    const int fullWidth = width() - 2 * kPadding;
    for (const QString& line : wrapLines(_item.description, descriptionFont, fullWidth, 2)) {
        p.drawText(QRect(kPadding, y, fullWidth, descriptionMetrics.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, line);
        y += descriptionMetrics.lineSpacing() + 2;
    }

    const QFont tagFont = pixelFont(font(), 12);
    const int bottomRowHeight = 20;
    // Measured from the bottom edge, so the tag stays put whether the description takes one line
    // or two; at a height of 213 the row starts at 173.
    const QRect bottomRow(kPadding, height() - kPadding - bottomRowHeight, fullWidth,
                          bottomRowHeight);
    p.setFont(tagFont);
    p.setPen(theme.primary);
    p.drawText(bottomRow, Qt::AlignLeft | Qt::AlignVCenter, _item.feature);
    p.setFont(Icons::font(16));
    p.drawText(bottomRow, Qt::AlignRight | Qt::AlignVCenter, QString(QChar(Icons::arrowForward)));
}
