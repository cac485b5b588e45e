/*
 * Builds the settings menu of one tool and the buttons that choose a shape kind. Controls write to
 * the drawing view model through setters passed as member pointers. In the other direction, the
 * model's changed signal makes _refresh() read each slider's value back through the getter stored
 * beside it, while every ShapeButton listens to the signal by itself. The rows are fixed when the
 * menu is constructed, so a menu serves a single tool for its whole life.
 */
#include "ui/viewer/widgets/drawing_tool_menu.h"

#include "domain/models/opacity.h"
#include "ui/common/app_theme.h"
#include "ui/common/focus_ring.h"
#include "ui/common/icons.h"
#include "ui/viewer/vm/drawing_view_model.h"
#include "ui/viewer/widgets/color_picker.h"
#include "ui/viewer/widgets/drawing_button.h"
#include "ui/viewer/widgets/stroke_width_slider.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kGap = 12;
constexpr QRgb kGrey = 0xFF9E9E9E;

// The shape menu is wider for its row of six buttons: 6 * 34 pixels plus 5 gaps of 8 make 244,
// more than the 200 of the other menus.
int menuWidth(ToolType type) {
    return type == ToolType::shape ? 280 : 200;
}

QString menuName(ToolType type) {
    switch (type) {
    case ToolType::marker:
        return DrawingToolMenu::tr("马克笔设置");
    case ToolType::shape:
        return DrawingToolMenu::tr("形状设置");
    case ToolType::eraser:
        return DrawingToolMenu::tr("橡皮擦设置");
    default:
        return DrawingToolMenu::tr("钢笔设置");
    }
}

} // namespace

ShapeButton::ShapeButton(ShapeType shapeType, DrawingViewModel* drawing, QWidget* parent)
    : QAbstractButton(parent)
    , _shapeType(shapeType)
    , _drawing(drawing) {
    setCheckable(true);
    setAccessibleName(nameOf(shapeType));
    setToolTip(nameOf(shapeType));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    // Takes the checked state from the model, which leaves one button checked at a time without a
    // button group. update() covers changes that leave the checked state alone, such as a new fill
    // colour. It also runs once below, because the signal reports only later changes.
    auto sync = [this] {
        setChecked(_drawing->shapeType() == _shapeType);
        update();
    };
    connect(_drawing, &DrawingViewModel::changed, this, sync);
    connect(this, &QAbstractButton::clicked, this, [this] { _drawing->setShapeType(_shapeType); });
    sync();
}

QString ShapeButton::nameOf(ShapeType type) {
    switch (type) {
    case ShapeType::rectangle:
        return tr("矩形");
    case ShapeType::circle:
        return tr("圆形");
    case ShapeType::line:
        return tr("直线");
    case ShapeType::arrow:
        return tr("箭头");
    case ShapeType::triangle:
        return tr("三角形");
    case ShapeType::star:
        return tr("星形");
    }
    // Reached only by a value outside the kinds listed above, which gets an empty name.
    return {};
}

void ShapeButton::paintEvent(QPaintEvent*) {
    const bool current = isChecked();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A 1-pixel pen is centred on the path, so half a pixel of inset keeps the border inside the
    // widget and on whole pixels: the 34-pixel button gets a box from 0.5 to 33.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QRgb fill = _drawing->shapeFillColor();
    p.setBrush(current ? QColor::fromRgba(withOpacity(fill, 0.1)) : QColor(Qt::transparent));
    QColor border = QColor::fromRgba(current ? fill : withOpacity(kGrey, 0.3));
    p.setPen(QPen(border, 1));
    p.drawRoundedRect(box, 4, 4);
    if (hasFocus())
        drawFocusRing(p, QRectF(rect()), 4);
    // The current kind previews both colours of the next shape: the outline colour on the icon,
    // the fill colour on the border and, at a tenth of its strength, on the background.
    const QRgb iconColor =
        current ? _drawing->shapeColor() : AppTheme::current().onSurfaceVariant.rgba();
    const QRect iconRect((width() - 20) / 2, (height() - 20) / 2, 20, 20);
    Icons::icon(drawingGlyph(DrawingViewModel::shapeIcon(_shapeType)), QColor::fromRgba(iconColor),
                20)
        .paint(&p, iconRect);
}

// Lets both Enter keys choose the shape, as Space does in QAbstractButton. The key is used up here
// and not passed on to the base class.
void ShapeButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

