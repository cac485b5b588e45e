/*
 * Selects text in a PdfView with the mouse, paints the selection and hands out its text. A press
 * near text sets the anchor, each drag move selects from there to the pointer, and dragEnded
 * reports the bounds in view coordinates; selectWordAt does the same for a word in one step. Both
 * routes store their result through _set, which repaints and emits changed when the selection
 * differs, and both end in finished, which also offers the text for middle-button pasting.
 */
#include "ui/viewer/widgets/text_selection_tool.h"

#include "ui/common/app_theme.h"
#include "ui/viewer/vm/page_content_loader.h"
#include "ui/viewer/widgets/pdf_view.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

// A press this close to text (in view pixels) starts a selection rather than a pan.
constexpr double kTextReach = 4;

} // namespace

TextSelectionTool::TextSelectionTool(PdfView* view)
    : QObject(view)
    , _view(view) {
    connect(this, &TextSelectionTool::finished, this, &TextSelectionTool::_offerPrimarySelection);
}

bool TextSelectionTool::isNearText(QPointF point) const {
    const auto hit = _view->pageAt(point);
    const PageContentLoader* content = _view->contentLoader();
    const auto text = hit && content ? content->text(hit->first) : nullptr;
    // The reach is in view pixels but the hit is in page units: at zoom 2, 4 pixels become 2
    // units. A point off the pages, or on a page whose text is not available, counts as not near.
    return text && text->isNearText(hit->second, kTextReach / _view->zoom());
}

bool TextSelectionTool::press(const QMouseEvent& event) {
    // Cleared first, so a refused press leaves no anchor from an earlier drag.
    _anchor.reset();
    if (event.button() != Qt::LeftButton || !isNearText(event.position()))
        return false;
    // Needs no check, as isNearText has just found a page at this very point.
    const auto hit = _view->pageAt(event.position());
    _anchor = PdfTextPoint{hit->first, hit->second};
    return true;
}

// Call it only after a press that returned true, because the anchor is read without a check.
void TextSelectionTool::move(const QMouseEvent& event, bool dragged) {
    if (!(event.buttons() & Qt::LeftButton) || !dragged)
        return;
    QWidget* viewport = _view->viewport();
    QScrollBar* bar = _view->verticalScrollBar();
    // Past the top or bottom edge the document follows the pointer.
    const QPoint pos = event.position().toPoint();
    // Each move event scrolls by the distance past the edge: 30 pixels above the top moves the
    // document by 30, so reaching further scrolls faster.
    if (pos.y() < 0)
        bar->setValue(bar->value() + pos.y());
    else if (pos.y() > viewport->height())
        bar->setValue(bar->value() + pos.y() - viewport->height());
    // Pulled back into the viewport after the scrolling, so the selection runs to the text that
    // now stands at that edge.
    const QPointF clamped(std::clamp(event.position().x(), 0.0, double(viewport->width() - 1)),
                          std::clamp(event.position().y(), 0.0, double(viewport->height() - 1)));
    if (const std::optional<PdfTextPoint> to = _pointNear(clamped))
        selectBetween(*_anchor, *to);
}

std::optional<PdfTextPoint> TextSelectionTool::_pointNear(QPointF point) const {
    if (const auto hit = _view->pageAt(point))
        return PdfTextPoint{hit->first, hit->second};
    // Between pages, the nearest page below or above takes the point.
    std::optional<PdfTextPoint> nearest;
    double bestDistance = std::numeric_limits<double>::max();
    for (int page : _view->pagesIn(_view->viewport()->rect())) {
        const QRectF r = _view->pageRectInView(page);
        // The small inset keeps the point inside the page rather than on its right or bottom edge.
        // A pointer 3 pixels below one page and 7 above the next thus goes to the first; with no
        // page in view the result is empty.
        const QPointF inside(std::clamp(point.x(), r.left(), r.right() - 0.01),
                             std::clamp(point.y(), r.top(), r.bottom() - 0.01));
        const double d = QLineF(inside, point).length();
        if (d < bestDistance) {
            bestDistance = d;
            nearest = PdfTextPoint{page, _view->document()->page(page).viewToUnits(inside, r)};
        }
    }
    return nearest;
}

