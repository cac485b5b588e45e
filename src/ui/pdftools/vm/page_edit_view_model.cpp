/*
 * Keeps an edit in two parts: _order lists the source pages that stay, and _turns holds an angle
 * for each source page, kept or not. click() and setCurrent() turn a position into a page number
 * at once and store that in _selected, _current and _anchor, so a move needs no adjustment of
 * them. rotate(), remove() and the moves get their pages from _targets(), and both moves end in
 * _place(). reset() comes first: until it runs there are no pages to act on.
 */
#include "ui/pdftools/vm/page_edit_view_model.h"

#include "pdf/tools/page_selection.h"

#include <algorithm>

namespace {

// Takes a copy, so sorting leaves the caller's list alone. The order field must stay unsorted,
// because its sequence is the information.
QString compact(QList<int> pages, bool sorted) {
    if (sorted)
        std::sort(pages.begin(), pages.end());
    return PageSelection::format(PageSelection::rangesOf(pages));
}

} // namespace

PageEditViewModel::PageEditViewModel(QObject* parent)
    : QObject(parent) {}

void PageEditViewModel::reset(int pageCount) {
    _sourcePages = std::max(0, pageCount);
    _order.clear();
    for (int page = 1; page <= _sourcePages; ++page)
        _order.append(page);
    // Indexed by page number minus one, and never shortened when pages are removed.
    _turns = QList<int>(_sourcePages, 0);
    _selected.clear();
    _current = _anchor = _sourcePages > 0 ? 1 : 0;
    Q_EMIT changed();
}

QList<pdftools::PageEdit> PageEditViewModel::pages() const {
    QList<pdftools::PageEdit> edits;
    for (int page : _order)
        edits.append({page, rotation(page)});
    return edits;
}

bool PageEditViewModel::isSelected(int index) const {
    return index >= 0 && index < count() && _selected.contains(_order[index]);
}

QList<int> PageEditViewModel::selection() const {
    QList<int> positions;
    for (int i = 0; i < count(); ++i)
        if (isSelected(i))
            positions.append(i);
    return positions;
}

int PageEditViewModel::current() const {
    // _current is 0 without pages, and 0 is never in _order, so the result is -1 then.
    return indexOf(_current);
}

void PageEditViewModel::click(int index, Qt::KeyboardModifiers modifiers) {
    if (index < 0 || index >= count())
        return;
    const int page = _order[index];
    if (modifiers & Qt::ShiftModifier) {
        // The anchor stays put during Shift clicks: with it at position 2, a Shift click on 5
        // selects 2 to 5, and a following one on 3 selects 2 to 3.
        const int from = indexOf(_anchor);
        _selectRange(from < 0 ? index : from, index, modifiers & Qt::ControlModifier);
        if (from < 0)
            _anchor = page;
    } else if (modifiers & Qt::ControlModifier) {
        if (!_selected.remove(page))
            _selected.insert(page);
        _anchor = page;
    } else {
        _selected = {page};
        _anchor = page;
    }
    _current = page;
    Q_EMIT changed();
}

void PageEditViewModel::toggle(int index) {
    click(index, Qt::ControlModifier);
}

void PageEditViewModel::setCurrent(int index, Qt::KeyboardModifiers modifiers) {
    if (count() == 0)
        return;
    // Stepping past either end stays on the first or last page.
    index = std::clamp(index, 0, count() - 1);
    const int page = _order[index];
    if (modifiers & Qt::ShiftModifier) {
        const int from = indexOf(_anchor);
        _selectRange(from < 0 ? index : from, index, false);
    } else {
        // Without Shift the selection is left as it is; only the start of the next range moves.
        _anchor = page;
    }
    _current = page;
    Q_EMIT changed();
}

void PageEditViewModel::selectAll() {
    for (int page : std::as_const(_order))
        _selected.insert(page);
    Q_EMIT changed();
}

void PageEditViewModel::_selectRange(int from, int to, bool add) {
    if (!add)
        _selected.clear();
    const auto [first, last] = std::minmax(from, to);
    for (int i = first; i <= last; ++i)
        _selected.insert(_order[i]);
}

QList<int> PageEditViewModel::_targets() const {
    QList<int> pages;
    // Walks _order, not the set, because a QSet has no dependable order; this also skips selected
    // pages that are currently left out.
    for (int page : _order)
        if (_selected.contains(page))
            pages.append(page);
    if (pages.isEmpty() && indexOf(_current) >= 0)
        pages.append(_current);
    return pages;
}

void PageEditViewModel::rotate(int degrees) {
    const QList<int> targets = _targets();
    if (targets.isEmpty())
        return;
    // In C++ % keeps the sign, so a left turn needs the + 360: 0 - 90 gives -90, then 270. The
    // second % brings 360 back to 0.
    for (int page : targets)
        _turns[page - 1] = ((_turns[page - 1] + degrees) % 360 + 360) % 360;
    Q_EMIT changed();
}

