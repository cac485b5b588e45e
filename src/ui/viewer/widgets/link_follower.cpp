/*
 * Turns a press and a release over links into a jump or an opened address. press() stores the
 * link, and click() uses it up.
 */
#include "ui/viewer/widgets/link_follower.h"

#include "ui/viewer/vm/page_content_loader.h"
#include "ui/viewer/widgets/pdf_view.h"

#include <QMouseEvent>

// Link areas are compared with the point on the page that pageAt() returns, not with the viewport
// point. Where areas overlap, the first link in the list wins.
std::optional<PdfLink> LinkFollower::linkAt(QPointF point) const {
    const auto hit = _view->pageAt(point);
    if (!hit || !_view->contentLoader())
        return std::nullopt;
    for (const PdfLink& link : _view->contentLoader()->links(hit->first))
        if (link.rect.contains(hit->second))
            return link;
    return std::nullopt;
}

void LinkFollower::press(const QMouseEvent& event) {
    _pressed = event.button() == Qt::LeftButton ? linkAt(event.position()) : std::nullopt;
}

void LinkFollower::click(QPointF point) {
    // Emptying _pressed first means a press is followed once at most, even when the release
    // misses.
    const std::optional<PdfLink> link = std::exchange(_pressed, std::nullopt);
    if (!link || !linkAt(point))
        return;
    // A web address takes precedence over a destination; a link with neither does nothing.
    if (!link->url.isEmpty())
        _urlHandler(link->url);
    else if (link->destination)
        _controller->jumpToDestination(*link->destination);
}
