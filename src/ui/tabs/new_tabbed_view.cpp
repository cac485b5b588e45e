/*
 * Shows the tabs of the process-wide controller as a strip above a stack of their contents.
 * Shortcuts only ask the controller to act; its changed signal then runs _sync, which brings the
 * stack in line with the tabs. The maximized state likewise follows the window manager's signals,
 * not the double click that asked for it.
 */
#include "ui/tabs/new_tabbed_view.h"

#include "ui/common/bound_shortcut.h"

#include "ui/common/window_manager.h"
#include "ui/tabs/new_tabbed_view_controller.h"
#include "ui/tabs/tab_strip.h"
#include "ui/tabs/window_buttons.h"

#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

NewTabbedView::NewTabbedView(WindowManager* windowManager, QWidget* parent)
    : QWidget(parent)
    , _controller(NewTabbedViewController::_instance())
    , _windowManager(windowManager)
    , _strip(new TabStrip(_controller->controller(), this))
    , _buttons(new WindowButtons(windowManager, this))
    , _stack(new QStackedWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_strip);
    layout->addWidget(_stack, 1);
    _strip->setTrailingWidget(_buttons);

    // Without a window manager the maximized flag stays false and a double click on the strip is
    // not handled here.
    if (_windowManager) {
        connect(_windowManager, &WindowManager::maximized, this, [this] { _setMaximized(true); });
        connect(_windowManager, &WindowManager::unmaximized, this,
                [this] { _setMaximized(false); });
        // The signals report later changes only, so the present state is read once here.
        _setMaximized(_windowManager->isMaximized());
        connect(_strip, &TabStrip::emptyAreaDoubleClicked, this, [this] {
            if (_windowManager->isMaximized())
                _windowManager->unmaximize();
            else
                _windowManager->maximize();
        });
    }
    connect(_controller, &NewTabbedViewController::changed, this, &NewTabbedView::_sync);
    _addShortcuts();
    // The controller already holds the home tab, appended before this view could connect.
    _sync();
}

void NewTabbedView::_addShortcuts() {
    const auto add = [this](const QString& actionId, auto action) {
        connect(boundShortcut(actionId, this), &QShortcut::activated, this, action);
    };
    add(QStringLiteral("nextTab"), [this] { _controller->selectNeighbour(1); });
    add(QStringLiteral("previousTab"), [this] { _controller->selectNeighbour(-1); });
    // Shift turns Tab into Backtab before the shortcut sees it, and some keyboards drop the Shift.
    auto* backtab = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Backtab), this);
    backtab->setContext(Qt::WindowShortcut);
    connect(backtab, &QShortcut::activated, this, [this] { _controller->selectNeighbour(-1); });
    // The home tab refuses to close. The keyboard user stays among the tabs being read.
    add(QStringLiteral("closeTab"), [this] {
        // Closing index 1 of three tabs keeps index 1, now the former right neighbour; closing the
        // last, index 2, falls back to 1.
        _controller->closeTab(_controller->controller()->selectedIndex(),
                              TabController::AfterClose::showNeighbour);
    });
}

void NewTabbedView::_setMaximized(bool maximized) {
    _isMaximized = maximized;
    _buttons->setMaximized(maximized);
}

// Runs on every change, so contents already in the stack are skipped. Nothing is removed here: a
// closed tab's content is deleted later, and the stack drops a deleted page itself.
void NewTabbedView::_sync() {
    const TabController* tabs = _controller->controller();
    for (const Tab& tab : tabs->tabs())
        if (tab.content && _stack->indexOf(tab.content) < 0)
            _stack->addWidget(tab.content);
    const int selected = tabs->selectedIndex();
    if (selected >= 0 && tabs->tabs()[selected].content)
        _stack->setCurrentWidget(tabs->tabs()[selected].content);
}
