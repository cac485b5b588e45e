/*
 * Draws a markup kind's button and builds the pop-up menu that changes its settings. Colour, width
 * and line style live in the view model alone: the menu's controls write there, and the button and
 * the style buttons read from there whenever they are drawn or refreshed. The view model's changed
 * signal repaints the button, while the menu calls _refresh itself after a change of style or
 * colour.
 */
#include "ui/viewer/widgets/markup_button.h"

#include "ui/common/focus_ring.h"
#include "ui/common/icons.h"
#include "ui/overlay_marker/marker_painter.h"
#include "ui/overlay_marker/marker_view_model.h"

#include "ui/viewer/widgets/color_picker.h"
#include "ui/viewer/widgets/stroke_width_slider.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kButtonSize = 32;
constexpr int kIconSize = 20;

// Works on its own copy of the colour; alpha runs from 0 (clear) to 1 (opaque).
QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(alpha);
    return color;
}

// Without a default label the compiler can warn of a kind left out, and the return after the
// switch gives every path a value.
char16_t glyphOf(MarkerType type) {
    switch (type) {
    case MarkerType::highlight:
        return Icons::borderColor;
    case MarkerType::underline:
        return Icons::formatUnderlined;
    case MarkerType::strikethrough:
        break;
    }
    return Icons::formatStrikethrough;
}

struct StyleEntry {
    UnderlineStyle style;
    const char* name;
    const char* glyph;
};
// The names are only marked for translation here and looked up when a menu is built. Their context
// must stay the class name MarkupMenu, which tr() searches there.
constexpr StyleEntry kStyles[] = {
    {UnderlineStyle::solid, QT_TRANSLATE_NOOP("MarkupMenu", "Solid"), "——"},
    {UnderlineStyle::dashed, QT_TRANSLATE_NOOP("MarkupMenu", "Dashed"), "----"},
    {UnderlineStyle::dotted, QT_TRANSLATE_NOOP("MarkupMenu", "Dotted"), "....."},
    {UnderlineStyle::wavy, QT_TRANSLATE_NOOP("MarkupMenu", "Wavy"), "~~~~"},
};

} // namespace

MarkupButton::MarkupButton(MarkerType markerType, MarkerViewModel* markerViewModel, QWidget* parent)
    : QToolButton(parent)
    , _markerType(markerType)
    , _markerViewModel(markerViewModel) {
    setAccessibleName(markerLabel(markerType));
    setCursor(Qt::PointingHandCursor);
    setFixedSize(kButtonSize, kButtonSize);
    connect(this, &QToolButton::clicked, this, &MarkupButton::_openMenu);
    // The face shows the kind's current colour.
    connect(_markerViewModel, &MarkerViewModel::changed, this, qOverload<>(&QWidget::update));
}

void MarkupButton::paintEvent(QPaintEvent*) {
    const QColor color = QColor::fromRgba(_markerViewModel->markupColor(_markerType));
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(color, 0.1));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    if (hasFocus())
        drawFocusRing(p, QRectF(rect()), 6);
    p.setFont(Icons::font(kIconSize));
    // Text is drawn with the pen, which was switched off for the background; without this the icon
    // would not show.
    p.setPen(color);
    p.drawText(rect(), Qt::AlignCenter, QString(QChar(glyphOf(_markerType))));
}

void MarkupButton::_openMenu() {
    // The QPointer is null once a closed menu has deleted itself, and deleting null does nothing;
    // a menu still there is replaced, so the button has one at most.
    delete _menu;
    _menu = new MarkupMenu(_markerType, _markerViewModel, this);
    _menu->setAttribute(Qt::WA_DeleteOnClose);
    _menu->popupBelow(this);
}

MarkupMenu::MarkupMenu(MarkerType markerType, MarkerViewModel* markerViewModel, QWidget* parent)
    : PopupPanel(kWidth + 32, markerLabel(markerType), parent)
    , _markerType(markerType)
    , _markerViewModel(markerViewModel) {
    if (markerType != MarkerType::highlight) {
        _width = new StrokeWidthSlider(_markerViewModel->getMarkupWidth(markerType), kMinWidth,
                                       kMaxWidth, kWidthSteps, this);
        // No _refresh here: the style buttons do not show the width.
        connect(_width, &StrokeWidthSlider::valueChanged, this,
                [this](double width) { _markerViewModel->setMarkupWidth(_markerType, width); });
        content()->addWidget(_width);
    }
    if (markerType == MarkerType::underline) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        for (const StyleEntry& entry : kStyles) {
            auto* b = new QToolButton(this);
            b->setText(QString::fromUtf8(entry.glyph));
            b->setToolTip(tr(entry.name));
            // The face is a row of dashes or dots, so the spoken name and the tooltip have to
            // carry the word.
            b->setAccessibleName(tr(entry.name));
            b->setCheckable(true);
            // _refresh reads this back to tell which style the button stands for.
            b->setProperty("underlineStyle", int(entry.style));
            // The style is captured by value, since the lambda runs long after the loop. A click
            // on a checkable button toggles it, so _refresh sets the checks again from the view
            // model: clicking the current style leaves it checked.
            connect(b, &QToolButton::clicked, this, [this, style = entry.style] {
                _markerViewModel->setUnderlineStyle(style);
                _refresh();
            });
            row->addWidget(b);
            _styles << b;
        }
        content()->addSpacing(8);
        content()->addLayout(row);
    }
    content()->addSpacing(12);
    auto* palette = new ColorPicker(kWidth, this);
    connect(palette, &ColorPicker::colorChanged, this, [this](QRgb color) {
        _markerViewModel->setMarkupColor(_markerType, color);
        _refresh();
    });
    content()->addWidget(palette);
    // Sets the first look of the style buttons; for the other kinds the list is empty and nothing
    // happens.
    _refresh();
}

void MarkupMenu::_refresh() {
    const QColor color = QColor::fromRgba(_markerViewModel->markupColor(_markerType));
    // as_const keeps the loop from detaching the shared list.
    for (QToolButton* b : std::as_const(_styles)) {
        const bool current =
            b->property("underlineStyle").toInt() == int(_markerViewModel->underline().style);
        b->setChecked(current);
        // %1, the opaque colour, serves both text and border. %2 is written as #AARRGGBB because
        // the plain name() drops the alpha and would give a solid background.
        b->setStyleSheet(current
                             ? QStringLiteral("QToolButton{font-size:12px;color:%1;"
                                              "border:1px solid %1;border-radius:4px;"
                                              "background:%2;padding:2px 4px;}")
                                   .arg(color.name(), withAlpha(color, 0.1).name(QColor::HexArgb))
                             : QStringLiteral("QToolButton{font-size:12px;color:#9E9E9E;"
                                              "border:none;border-radius:4px;"
                                              "padding:2px 4px;}"));
    }
}
