/*
 * Answers the screens' requests to open and close tabs through the one NewTabbedViewController.
 * Opening adds the tab first, then looks it up again to return its content, by label for a screen
 * and by path for a document. Closing goes the other way, from the content pointer to the tab's
 * index.
 */
#include "app/workspace_tabs.h"

#include "ui/tabs/new_tabbed_view_controller.h"

void WorkspaceTabs::install() {
    static WorkspaceTabs tabs;
    TabRequests::install(&tabs);
}

QWidget* WorkspaceTabs::openScreen(const ContentFactory& makeContent, const QString& label) {
    NewTabbedViewController* tabs = NewTabbedViewController::_instance();
    tabs->addTab(makeContent, label);
    TabController* controller = tabs->controller();
    // QList::value() gives a default Tab for an index outside the list.
    return controller->tabs().value(controller->indexOf(label)).content;
}

QWidget* WorkspaceTabs::openDocument(const ContentFactory& makeContent, const QString& label,
                                     const QString& path) {
    NewTabbedViewController* tabs = NewTabbedViewController::_instance();
    tabs->addDocumentTab(makeContent, label, path);
    TabController* controller = tabs->controller();
    return controller->tabs().value(controller->indexOfDocument(path)).content;
}

void WorkspaceTabs::closeScreen(const QWidget* content) {
    NewTabbedViewController* tabs = NewTabbedViewController::_instance();
    const QList<Tab>& open = tabs->controller()->tabs();
    for (int index = 0; index < open.size(); ++index) {
        if (open[index].content == content) {
            tabs->closeTab(index);
            return;
        }
    }
}
