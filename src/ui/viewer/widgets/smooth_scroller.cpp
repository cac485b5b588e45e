/*
 * Runs a single animation from the view's position to a clamped target and passes its values on
 * through moved(). scrollBy works out a target and leaves the rest to scrollTo, where every move
 * starts. Position and range are asked of the host when needed, not stored.
 */
#include "ui/viewer/widgets/smooth_scroller.h"

#include <QVariantAnimation>

#include <algorithm>

SmoothScroller::SmoothScroller(std::function<QPointF()> position, std::function<QRectF()> range,
                               QObject* parent)
    : QObject(parent)
    , _position(std::move(position))
    , _range(std::move(range))
    , _animation(new QVariantAnimation(this)) {
    _animation->setDuration(300);
    _animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { Q_EMIT moved(value.toPointF()); });
    connect(_animation, &QVariantAnimation::finished, this, &SmoothScroller::finished);
}

void SmoothScroller::setDuration(int ms) {
    _animation->setDuration(ms);
}

bool SmoothScroller::isRunning() const {
    return _animation->state() == QAbstractAnimation::Running;
}

QPointF SmoothScroller::target() const {
    return isRunning() ? _target : _position();
}

QPointF SmoothScroller::_clamped(QPointF point) const {
    const QRectF range = _range();
    // std::clamp needs its upper bound to be no less than the lower; a reversed range shrinks to
    // its top left.
    return {std::clamp(point.x(), range.left(), std::max(range.left(), range.right())),
            std::clamp(point.y(), range.top(), std::max(range.top(), range.bottom()))};
}

void SmoothScroller::scrollBy(QPointF delta, bool animated) {
    // With the view at 120 on its way to 300, a step of 100 aims at 400, not 220.
    scrollTo(target() + delta, animated || isRunning());
}

void SmoothScroller::scrollTo(QPointF target, bool animated) {
    // Kept clamped, so steps past the end do not pile up and a step back takes effect at once.
    _target = _clamped(target);
    _animation->stop();
    if (!animated) {
        Q_EMIT moved(_target);
        return;
    }
    // A new target restarts the easing from where the view is, so the move never jumps.
    _animation->setStartValue(_position());
    _animation->setEndValue(_target);
    _animation->start();
}

void SmoothScroller::stop() {
    _animation->stop();
}
