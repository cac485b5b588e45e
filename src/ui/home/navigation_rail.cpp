#include "ui/home/navigation_rail.h"

#include "app/icons.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
const QColor kRailBackground(0xFFF5F5F5u);
}

NavigationRail::NavigationRail(QWidget* parent)
    : QWidget(parent)
    , _hotZone(new QWidget(parent))
    , _fade(new QGraphicsOpacityEffect(this))
    , _width(new QVariantAnimation(this))
    , _opacity(new QVariantAnimation(this)) {
    setFixedWidth(kCollapsedWidth);
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(4, 16, 4, 0);
    layout->setSpacing(8);
    QColor iconColor(0xFF333333u);
    iconColor.setAlphaF(0.7);
    const NavItem items[] = {{QStringLiteral("tools"), Icons::build, QStringLiteral("PDF 工具")},
                             {QStringLiteral("settings"), Icons::settings, QStringLiteral("设置")}};
    for (const NavItem& item : items) {
        auto* button = new QToolButton(column);
        button->setIcon(Icons::icon(item.icon, iconColor, 20));
        button->setIconSize({20, 20});
        button->setFixedSize(40, 40);
        button->setAutoRaise(true);
        button->setToolTip(item.label);
        button->setAccessibleName(item.label);
        connect(button, &QToolButton::clicked, this,
                [this, id = item.id] { Q_EMIT itemPressed(id); });
        layout->addWidget(button);
        _buttons << button;
    }
    layout->addStretch(1);
    column->setGeometry(0, 0, kExpandedWidth, 200);
    _fade->setOpacity(0.0);
    column->setGraphicsEffect(_fade);
    column->setEnabled(false);

    _width->setDuration(200);
    _width->setEasingCurve(QEasingCurve::InOutQuad);
    connect(_width, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setFixedWidth(v.toInt()); });
    _opacity->setDuration(200);
    connect(_opacity, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { _fade->setOpacity(v.toDouble()); });
    connect(_opacity, &QVariantAnimation::finished, this,
            [column, this] { column->setEnabled(_expanded); });

    _hotZone->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    _hotZone->installEventFilter(this);
    parent->installEventFilter(this);
}

void NavigationRail::setExpanded(bool expanded) {
    if (expanded == _expanded)
        return;
    _expanded = expanded;
    _hotZone->setVisible(!expanded);
    if (expanded)
        _buttons.first()->parentWidget()->setEnabled(true);
    for (QVariantAnimation* animation : {_width, _opacity})
        animation->stop();
    _width->setStartValue(width());
    _width->setEndValue(expanded ? kExpandedWidth : kCollapsedWidth);
    _opacity->setStartValue(_fade->opacity());
    _opacity->setEndValue(expanded ? 1.0 : 0.0);
    _width->start();
    _opacity->start();
}

void NavigationRail::leaveEvent(QEvent*) {
    setExpanded(false);
}

bool NavigationRail::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _hotZone && event->type() == QEvent::Enter)
        setExpanded(true);
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        _hotZone->setGeometry(0, 0, kHotZoneWidth, parentWidget()->height());
        _hotZone->raise();
    }
    return QWidget::eventFilter(watched, event);
}

void NavigationRail::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kRailBackground);
}