// Each slider call gives the caption, minimum, maximum, number of divisions, getter and setter.
// The getters capture the model pointer and not the menu. The connection to _refresh() can come
// last because _addSlider() already gives each slider its current value.
DrawingToolMenu::DrawingToolMenu(ToolType toolType, DrawingViewModel* drawing, QWidget* parent)
    : PopupPanel(menuWidth(toolType), menuName(toolType), parent)
    , _toolType(toolType)
    , _drawing(drawing) {
    DrawingViewModel* d = drawing;
    switch (toolType) {
    case ToolType::marker:
        // The divisions follow from the range and the wanted step: (10 - 1) / 18 makes 0.5 for the
        // width, and (0.5 - 0.1) / 4 makes 0.1 for the opacity. Change them together with the
        // limits, or the steps become uneven numbers.
        _addSlider(
            tr("马克笔粗细: "), 1, 10, 18, [d] { return d->markerWidth(); },
            &DrawingViewModel::setMarkerWidth);
        _gap();
        _addSlider(
            tr("透明度: "), 0.1, 0.5, 4, [d] { return d->markerOpacity(); },
            &DrawingViewModel::setMarkerOpacity, true);
        _gap();
        _addColorPicker(&DrawingViewModel::setMarkerColor);
        break;
    case ToolType::shape:
        _addShapeButtons();
        _gap();
        _addSlider(
            tr("边框粗细: "), 0.5, 10, 19, [d] { return d->shapeWidth(); },
            &DrawingViewModel::setShapeWidth);
        _gap();
        _addSlider(
            tr("填充透明度: "), 0, 1, 10, [d] { return d->shapeFillOpacity(); },
            &DrawingViewModel::setShapeFillOpacity, true);
        _gap();
        _addCaption(tr("边框颜色:"));
        _addColorPicker(&DrawingViewModel::setShapeColor);
        _gap();
        _addCaption(tr("填充颜色:"));
        _addColorPicker(&DrawingViewModel::setShapeFillColor);
        break;
    case ToolType::eraser:
        _addSlider(
            tr("橡皮大小: "), 4, 40, 9, [d] { return d->eraserSize(); },
            &DrawingViewModel::setEraserSize);
        break;
    // Serves the pen, and also any tool without a case above; menuName() and menuWidth() fall back
    // to the pen's values in the same way.
    default:
        _addSlider(
            tr("笔画粗细: "), 0.5, 5, 9, [d] { return d->penWidth(); },
            &DrawingViewModel::setPenWidth);
        _gap();
        _addColorPicker(&DrawingViewModel::setPenColor);
        break;
    }
    connect(_drawing, &DrawingViewModel::changed, this, &DrawingToolMenu::_refresh);
}

// Returns the sliders in the order they were added, which is their order from top to bottom. The
// menu still owns them.
QList<StrokeWidthSlider*> DrawingToolMenu::sliders() const {
    QList<StrokeWidthSlider*> out;
    for (const auto& [slider, value] : _sliders)
        out << slider;
    return out;
}

// The getter is called once for the starting value and then stored with the slider for _refresh(),
// so it must be moved only after that first call. The model is the context of the connection,
// which therefore ends when either the slider or the model is destroyed.
void DrawingToolMenu::_addSlider(const QString& caption, double min, double max, int divisions,
                                 std::function<double()> value, Setter setter, bool percent) {
    auto* slider = new StrokeWidthSlider(value(), min, max, divisions, this, caption,
                                         percent ? StrokeWidthSlider::Format::percent
                                                 : StrokeWidthSlider::Format::oneDecimal);
    connect(slider, &StrokeWidthSlider::valueChanged, _drawing,
            [d = _drawing, setter](double v) { (d->*setter)(v); });
    content()->addWidget(slider);
    _sliders << std::make_pair(slider, std::move(value));
}

// The picker is 32 pixels narrower than the menu: 168 in the marker and pen menus, 248 in the
// shape menu.
void DrawingToolMenu::_addColorPicker(ColorSetter setter) {
    auto* picker = new ColorPicker(menuWidth(_toolType) - 32, this);
    connect(picker, &ColorPicker::colorChanged, _drawing,
            [d = _drawing, setter](QRgb color) { (d->*setter)(color); });
    content()->addWidget(picker);
}

// The 4 pixels below the caption, against kGap between groups, tie it to the picker that follows.
void DrawingToolMenu::_addCaption(const QString& text) {
    auto* label = new QLabel(text, this);
    QFont font = label->font();
    font.setPointSize(12);
    label->setFont(font);
    content()->addWidget(label);
    content()->addSpacing(4);
}

// The order in the list is the order in the row, and the stretch at the end keeps the buttons
// together at its start. No pointers to them are kept, because each one follows the model by
// itself.
void DrawingToolMenu::_addShapeButtons() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (ShapeType type : {ShapeType::rectangle, ShapeType::circle, ShapeType::line,
                           ShapeType::arrow, ShapeType::triangle, ShapeType::star})
        layout->addWidget(new ShapeButton(type, _drawing, row));
    layout->addStretch();
    content()->addWidget(row);
}

void DrawingToolMenu::_gap() {
    content()->addSpacing(kGap);
}

// Runs on every change of the model, including one that a slider of this menu has just caused;
// that slider then gets back the value the model holds.
void DrawingToolMenu::_refresh() {
    for (const auto& [slider, value] : std::as_const(_sliders))
        slider->setValue(value());
}
