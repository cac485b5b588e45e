/*
 * Compares each change of the side model with the last state kept per panel, to tell a panel that
 * opened from one that closed. Two application-wide sources decide what happens to the focus then:
 * the event filter notes whether the last press was mouse or key, and the focus signal notes which
 * panel holds the focus.
 */
#include "ui/viewer/widgets/panel_focus.h"

#include "ui/viewer/vm/side_view_model.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

// The first widget inside `panel` that Tab would reach.
QWidget* firstFocusable(QWidget* panel) {
    // The focus chain is a ring through the whole window, so the walk ends on coming back to the
    // panel and skips widgets outside it.
    for (QWidget* w = panel->nextInFocusChain(); w && w != panel; w = w->nextInFocusChain())
        if (panel->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus))
            return w;
    return nullptr;
}

} // namespace

PanelFocus::PanelFocus(SideViewModel* side, QWidget* reader, QWidget* left, QWidget* right,
                       QWidget* page)
    : QObject(reader)
    , _side(side)
    , _reader(reader)
    , _page(page) {
    _left.widget = left;
    _right.widget = right;
    // Copied at the start, so that the first change is not taken for a panel opening that was
    // already open.
    _left.visible = side->leftPanelVisible();
    _left.index = side->leftPanelIndex();
    _right.visible = side->rightPanelVisible();
    _right.index = side->rightPanelIndex();
    connect(side, &SideViewModel::changed, this, &PanelFocus::_follow);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { _focusChanged(now); });
    qApp->installEventFilter(this);
}

bool PanelFocus::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        _lastInputWasMouse = true;
        break;
    case QEvent::KeyPress:
        _lastInputWasMouse = false;
        break;
    default:
        break;
    }
    // Only watches: returning false lets the event go on to its receiver.
    return false;
}

void PanelFocus::_focusChanged(QWidget* now) {
    for (Panel* p : {&_left, &_right}) {
        if (!p->widget)
            continue;
        // Hiding a panel moves the focus out of it; that is not the user leaving it.
        if (p->widget->isVisible())
            p->hadFocus = now && p->widget->isAncestorOf(now);
    }
}

void PanelFocus::_follow() {
    const QWidget* focus = QApplication::focusWidget();
    const bool working = _reader && focus && _reader->isAncestorOf(focus);
    const std::pair<Panel*, std::pair<bool, int>> panels[] = {
        {&_left, {_side->leftPanelVisible(), _side->leftPanelIndex()}},
        {&_right, {_side->rightPanelVisible(), _side->rightPanelIndex()}},
    };
    for (const auto& [p, now] : panels) {
        const auto [visible, index] = now;
        // Switching a visible panel from index 0 to 1 counts as opening too.
        const bool opened = visible && (!p->visible || index != p->index);
        const bool closed = !visible && p->visible;
        p->visible = visible;
        p->index = index;
        if (!p->widget)
            continue;
        // The queued call holds its own guarded pointer, so a panel deleted before it runs is
        // skipped.
        if (opened && working && !_lastInputWasMouse) {
            // After the panel's new content is shown, which Qt does from the event loop.
            QMetaObject::invokeMethod(
                this,
                [panel = p->widget] {
                    if (QWidget* first = panel ? firstFocusable(panel) : nullptr)
                        first->setFocus(Qt::OtherFocusReason);
                },
                Qt::QueuedConnection);
        } else if (closed && p->hadFocus && _page) {
            // Still true from when the panel was visible, as a hidden one is not updated; cleared
            // so one closing gives the focus back once.
            p->hadFocus = false;
            _page->setFocus(Qt::OtherFocusReason);
        }
    }
}
