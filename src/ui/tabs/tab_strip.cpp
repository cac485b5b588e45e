/*
 * Draws a row of tabs for a TabController and turns clicks, keys and menu choices into calls on
 * it. The strip keeps no selection of its own: input calls select() or close(), and the
 * controller's changed() signal leads to _rebuild(), which brings the buttons in line with the
 * model and then runs _layoutTabs(). The layout decides which tabs fit and leaves the indices of
 * the others in _hidden, from which the overflow menu is built. A tab's sizeHint(), close button
 * position and label rectangle rest on the same spacing constants, so they must be changed
 * together.
 */
#include "ui/tabs/tab_strip.h"

#include "ui/common/app_theme.h"
#include "ui/common/icons.h"
#include "ui/common/menu_style.h"
#include "ui/common/page_tab_accessible.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QWindow>

namespace {

constexpr int kLeadingGap = 8;
constexpr int kTabGap = 2;
constexpr int kTrailingGap = 12;
constexpr int kTabTop = 6;
constexpr int kLabelPadding = 12;
constexpr int kLabelToClose = 8;
constexpr int kCloseSize = 18;
constexpr int kOverflowWidth = 28;

QFont labelFont() {
    QFont f = QApplication::font();
    f.setPixelSize(13);
    return f;
}

} // namespace

TabButton::TabButton(const Tab& tab, QWidget* parent)
    : QAbstractButton(parent) {
    // A page tab, named by its label, selected when it is the current tab.
    presentAsPageTab(this);
    setText(tab.label);
    setAccessibleName(tab.label);
    setToolTip(tab.documentPath.isEmpty() ? tab.label
                                          : tab.label + QLatin1Char('\n') + tab.documentPath);
    // _rebuild() compares this description and the button's text with the model to see whether the
    // buttons are still current, so both must hold the tab's values unchanged.
    setAccessibleDescription(tab.documentPath);
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setFont(labelFont());
    if (tab.closable) {
        _close = new QToolButton(this);
        _close->setIconSize({14, 14});
        _close->setToolTip(tr("关闭"));
        _close->setAccessibleName(_close->toolTip());
        _close->setAutoRaise(true);
        _close->setFocusPolicy(Qt::NoFocus);
        _close->setFixedSize(kCloseSize, kCloseSize);
        AppTheme::follow(_close, [close = _close] {
            const ColorScheme& theme = AppTheme::current();
            close->setIcon(Icons::icon(Icons::close, theme.onSurfaceVariant, 14));
            close->setStyleSheet(
                QStringLiteral("QToolButton{border:none;border-radius:9px;background:transparent;}"
                               "QToolButton:hover{background:%1;}")
                    .arg(theme.surfaceDim.name()));
        });
    }
}

// For a closable tab the right padding is halved and the close button with its gap is added: a 60
// pixel label gives 12 + 60 + 12 = 84, then 8 + 18 - 6 = 20 more, 104 in all.
QSize TabButton::sizeHint() const {
    const int label = fontMetrics().horizontalAdvance(text());
    int w = kLabelPadding + label + kLabelPadding;
    if (_close)
        w += kLabelToClose + kCloseSize - kLabelPadding / 2;
    return {w, TabStrip::kHeight - kTabTop};
}

// The base class ignores buttons other than the left one, and an ignored press would travel on to
// the strip.
void TabButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton)
        event->accept(); // the release closes the tab
    else
        QAbstractButton::mousePressEvent(event);
}

void TabButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::MiddleButton) {
        QAbstractButton::mouseReleaseEvent(event);
        return;
    }
    // Releasing outside the tab cancels the close, and a tab without a close button does not
    // react.
    if (_close && rect().contains(event->position().toPoint()))
        Q_EMIT closeRequested();
}

void TabButton::keyPressEvent(QKeyEvent* event) {
    // click() also emits pressed(), the signal the strip selects on; the base class handles Space.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        click();
    else
        QAbstractButton::keyPressEvent(event);
}

// Leaves half the label padding to the right of the button: in a tab 104 wide it sits at 104 - 6 -
// 18 = 80, and at (34 - 18) / 2 = 8 from the top.
void TabButton::resizeEvent(QResizeEvent*) {
    if (_close)
        _close->move(width() - kLabelPadding / 2 - kCloseSize, (height() - kCloseSize) / 2);
}

void TabButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    const qreal radius = 8;
    QPainterPath path;
    path.moveTo(r.bottomLeft());
    path.lineTo(r.left(), r.top() + radius);
    path.quadTo(r.topLeft(), QPointF(r.left() + radius, r.top()));
    path.lineTo(r.right() - radius, r.top());
    path.quadTo(r.topRight(), QPointF(r.right(), r.top() + radius));
    path.lineTo(r.bottomRight());
    path.closeSubpath();
    const ColorScheme& theme = AppTheme::current();
    QColor fill = isChecked() ? theme.surfaceContainerLowest : theme.surfaceContainer;
    if (!isChecked() && underMouse())
        fill = theme.surfaceContainerHigh;
    p.fillPath(path, fill);

    p.setPen(theme.onSurfaceVariant);
    p.setFont(font());
    // The label ends 8 pixels before the close button, wherever resizeEvent() put it: 80 - 8 = 72
    // in a tab 104 wide, which leaves 72 - 12 = 60, just the label width sizeHint() allowed for.
    const int right = _close ? _close->x() - kLabelToClose : width() - kLabelPadding;
    const QRect textRect(kLabelPadding, 0, right - kLabelPadding, height());
    // Cut only when the tab really is narrower than its label: elidedText's own measure can
    // differ from horizontalAdvance by a pixel and would cut a label that fits.
    const bool fits = fontMetrics().horizontalAdvance(text()) <= textRect.width();
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
               fits ? text() : fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(rect().adjusted(2, 2, -2, -1), 6, 6);
    }
}

TabStrip::TabStrip(TabController* controller, QWidget* parent)
    : QWidget(parent)
    , _controller(controller)
    , _overflow(new QToolButton(this)) {
    setFixedHeight(kHeight);
    setAttribute(Qt::WA_StyledBackground, false);
    AppTheme::follow(_overflow, [overflow = _overflow] {
        overflow->setIcon(Icons::icon(Icons::expandMore, AppTheme::current().onSurfaceVariant, 18));
    });
    _overflow->setToolTip(tr("更多标签"));
    _overflow->setAccessibleName(_overflow->toolTip());
    _overflow->setAutoRaise(true);
    // Tab reaches it and Space opens its menu: the hidden tabs are not only for the mouse.
    _overflow->setFocusPolicy(Qt::TabFocus);
    _overflow->setFixedSize(kOverflowWidth, kHeight - kTabTop);
    _overflow->hide();
    connect(_overflow, &QToolButton::clicked, this, &TabStrip::_showOverflowMenu);
    connect(_controller, &TabController::changed, this, &TabStrip::_rebuild);
    _rebuild();
}

// The widget must not be null. setParent() hides a widget, hence the show(); its width comes from
// its sizeHint() in _layoutTabs().
void TabStrip::setTrailingWidget(QWidget* widget) {
    _trailing = widget;
    widget->setParent(this);
    widget->show();
    _layoutTabs();
}

void TabStrip::_rebuild() {
    const QList<Tab>& tabs = _controller->tabs();
    // Buttons are kept while labels and paths match in order, so a mere change of selection
    // replaces none, not even the one being pressed.
    bool same = tabs.size() == _buttons.size();
    for (int i = 0; same && i < tabs.size(); ++i)
        same = _buttons[i]->text() == tabs[i].label &&
               _buttons[i]->accessibleDescription() == tabs[i].documentPath;
    if (!same) {
        // A button may be the sender of the signal that got us here: let it finish first.
        for (TabButton* old : std::as_const(_buttons)) {
            old->hide();
            old->deleteLater();
        }
        _buttons.clear();
        for (const Tab& tab : tabs) {
            auto* button = new TabButton(tab, this);
            // Selection happens on press, not on release. The index is looked up when the signal
            // fires; a replaced button awaiting deletion is no longer in the list and yields -1
            // rather than another tab's index.
            connect(button, &TabButton::pressed, this,
                    [this, button] { _controller->select(int(_buttons.indexOf(button))); });
            if (QToolButton* close = button->closeButton())
                connect(close, &QToolButton::clicked, this,
                        [this, button] { _controller->close(int(_buttons.indexOf(button))); });
            connect(button, &TabButton::closeRequested, this,
                    [this, button] { _controller->close(int(_buttons.indexOf(button))); });
            _buttons << button;
        }
    }
    for (int i = 0; i < _buttons.size(); ++i)
        _buttons[i]->setChecked(i == _controller->selectedIndex());
    // Needed even when the buttons were kept, since a newly selected tab may have to come out of
    // the overflow menu.
    _layoutTabs();
}