void TextSelectionTool::dragEnded() {
    if (_selection.isEmpty())
        return;
    // Starts null, which a union ignores, so the result covers just the selected ranges. Pages
    // whose text is not available add nothing.
    QRectF bounds;
    for (const PageTextRanges& selected : std::as_const(_selection)) {
        const auto text = _view->contentLoader()->text(selected.pageNumber);
        if (!text)
            continue;
        const QRectF page = _view->pageRectInView(selected.pageNumber);
        for (const TextRange& range : selected.ranges)
            if (const auto r = text->rangeBounds(range))
                bounds |= _view->document()->page(selected.pageNumber).unitsToView(*r, page);
    }
    Q_EMIT finished(bounds.toAlignedRect());
}

void TextSelectionTool::selectWordAt(QPointF point) {
    const auto hit = _view->pageAt(point);
    const auto text = hit ? _view->contentLoader()->text(hit->first) : nullptr;
    if (!text)
        return;
    const TextRange word = text->wordRangeAt(hit->second);
    // No word at this point: the earlier selection stays and finished is not emitted.
    if (word.end <= word.start)
        return;
    _set({PageTextRanges{hit->first, text->text(), {word}, text}});
    if (const auto r = text->rangeBounds(word))
        Q_EMIT finished(_view->document()
                            ->page(hit->first)
                            .unitsToView(*r, _view->pageRectInView(hit->first))
                            .toAlignedRect());
}

void TextSelectionTool::_offerPrimarySelection() const {
    // X11 and Wayland paste the last selected text with the middle button.
    QClipboard* clipboard = QApplication::clipboard();
    const QString text = selectedText();
    // Platforms without such a selection are passed over, and an empty text does not replace what
    // was offered before.
    if (clipboard->supportsSelection() && !text.isEmpty())
        clipboard->setText(text, QClipboard::Selection);
}

void TextSelectionTool::selectBetween(const PdfTextPoint& from, const PdfTextPoint& to) {
    const PageContentLoader* content = _view->contentLoader();
    _set(selectText(from, to, [content](int page) { return content->text(page); }));
}

void TextSelectionTool::_set(const QList<PageTextRanges>& selection) {
    auto same = [](const QList<PageTextRanges>& a, const QList<PageTextRanges>& b) {
        if (a.size() != b.size())
            return false;
        for (int i = 0; i < a.size(); ++i)
            if (a[i].pageNumber != b[i].pageNumber || a[i].ranges != b[i].ranges)
                return false;
        return true;
    };
    // Pages and ranges decide, not the text, so pointer moves that leave the same characters
    // selected cause no repaint and no signal.
    if (same(selection, _selection))
        return;
    // Stored before changed is emitted, so a listener that calls selectedText gets the new text.
    _selection = selection;
    _view->viewport()->update();
    Q_EMIT changed(_selection);
}

QString TextSelectionTool::selectedText() const {
    QStringList parts;
    for (const PageTextRanges& selected : _selection)
        parts << selected.selectedText();
    return parts.join('\n');
}

// Draws the part of the selection that lies on `page`; `rect` is where that page stands in the
// painter's coordinates, and `geometry` maps page units into it.
void TextSelectionTool::paint(QPainter& p, int page, const QRectF& rect,
                              const PdfPageGeometry& geometry) const {
    const QColor color = AppTheme::current().textSelection;
    for (const PageTextRanges& selected : _selection) {
        if (selected.pageNumber != page)
            continue;
        const auto text = _view->contentLoader()->text(page);
        if (!text)
            continue;
        // One range can yield several rectangles, and each is filled by itself, so the gaps
        // between them stay clear.
        for (const TextRange& range : selected.ranges)
            for (const QRectF& r : text->rangeRects(range))
                p.fillRect(geometry.unitsToView(r, rect), color);
    }
}
