#pragma once

#include "ui/common/hover_strip.h"

class QToolButton;

// The dashboard's left rail: an 8-wide strip that grows to 48 and fades its buttons in when the
// pointer reaches the window's left 20 pixels, and folds back when the pointer leaves it.
class NavigationRail : public HoverStrip {
    Q_OBJECT
public:
    static constexpr int kCollapsedWidth = 8;
    static constexpr int kExpandedWidth = 48;
    static constexpr int kHotZoneWidth = 20;

    struct NavItem {
        QString id;
        char16_t icon;
        QString label;
    };

    explicit NavigationRail(QWidget* parent = nullptr);

    QList<QToolButton*> buttons() const { return _buttons; }
    // The invisible strip along the parent's left edge that opens the rail.
    QWidget* hotZone() const { return _hotZone; }

Q_SIGNALS:
    void itemPressed(const QString& id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* _hotZone;
    QList<QToolButton*> _buttons;
};
