#pragma once

#include "ui/common/deferred_content.h"
#include "ui/tabs/tab_controller.h"

#include <QObject>
#include <QPointer>

#include <functional>

// The workspace: one process-wide tab strip whose first tab, "主页", holds the home dashboard and
// cannot be closed. Screens are keyed by label and documents by path: opening one that is already
// open selects its tab.
class NewTabbedViewController : public QObject {
    Q_OBJECT
public:
    using ContentFactory = std::function<QWidget*()>;

    static NewTabbedViewController* _instance();
    // Drops the instance and the tabs it owns; the next _instance() starts afresh. For tests.
    static void resetInstance();

    // Opens a screen in a new closable tab and selects it, or selects the open tab with that
    // label. The content is made only when a new tab is needed.
    void addTab(const ContentFactory& makeContent, const QString& label);
    // The same for a document: keyed by its path, labelled `label` (several tabs may show one
    // name), with the path as tooltip.
    void addDocumentTab(const ContentFactory& makeContent, const QString& label,
                        const QString& path);
    bool closeTab(int index,
                  TabController::AfterClose after = TabController::AfterClose::showFirst);
    // Selects the tab `step` places to the right (left when negative), wrapping around.
    void selectNeighbour(int step);
    void selectTab(int index) { _controller->select(index); }

    TabController* controller() const { return _controller; }
    // The home tab's content, which makes the dashboard when first needed.
    DeferredContent* home() const { return _home; }

Q_SIGNALS:
    void changed();

private:
    NewTabbedViewController();
    void _initTabs();
    void _open(const ContentFactory& makeContent, int existing, Tab tab);

    TabController* _controller;
    QPointer<DeferredContent> _home;
};
