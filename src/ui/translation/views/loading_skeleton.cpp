/*
 * Animates loading placeholders under one shared sweep. A LoadingSkeleton looks up its enclosing
 * Shimmer when first shown, attaches while visible and repaints on each tick, asking for the
 * gradient shifted to its own position. The Shimmer keeps raw pointers to attached placeholders
 * and runs its animation while that set is not empty, so each placeholder has to detach before it
 * is gone.
 */
#include "ui/translation/views/loading_skeleton.h"

#include "ui/common/app_theme.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

QColor withAlpha(QColor color, int alpha) {
    color.setAlpha(alpha);
    return color;
}

} // namespace

Shimmer::Shimmer(QWidget* parent)
    : QWidget(parent) {
    // Fractions of the area's width by which the gradient is shifted. At width 400 its
    // full-strength part, between stops 0.3 and 0.5, starts at -80 to 0 along the axis and ends at
    // 720 to 800, beyond the right edge.
    _shimmerController.setStartValue(-0.5);
    _shimmerController.setEndValue(1.5);
    _shimmerController.setDuration(kPeriodMs);
    _shimmerController.setLoopCount(-1);
    connect(&_shimmerController, &QVariantAnimation::valueChanged, this, &Shimmer::ticked);
}

Shimmer::~Shimmer() {
    // Placeholders inside detach themselves as they go, so they go while this area is whole:
    // QWidget's own destructor would delete them after the sweep and its list are gone.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

QLinearGradient Shimmer::gradient(QPoint offset) const {
    const qreal w = width();
    const qreal h = height();
    const qreal shift = w * _shimmerController.currentValue().toReal();
    // From (-1, -0.3) to (1, 0.3) in the area's relative coordinates, slid sideways.
    QLinearGradient gradient(QPointF(shift, h * 0.35) - offset,
                             QPointF(w + shift, h * 0.65) - offset);
    const QColor surface = AppTheme::current().surface;
    gradient.setColorAt(0.1, withAlpha(surface, 0));
    gradient.setColorAt(0.3, withAlpha(surface, 30));
    gradient.setColorAt(0.5, withAlpha(surface, 30));
    gradient.setColorAt(0.7, withAlpha(surface, 0));
    return gradient;
}

// A set, so attaching a placeholder twice counts once; likewise, detaching one already removed by
// hideEvent changes nothing.
void Shimmer::attach(QWidget* placeholder) {
    _shown.insert(placeholder);
    if (!isRunning())
        _shimmerController.start();
}

void Shimmer::detach(QWidget* placeholder) {
    _shown.remove(placeholder);
    if (_shown.isEmpty())
        _shimmerController.stop();
}

LoadingSkeleton::LoadingSkeleton(QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(tr("正在翻译"));
}

LoadingSkeleton::~LoadingSkeleton() {
    if (_shimmer)
        _shimmer->detach(this);
}

// The height is 10 + 4 + 10 = 24, and the Fixed vertical policy holds the widget to it.
QSize LoadingSkeleton::sizeHint() const {
    return {kShorter * 2, kBarHeight * 2 + kBarGap};
}

Shimmer* LoadingSkeleton::_findShimmer() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* shimmer = qobject_cast<Shimmer*>(w))
            return shimmer;
    return nullptr;
}

void LoadingSkeleton::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Looked up here because the constructor may run before the widget has a parent. The lookup
    // and connection are not repeated once a Shimmer is found; without one the bars are painted
    // plain.
    if (!_shimmer) {
        _shimmer = _findShimmer();
        if (_shimmer)
            connect(_shimmer, &Shimmer::ticked, this, qOverload<>(&QWidget::update));
    }
    if (_shimmer)
        _shimmer->attach(this);
}

void LoadingSkeleton::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (_shimmer)
        _shimmer->detach(this);
}

void LoadingSkeleton::paintEvent(QPaintEvent*) {
    const qreal dpr = devicePixelRatioF();
    // A separate transparent layer is needed for SourceAtop below: painted straight onto the
    // widget, the sweep would also tint the card behind the bars.
    QImage layer(size() * dpr, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(dpr);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath bars;
        bars.addRoundedRect(QRectF(0, 0, width(), kBarHeight), kBarHeight / 2.0, kBarHeight / 2.0);
        // Clamped at zero for narrow widgets: 300 wide gives a second bar of 220, and 60 wide
        // gives none.
        bars.addRoundedRect(
            QRectF(0, kBarHeight + kBarGap, std::max(0, width() - kShorter), kBarHeight),
            kBarHeight / 2.0, kBarHeight / 2.0);
        p.fillPath(bars, withAlpha(AppTheme::current().surfaceContainerHighest, 80));
        if (_shimmer && _shimmer->isSized()) {
            // Only where the bars are: the sweep lights them, not the card around them.
            p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            p.fillRect(rect(), _shimmer->gradient(mapTo(_shimmer, QPoint(0, 0))));
        }
    }
    QPainter(this).drawImage(0, 0, layer);
}
