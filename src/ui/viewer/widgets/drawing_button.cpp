/*
 * Draws the button of one drawing tool and turns clicks into tool choices. The view model holds
 * the truth about what is selected: its changed signal makes the button read isSelected() again,
 * copy the answer into the checked state and repaint. A click therefore only calls switchTool() or
 * emits menuRequested(), and the new look follows from the next changed signal.
 */
#include "ui/viewer/widgets/drawing_button.h"

#include "domain/models/opacity.h"
#include "ui/common/app_theme.h"
#include "ui/common/focus_ring.h"
#include "ui/common/icons.h"
#include "ui/viewer/vm/drawing_view_model.h"

#include <QPainter>

namespace {

constexpr int kIconSize = 20;

QString nameOf(ToolType type) {
    switch (type) {
    case ToolType::marker:
        return DrawingButton::tr("马克笔");
    case ToolType::shape:
        return DrawingButton::tr("形状");
    default:
        return DrawingButton::tr("钢笔");
    }
}

} // namespace

char16_t drawingGlyph(DrawingIcon icon) {
    switch (icon) {
    case DrawingIcon::pen:
        return Icons::edit;
    case DrawingIcon::marker:
        return Icons::brush;
    case DrawingIcon::line:
        return Icons::horizontalRule;
    case DrawingIcon::rectangle:
        return Icons::cropSquare;
    case DrawingIcon::circle:
        return Icons::radioButtonUnchecked;
    case DrawingIcon::arrow:
        return Icons::northEast;
    case DrawingIcon::triangle:
        return Icons::changeHistory;
    case DrawingIcon::star:
        return Icons::starBorder;
    }
    // Reached only by a value outside the icons listed above, which gets the pen's glyph.
    return Icons::edit;
}

DrawingButton::DrawingButton(ToolType toolType, DrawingViewModel* drawing, QWidget* parent)
    : QAbstractButton(parent)
    , _toolType(toolType)
    , _drawing(drawing) {
    setCheckable(true);
    setAccessibleName(nameOf(toolType));
    setToolTip(nameOf(toolType));
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    // update() is needed besides setChecked(), which repaints nothing when the checked state stays
    // the same, although the tool's colour or icon may have changed.
    connect(_drawing, &DrawingViewModel::changed, this, [this] {
        setChecked(isSelected());
        update();
    });
    // nextCheckState() is empty, so the click itself has toggled nothing. With the pen current but
    // drawing mode off, isSelected() is false and the click goes to switchTool(), not to the menu.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (isSelected())
            Q_EMIT menuRequested();
        else
            _drawing->switchTool(_toolType);
    });
    // The signal reports later changes only, so the first state is read here.
    setChecked(isSelected());
}

bool DrawingButton::isSelected() const {
    return _drawing->isDrawingMode() && _drawing->currentTool() == _toolType;
}

QRgb DrawingButton::_toolColor() const {
    switch (_toolType) {
    case ToolType::pen:
        return _drawing->penColor();
    case ToolType::marker:
        return _drawing->markerColor();
    case ToolType::shape:
        return _drawing->shapeColor();
    default:
        return 0xFF000000;
    }
}

void DrawingButton::paintEvent(QPaintEvent*) {
    const bool selected = isSelected();
    // Not chosen, the tool is drawn in the theme's quieter text colour; chosen, in its own.
    const QRgb color = selected ? _toolColor() : AppTheme::current().onSurfaceVariant.rgba();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(withOpacity(color, 0.1)));
    p.drawRoundedRect(QRectF(rect()), 8, 8);
    if (hasFocus())
        drawFocusRing(p, QRectF(rect()), 8);
    // Centres the icon: in the 32-pixel button, (32 - 20) / 2 leaves 6 pixels on each side.
    const QRect iconRect((width() - kIconSize) / 2, (height() - kIconSize) / 2, kIconSize,
                         kIconSize);
    Icons::icon(drawingGlyph(_drawing->getIcon(_toolType)), QColor::fromRgba(color), kIconSize)
        .paint(&p, iconRect);
}
