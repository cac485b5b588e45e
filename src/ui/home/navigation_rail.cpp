/*
 * Fills the hover strip with its buttons and opens it through a separate hot zone. That zone is a
 * child of the rail's parent, not of the rail, so it can be wider than the folded strip. Event
 * filters on the zone and on the parent open the rail and keep the zone at full height, so the
 * rail must be given a parent.
 */
#include "ui/home/navigation_rail.h"

#include "ui/common/app_theme.h"
#include "ui/common/icon_button.h"
#include "ui/common/icons.h"

#include <QEvent>
#include <QToolButton>
#include <QVBoxLayout>

NavigationRail::NavigationRail(QWidget* parent)
    : HoverStrip(kCollapsedWidth, kExpandedWidth, parent)
    , _hotZone(new QWidget(parent)) {
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(4, 16, 4, 0);
    layout->setSpacing(8);
    const NavItem items[] = {{QStringLiteral("tools"), Icons::build, tr("PDF 工具")},
                             {QStringLiteral("settings"), Icons::settings, tr("设置")}};
    for (const NavItem& item : items) {
        QToolButton* button = makeIconButton(item.icon, QColor(), 20, item.label, content());
        button->setFixedSize(40, 40);
        button->setToolTip(item.label);
        connect(button, &QToolButton::clicked, this,
                [this, id = item.id] { Q_EMIT itemPressed(id); });
        layout->addWidget(button);
        _buttons << button;
    }
    layout->addStretch(1);
    AppTheme::follow(this, [this, items] {
        const ColorScheme& theme = AppTheme::current();
        setBackground(theme.surfaceContainer);
        QColor iconColor = theme.onSurfaceVariant;
        iconColor.setAlphaF(0.7);
        // _buttons was filled in the order of items, so one index serves both.
        for (int i = 0; i < _buttons.size(); ++i)
            _buttons[i]->setIcon(Icons::icon(items[i].icon, iconColor, 20));
    });

    _hotZone->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    _hotZone->installEventFilter(this);
    parent->installEventFilter(this);
    // While the rail is open the zone is hidden; lying on top, it would otherwise take clicks
    // meant for the buttons.
    connect(this, &HoverStrip::expandedChanged, _hotZone,
            [this](bool expanded) { _hotZone->setVisible(!expanded); });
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
