#include "ui/tabs/tab_controller.h"

#include "ui/tabs/leave_guard.h"

#include <algorithm>

TabController::TabController(QObject* parent)
    : QObject(parent) {}

TabController::~TabController() {
    for (const Tab& tab : _tabs)
        delete tab.content.data();
}

int TabController::indexOf(const QString& label) const {
    for (int i = 0; i < count(); ++i)
        if (_tabs[i].documentPath.isEmpty() && _tabs[i].label == label)
            return i;
    return -1;
}

int TabController::indexOfDocument(const QString& path) const {
    for (int i = 0; i < count(); ++i)
        if (!_tabs[i].documentPath.isEmpty() && _tabs[i].documentPath == path)
            return i;
    return -1;
}

void TabController::append(const Tab& tab) {
    _tabs << tab;
    Q_EMIT changed();
}

int TabController::_indexOfContent(const QPointer<QWidget>& content) const {
    for (int i = 0; content && i < count(); ++i)
        if (_tabs[i].content == content)
            return i;
    return -1;
}

bool TabController::_mayLeave(int index, std::function<void()> proceed) const {
    auto* guard = dynamic_cast<LeaveGuard*>(_tabs[index].content.data());
    return !guard || guard->mayLeave(std::move(proceed));
}

void TabController::select(int index) {
    if (index < 0 || index >= count() || index == _selected)
        return;
    // The tabs may have moved while the user was asked: the target is found again by its content.
    if (_selected >= 0 && !_mayLeave(_selected, [this, target = _tabs[index].content] {
            if (const int i = _indexOfContent(target); i >= 0)
                select(i);
        }))
        return;
    _selected = index;
    Q_EMIT changed();
}

bool TabController::close(int index, AfterClose after) {
    if (index < 0 || index >= count())
        return false;
    if (_closeCheck && !_closeCheck(index))
        return false;
    if (!_mayLeave(index, [this, after, target = _tabs[index].content] {
            if (const int i = _indexOfContent(target); i >= 0)
                close(i, after);
        }))
        return false;
    const Tab removed = _tabs.takeAt(index);
    if (removed.content)
        removed.content->deleteLater();
    // The closed tab was selected: show the first tab, or its neighbour. Otherwise the selection
    // keeps its index, falling back to the first tab when no tab holds that index any more.
    if (index == _selected && after == AfterClose::showNeighbour)
        _selected = std::min(index, int(count()) - 1);
    else if (index == _selected || _selected >= count())
        _selected = count() > 0 ? 0 : -1;
    Q_EMIT tabClosed(index, removed.label);
    Q_EMIT changed();
    return true;
}