bool PageEditViewModel::remove() {
    const QList<int> targets = _targets();
    if (targets.isEmpty() || targets.size() >= count())
        return false;
    // Read while the pages are still there. Removing positions 3 and 4 of five gives first = 3
    // with three pages left, so position 2 becomes current.
    const int first = indexOf(targets.first());
    _order.removeIf([&](int page) { return targets.contains(page); });
    for (int page : targets)
        _selected.remove(page);
    // The keyboard stays where the first removed page was.
    _current = _order[std::min(first, count() - 1)];
    if (indexOf(_anchor) < 0)
        _anchor = _current;
    Q_EMIT changed();
    return true;
}

// `slot` counts places in the old order, so the moving pages in front of it are subtracted. Moving
// 2 and 4 to slot 4 in 1 2 3 4 5: both lie before it, the rest is 1 3 5, they go in at 4 - 2 = 2,
// and the result is 1 3 2 4 5.
void PageEditViewModel::_place(const QList<int>& moving, int slot) {
    QList<int> rest;
    int before = 0; // moving pages in front of the slot
    for (int i = 0; i < count(); ++i) {
        if (moving.contains(_order[i]))
            before += i < slot ? 1 : 0;
        else
            rest.append(_order[i]);
    }
    const int at = std::clamp(slot - before, 0, int(rest.size()));
    for (int i = 0; i < moving.size(); ++i)
        rest.insert(at + i, moving[i]);
    if (rest == _order)
        return;
    _order = rest;
    Q_EMIT changed();
}

void PageEditViewModel::move(int slot) {
    const QList<int> targets = _targets();
    if (!targets.isEmpty())
        _place(targets, std::clamp(slot, 0, count()));
}

void PageEditViewModel::moveBy(int step) {
    const QList<int> targets = _targets();
    if (targets.isEmpty() || step == 0)
        return;
    // Slots count the moving pages too, so passing the next page takes last + 2. Scattered pages
    // are gathered: 2 and 4 in 1 2 3 4 5 moved towards the end give 1 3 5 2 4. Only the sign of
    // `step` matters.
    const int first = indexOf(targets.first()), last = indexOf(targets.last());
    if (step < 0 && first > 0)
        _place(targets, first - 1);
    else if (step > 0 && last < count() - 1)
        _place(targets, last + 2);
}

QString PageEditViewModel::rotationName(int degrees) {
    switch (degrees) {
    case 90:
        return tr("顺时针旋转 90°");
    case 180:
        return tr("旋转 180°");
    case 270:
        return tr("逆时针旋转 90°");
    default:
        return {};
    }
}

QString PageEditViewModel::orderText() const {
    return compact(_order, false);
}

QString PageEditViewModel::rotationText(int degrees) const {
    QList<int> pages;
    // A removed page keeps its turn but is not listed.
    for (int page : _order)
        if (rotation(page) == degrees)
            pages.append(page);
    return compact(pages, true);
}

QString PageEditViewModel::setOrderText(const QString& text) {
    if (text.trimmed().isEmpty())
        return tr("至少保留一页");
    const PageSelection typed = PageSelection::parse(text, _sourcePages);
    if (!typed.isValid())
        return typed.error();
    const QList<int> order = typed.pages();
    QSet<int> seen;
    // A page may stand in _order only once, since indexOf() finds just the first; 1, 2, 3, 2 is
    // refused for page 2.
    for (int page : order) {
        if (seen.contains(page))
            return tr("第 %1 页出现了不止一次").arg(page);
        seen.insert(page);
    }
    if (order == _order)
        return {};
    _order = order;
    // The typed order may lack the current page or the anchor, and both must name a page that
    // stays.
    if (indexOf(_current) < 0)
        _current = _order.first();
    if (indexOf(_anchor) < 0)
        _anchor = _current;
    Q_EMIT changed();
    return {};
}

QString PageEditViewModel::setRotationText(int degrees, const QString& text) {
    QList<int> listed;
    if (!text.trimmed().isEmpty()) {
        const PageSelection typed = PageSelection::parse(text, _sourcePages);
        if (!typed.isValid())
            return typed.error();
        listed = typed.pages();
    }
    const QSet<int> kept(_order.begin(), _order.end());
    for (int page : listed)
        if (!kept.contains(page))
            return tr("第 %1 页已删除").arg(page);
    const QSet<int> turned(listed.begin(), listed.end());
    QList<int> turns = _turns;
    // The field is the full list for its angle: unlisted pages that had it go back to 0, other
    // angles stay. With pages 1 and 2 at 90 and page 3 at 180, typing 2 and 3 for 90 gives 0, 90,
    // 90.
    for (int page : _order) {
        if (turned.contains(page))
            turns[page - 1] = degrees;
        else if (turns[page - 1] == degrees)
            turns[page - 1] = 0;
    }
    if (turns == _turns)
        return {};
    _turns = turns;
    Q_EMIT changed();
    return {};
}
