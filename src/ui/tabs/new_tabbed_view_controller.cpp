/*
 * Turns requests to open, close or switch tabs into calls on one TabController, which holds the
 * list and the selection. Opening looks for a matching tab first and builds content only when
 * there is none. Changes in the TabController are passed on as this object's own signal.
 */
#include "ui/tabs/new_tabbed_view_controller.h"

#include "ui/home/dashboard_screen.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

NewTabbedViewController* instance = nullptr;

} // namespace

NewTabbedViewController* NewTabbedViewController::_instance() {
    // The static initializer runs once per process, so an instance made again after a reset does
    // not register the routine twice.
    static const bool cleanupRegistered = [] {
        // Tab contents are widgets: they must go before the application object does.
        qAddPostRoutine(&NewTabbedViewController::resetInstance);
        return true;
    }();
    Q_UNUSED(cleanupRegistered);
    if (!instance)
        instance = new NewTabbedViewController();
    return instance;
}

void NewTabbedViewController::resetInstance() {
    delete instance;
    instance = nullptr;
}

NewTabbedViewController::NewTabbedViewController()
    : _controller(new TabController(this)) {
    _initTabs();
    connect(_controller, &TabController::changed, this, &NewTabbedViewController::changed);
    connect(_controller, &TabController::tabClosed, this, [](int index, const QString&) {
        QTextStream(stdout) << QStringLiteral("关闭标签: ") << index << Qt::endl;
    });
}

void NewTabbedViewController::_initTabs() {
    _controller->setCloseCheck([this](int index) { return _controller->tabs()[index].closable; });
    // The shelf is made when the home tab is first shown: a start with files shows their pages
    // first.
    _home = new DeferredContent([] { return new DashboardScreen(); });
    _controller->append({tr("主页"), _home.data(), false, {}});
    _controller->select(0);
}

void NewTabbedViewController::addTab(const ContentFactory& makeContent, const QString& label) {
    // The lookup skips tabs with a document path, so a document labelled like a screen is not
    // taken for it.
    _open(makeContent, _controller->indexOf(label), {label, nullptr, true, {}});
}

void NewTabbedViewController::addDocumentTab(const ContentFactory& makeContent,
                                             const QString& label, const QString& path) {
    _open(makeContent, _controller->indexOfDocument(path), {label, nullptr, true, path});
}

void NewTabbedViewController::_open(const ContentFactory& makeContent, int existing, Tab tab) {
    if (existing >= 0) {
        _controller->select(existing);
    } else {
        tab.content = makeContent();
        _controller->append(tab);
        // The current tab's guard may hold this back; the new tab then stays unselected until the
        // user agrees.
        _controller->select(_controller->count() - 1);
    }
    // Selecting the tab already selected emits nothing, so listeners are told here in any case.
    Q_EMIT changed();
}

bool NewTabbedViewController::closeTab(int index, TabController::AfterClose after) {
    return _controller->close(index, after);
}

void NewTabbedViewController::selectNeighbour(int step) {
    const int count = _controller->count();
    // With three tabs, step -1 from index 0 gives -1 % 3 = -1, then (-1 + 3) % 3 = 2. The check
    // prevents a modulo by zero.
    if (count > 0)
        _controller->select(((_controller->selectedIndex() + step) % count + count) % count);
}
