#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>

#include <functional>

class QVariantAnimation;

// Smooth scrolling toward a target that scroll commands add to, as browsers do: a step given
// while a move is under way goes on from where that move will end, so N quick steps travel
// exactly N steps however fast they come; a step given at rest starts from where the view is.
//
// UI thread only. The scroll host tells where the view is and how far it can go, and follows
// moved().
class SmoothScroller : public QObject {
    Q_OBJECT
public:
    // `position` is where the view is now; `range` the positions it can take, from its top left
    // to its bottom right.
    SmoothScroller(std::function<QPointF()> position, std::function<QRectF()> range,
                   QObject* parent = nullptr);

    void setDuration(int ms);
    // Moves by `delta` from target(). Animated, or else at once when nothing is under way; a
    // step while a move is under way always joins that move.
    void scrollBy(QPointF delta, bool animated);
    // Moves to `target` (kept within the scroll range), animated or at once.
    void scrollTo(QPointF target, bool animated);
    // Ends the move under way where it has got to.
    void stop();
    bool isRunning() const;
    // Where the move under way ends; the view's position at rest.
    QPointF target() const;

Q_SIGNALS:
    // The view should be at `position` (every frame of a move, once for a move at once).
    void moved(QPointF position);
    // A move reached its target (not after stop()).
    void finished();

private:
    QPointF _clamped(QPointF point) const;

    std::function<QPointF()> _position;
    std::function<QRectF()> _range;
    QVariantAnimation* _animation;
    QPointF _target;
};