void TabStrip::_layoutTabs() {
    const int trailingWidth = _trailing ? _trailing->sizeHint().width() : 0;
    if (_trailing)
        _trailing->setGeometry(width() - trailingWidth, 0, trailingWidth, kHeight);
    const int available = width() - trailingWidth - kTrailingGap - kLeadingGap;

    // Every label whole while they fit; when they do not, long tabs are narrowed first.
    QList<int> widths;
    // Sum with one gap between neighbours: 100, 100 and 100 give 304. It reads widths by
    // reference, so the call after the narrowing sees the new values.
    const auto total = [&widths] {
        int sum = 0;
        for (int w : std::as_const(widths))
            sum += w + (sum > 0 ? kTabGap : 0);
        return sum;
    };
    for (TabButton* b : _buttons)
        widths << b->sizeHint().width();
    if (total() > available)
        for (int& w : widths)
            w = std::min(w, kMaxCrowdedTabWidth);
    QList<int> shown;
    if (total() <= available) {
        for (int i = 0; i < _buttons.size(); ++i)
            shown << i;
    } else {
        // Keep tabs in order while they fit beside the overflow button; the selected tab is
        // always shown, taking the place of the last ones when it lies further right.
        const int room = available - kOverflowWidth - kTabGap;
        auto widthOf = [&](const QList<int>& set) {
            int w = 0;
            for (int i : set)
                w += widths[i] + (w > 0 ? kTabGap : 0);
            return w;
        };
        // With 642 available, room is 642 - 28 - 2 = 612. Of four tabs 200 wide, three take 604
        // and the fourth would make 806, so 0, 1 and 2 are shown.
        for (int i = 0; i < _buttons.size(); ++i) {
            shown << i;
            if (widthOf(shown) > room) {
                shown.removeLast();
                break;
            }
        }
        const int selected = _controller->selectedIndex();
        if (selected >= 0 && !shown.contains(selected)) {
            // If tab 3 of that example is selected, tab 2 gives way: 402 + 2 + 200 = 604 fits, and
            // 0, 1 and 3 are shown. The list may run empty; the selected tab is then shown even if
            // it is wider than the room.
            while (!shown.isEmpty() && widthOf(shown) + kTabGap + widths[selected] > room)
                shown.removeLast();
            shown << selected;
        }
    }
    _hidden.clear();
    int x = kLeadingGap;
    for (int i = 0; i < _buttons.size(); ++i) {
        TabButton* b = _buttons[i];
        if (!shown.contains(i)) {
            b->hide();
            _hidden << i;
            continue;
        }
        b->setGeometry(x, kTabTop, widths[i], kHeight - kTabTop);
        b->show();
        x += widths[i] + kTabGap;
    }
    _overflow->setVisible(!_hidden.isEmpty());
    if (!_hidden.isEmpty())
        _overflow->move(x, kTabTop);
}

void TabStrip::_showOverflowMenu() {
    QMenu menu(this);
    menu.setStyleSheet(themedMenuStyle(QStringLiteral("font-size:13px;"),
                                       QStringLiteral("max-width:120px;padding:6px 12px;")));
    menu.setMaximumWidth(120);
    menu.setToolTipsVisible(true);
    for (int index : _hidden) {
        const Tab& tab = _controller->tabs()[index];
        // 96 is the menu's maximum width of 120 less the 12 pixel padding on both sides.
        QAction* action =
            menu.addAction(menu.fontMetrics().elidedText(tab.label, Qt::ElideRight, 96));
        action->setToolTip(tab.documentPath.isEmpty() ? tab.label : tab.documentPath);
        connect(action, &QAction::triggered, this, [this, index] { _controller->select(index); });
    }
    menu.exec(_overflow->mapToGlobal(QPoint(0, _overflow->height())));
}

void TabStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), AppTheme::current().surfaceContainer);
}

void TabStrip::resizeEvent(QResizeEvent*) {
    _layoutTabs();
}

// Only arms a drag; the window moves once the pointer has gone the platform's drag distance, so a
// plain click leaves it in place.
void TabStrip::mousePressEvent(QMouseEvent* event) {
    _pressed = event->button() == Qt::LeftButton;
    _pressPos = event->position().toPoint();
}

void TabStrip::mouseMoveEvent(QMouseEvent* event) {
    if (!_pressed || (event->position().toPoint() - _pressPos).manhattanLength() <
                         QApplication::startDragDistance())
        return;
    _pressed = false;
    if (QWindow* handle = window()->windowHandle())
        handle->startSystemMove();
}

void TabStrip::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first press armed the drag; disarming it keeps a small movement during the double-click
    // from moving the window.
    _pressed = false;
    if (event->button() == Qt::LeftButton)
        Q_EMIT emptyAreaDoubleClicked();
}
