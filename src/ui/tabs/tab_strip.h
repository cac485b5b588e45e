#pragma once

#include "ui/tabs/tab_controller.h"

#include <QAbstractButton>
#include <QPoint>
#include <QWidget>

class QToolButton;

// One tab: its label, a close button when closable, rounded top corners, white when selected. A
// document's tab shows the document's path in its tooltip and accessible description. The label
// is cut only when the tab is given less than its natural width; a middle click asks to close
// it. It is a page tab to assistive technology, and Enter or Space selects it.
class TabButton : public QAbstractButton {
    Q_OBJECT
public:
    TabButton(const Tab& tab, QWidget* parent);
    // The width that shows the whole label.
    QSize sizeHint() const override;
    QToolButton* closeButton() const { return _close; }

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Whether the tab is checked follows the selection alone; a click does not toggle it.
    void nextCheckState() override {}

private:
    QToolButton* _close = nullptr;
};

// The tab strip: the tabs from the left, an overflow menu for the tabs that do not fit, and a
// trailing area (the window buttons) on the right. The empty part moves the window when dragged
// and reports double-clicks.
class TabStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;
    // Tabs are narrowed to this before any goes to the overflow menu.
    static constexpr int kMaxCrowdedTabWidth = 220;

    explicit TabStrip(TabController* controller, QWidget* parent = nullptr);
    void setTrailingWidget(QWidget* widget);
    const QList<TabButton*>& tabButtons() const { return _buttons; }
    QToolButton* overflowButton() const { return _overflow; }

    QSize sizeHint() const override { return {400, kHeight}; }
    QSize minimumSizeHint() const override { return {100, kHeight}; }

Q_SIGNALS:
    void emptyAreaDoubleClicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void _rebuild();
    void _layoutTabs();
    void _showOverflowMenu();

    TabController* _controller;
    QList<TabButton*> _buttons;
    QList<int> _hidden;
    QToolButton* _overflow;
    QWidget* _trailing = nullptr;
    QPoint _pressPos;
    bool _pressed = false;
};
