#include "ui/common/hover_strip.h"

#include "ui/common/edge_line.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVariantAnimation>

namespace {
constexpr int kDurationMs = 200;
}

HoverStrip::HoverStrip(int collapsedWidth, int expandedWidth, QWidget* parent)
    : QWidget(parent)
    , _collapsedWidth(collapsedWidth)
    , _expandedWidth(expandedWidth)
    , _content(new QWidget(this))
    , _fade(new QGraphicsOpacityEffect(this))
    , _width(new QVariantAnimation(this))
    , _opacity(new QVariantAnimation(this)) {
    setFixedWidth(collapsedWidth);
    _fade->setOpacity(0.0);
    _content->setGraphicsEffect(_fade);
    _content->setEnabled(false);

    _width->setDuration(kDurationMs);
    _width->setEasingCurve(QEasingCurve::InOutQuad);
    connect(_width, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setFixedWidth(v.toInt()); });
    _opacity->setDuration(kDurationMs);
    connect(_opacity, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { _fade->setOpacity(v.toDouble()); });
    // Controls stay live until they have faded out, so a press during the fade still lands.
    connect(_opacity, &QVariantAnimation::finished, this,
            [this] { _content->setEnabled(_expanded); });
    // Keyboard focus unfolds the strip as the pointer does, and folds it again on leaving.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now && isAncestorOf(now))
            setExpanded(true);
        else if (old && isAncestorOf(old) && !underMouse())
            setExpanded(false);
    });
}

void HoverStrip::setExpanded(bool expanded) {
    if (expanded == _expanded)
        return;
    _expanded = expanded;
    if (expanded)
        _content->setEnabled(true);
    for (QVariantAnimation* animation : {_width, _opacity})
        animation->stop();
    _width->setStartValue(width());
    _width->setEndValue(expanded ? _expandedWidth : _collapsedWidth);
    _opacity->setStartValue(_fade->opacity());
    _opacity->setEndValue(expanded ? 1.0 : 0.0);
    _width->start();
    _opacity->start();
    Q_EMIT expandedChanged(expanded);
}

void HoverStrip::resizeEvent(QResizeEvent*) {
    _content->setGeometry(0, 0, _expandedWidth, height());
}

void HoverStrip::enterEvent(QEnterEvent*) {
    setExpanded(true);
}

void HoverStrip::leaveEvent(QEvent*) {
    setExpanded(false);
}

void HoverStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), _background);
    if (_border)
        drawEdgeLine(p, QRectF(rect()), *_border);
}
