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
    // Folded, the controls take no pointer input but stay enabled: keyboard focus and screen
    // readers still reach and press them.
    _content->setAttribute(Qt::WA_TransparentForMouseEvents);

    _width->setDuration(kDurationMs);
    _width->setEasingCurve(QEasingCurve::InOutQuad);
    connect(_width, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { _setWidth(v.toInt()); });
    _opacity->setDuration(kDurationMs);
    connect(_opacity, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { _fade->setOpacity(v.toDouble()); });
    // Controls stay live until they have faded out, so a press during the fade still lands.
    connect(_opacity, &QVariantAnimation::finished, this,
            [this] { _content->setAttribute(Qt::WA_TransparentForMouseEvents, !_expanded); });
    // Keyboard focus unfolds the strip as the pointer does, and folds it again on leaving. Not
    // the focus a window hands its first control when it opens (it comes from nowhere).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old && now && isAncestorOf(now))
            setExpanded(true);
        else if (old && isAncestorOf(old) && !underMouse())
            setExpanded(false);
    });
}

HoverStrip::~HoverStrip() {
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void HoverStrip::setExpanded(bool expanded) {
    if (expanded == _expanded)
        return;
    _expanded = expanded;
    if (expanded)
        _content->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    for (QVariantAnimation* animation : {_width, _opacity})
        animation->stop();
    if (expanded && _slot)
        raise(); // above whatever was stacked over it since
    _width->setStartValue(width());
    _width->setEndValue(expanded ? _expandedWidth : _collapsedWidth);
    _opacity->setStartValue(_fade->opacity());
    _opacity->setEndValue(expanded ? 1.0 : 0.0);
    _width->start();
    _opacity->start();
    Q_EMIT expandedChanged(expanded);
}

QWidget* HoverStrip::makeFloating(Qt::Edge anchor) {
    _anchor = anchor;
    _slot = new QWidget(parentWidget());
    _slot->setFixedWidth(_collapsedWidth);
    _slot->installEventFilter(this);
    raise();
    return _slot;
}

void HoverStrip::_setWidth(int width) {
    setFixedWidth(width);
    if (!_slot)
        return;
    const QRect slot = _slot->geometry();
    const int x = _anchor == Qt::RightEdge ? slot.x() + slot.width() - width : slot.x();
    setGeometry(x, slot.y(), width, slot.height());
}

bool HoverStrip::eventFilter(QObject* watched, QEvent* event) {
    if (_slot && watched == _slot) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            _setWidth(width());
            break;
        case QEvent::Show:
        case QEvent::Hide:
            setVisible(_slot->isVisible());
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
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
