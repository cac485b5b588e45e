#pragma once

#include <QString>

#include <functional>

class QWidget;

// What a screen may ask of the workspace's tabs. Screens ask here instead of holding the tab
// strip, which stands on the screens it shows; the composition root installs the one answer.
class TabRequests {
public:
    using ContentFactory = std::function<QWidget*()>;

    virtual ~TabRequests() = default;

    // Opens a screen in a new closable tab and selects it, or selects the open tab with that
    // label; the content is made only when a new tab is needed. Returns the tab's content.
    virtual QWidget* openScreen(const ContentFactory& makeContent, const QString& label) = 0;
    // The same for a document: keyed by its path, labelled `label`, with the path as tooltip.
    virtual QWidget* openDocument(const ContentFactory& makeContent, const QString& label,
                                  const QString& path) = 0;
    // Closes the tab showing `content`, if one does.
    virtual void closeScreen(const QWidget* content) = 0;

    // The installed answer; the root installs it before any screen is made.
    static TabRequests* installed();
    static void install(TabRequests* requests);
};
