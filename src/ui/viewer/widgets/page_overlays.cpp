/*
 * Brings the overlay widgets in line with the pages handed in: stacks of pages no longer listed go
 * first, then missing ones are made, and each listed page of known size has its stack placed and
 * raised.
 */
#include "ui/viewer/widgets/page_overlays.h"

void PageOverlays::update(const QList<int>& pages, const std::function<bool(int)>& known,
                          const std::function<QRect(int)>& pageRect) {
    for (auto it = _stacks.begin(); it != _stacks.end();) {
        if (pages.contains(it.key())) {
            ++it;
            continue;
        }
        // A widget already deleted elsewhere reads as null here, and deleting null does nothing.
        for (const QPointer<QWidget>& w : it.value())
            delete w.data();
        it = _stacks.erase(it);
    }
    for (int page : pages) {
        // Overlays are made for the page's real size; it is there once the page is rendered.
        if (!known(page))
            continue;
        QList<QPointer<QWidget>>& stack = _stacks[page];
        if (stack.isEmpty())
            for (const Factory& make : std::as_const(_factories))
                if (QWidget* w = make(page, _parent)) {
                    stack << w;
                    w->show();
                }
        const QRect rect = pageRect(page);
        for (const QPointer<QWidget>& w : std::as_const(stack))
            if (w)
                w->setGeometry(rect);
        // Raised first to last, so the last factory's widget ends on top.
        for (const QPointer<QWidget>& w : std::as_const(stack))
            if (w)
                w->raise();
    }
}
