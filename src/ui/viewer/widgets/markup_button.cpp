#include "ui/viewer/widgets/markup_button.h"

#include "app/icons.h"
#include "ui/overlay_marker/marker_painter.h"
#include "ui/overlay_marker/marker_view_model.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kButtonSize = 32;
constexpr int kIconSize = 20;
const QColor kGrey(0xFF9E9E9Eu);

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(alpha);
    return color;
}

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
constexpr StyleEntry kStyles[] = {
    {UnderlineStyle::solid, "Solid", "——"},
    {UnderlineStyle::dashed, "Dashed", "----"},
    {UnderlineStyle::dotted, "Dotted", "....."},
    {UnderlineStyle::wavy, "Wavy", "~~~~"},
};

struct Swatch {
    QRgb color;
    const char* name;
};
// Material 500 shades.
constexpr Swatch kPalette[] = {
    {0xFFFFEB3B, "黄色"}, {0xFFFF9800, "橙色"}, {0xFFF44336, "红色"}, {0xFFE91E63, "粉色"},
    {0xFF4CAF50, "绿色"}, {0xFF2196F3, "蓝色"}, {0xFF9C27B0, "紫色"}, {0xFF795548, "棕色"},
    {0xFF9E9E9E, "灰色"}, {0xFF000000, "黑色"},
};

QString widthCaption(double width) {
    return QStringLiteral("线条粗细: ") + QString::number(width, 'f', 1);
}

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
    p.setPen(hasFocus() ? QPen(color, 1) : Qt::NoPen);
    p.setBrush(withAlpha(color, 0.1));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.setFont(Icons::font(kIconSize));
    p.setPen(color);
    p.drawText(rect(), Qt::AlignCenter, QString(QChar(glyphOf(_markerType))));
}

void MarkupButton::_openMenu() {
    delete _menu;
    _menu = new MarkupMenu(_markerType, _markerViewModel, this);
    _menu->setAttribute(Qt::WA_DeleteOnClose);
    _menu->move(mapToGlobal(QPoint(0, height() + 4)));
    _menu->show();
}

MarkupMenu::MarkupMenu(MarkerType markerType, MarkerViewModel* markerViewModel, QWidget* parent)
    : QFrame(parent, Qt::Popup)
    , _markerType(markerType)
    , _markerViewModel(markerViewModel) {
    setObjectName(QStringLiteral("markupMenu"));
    setAccessibleName(markerLabel(markerType));
    setStyleSheet(QStringLiteral("#markupMenu{background:white;border:1px solid #E0E0E0;"
                                 "border-radius:8px;}"));
    setFixedWidth(kWidth + 24);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);

    if (markerType != MarkerType::highlight) {
        _widthCaption = new QLabel(this);
        QFont caption = font();
        caption.setPointSize(12);
        _widthCaption->setFont(caption);
        _width = new QSlider(Qt::Horizontal, this);
        _width->setAccessibleName(QStringLiteral("线条粗细"));
        _width->setRange(0, kWidthSteps);
        const double step = (kMaxWidth - kMinWidth) / kWidthSteps;
        _width->setValue(
            int(std::lround((_markerViewModel->getMarkupWidth(markerType) - kMinWidth) / step)));
        connect(_width, &QSlider::valueChanged, this, [this, step](int value) {
            _markerViewModel->setMarkupWidth(_markerType, kMinWidth + value * step);
            _refresh();
        });
        column->addWidget(_widthCaption);
        column->addWidget(_width);
    }
    if (markerType == MarkerType::underline) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        for (const StyleEntry& entry : kStyles) {
            auto* b = new QToolButton(this);
            b->setText(QString::fromUtf8(entry.glyph));
            b->setToolTip(QString::fromUtf8(entry.name));
            b->setAccessibleName(QString::fromUtf8(entry.name));
            b->setCheckable(true);
            b->setProperty("underlineStyle", int(entry.style));
            connect(b, &QToolButton::clicked, this, [this, style = entry.style] {
                _markerViewModel->setUnderlineStyle(style);
                _refresh();
            });
            row->addWidget(b);
            _styles << b;
        }
        column->addSpacing(8);
        column->addLayout(row);
    }
    column->addSpacing(12);
    auto* palette = new QGridLayout;
    palette->setSpacing(12);
    int index = 0;
    for (const Swatch& swatch : kPalette) {
        auto* b = new QToolButton(this);
        b->setAccessibleName(QString::fromUtf8(swatch.name));
        b->setFixedSize(30, 30);
        b->setStyleSheet(QStringLiteral("QToolButton{background:%1;border:2px solid white;"
                                        "border-radius:15px;}"
                                        "QToolButton:focus{border-color:#90CAF9;}")
                             .arg(QColor::fromRgba(swatch.color).name()));
        connect(b, &QToolButton::clicked, this, [this, color = swatch.color] {
            _markerViewModel->setMarkupColor(_markerType, color);
            _refresh();
        });
        palette->addWidget(b, index / 5, index % 5);
        ++index;
    }
    column->addLayout(palette);
    _refresh();
}

void MarkupMenu::_refresh() {
    if (_widthCaption)
        _widthCaption->setText(widthCaption(_markerViewModel->getMarkupWidth(_markerType)));
    const QColor color = QColor::fromRgba(_markerViewModel->markupColor(_markerType));
    for (QToolButton* b : std::as_const(_styles)) {
        const bool current =
            b->property("underlineStyle").toInt() == int(_markerViewModel->underline().style);
        b->setChecked(current);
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
