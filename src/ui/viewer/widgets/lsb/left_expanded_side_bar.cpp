/*
 * Shows one panel at a time from a stack, as the side model's index chooses. Each changed signal
 * of that model runs _refresh, which sets the visibility, looks the panel up by index, builds it
 * if it is not there yet and brings it to the front. An index without a panel shows a blank
 * placeholder.
 */
#include "ui/viewer/widgets/lsb/left_expanded_side_bar.h"

#include "ui/common/app_theme.h"
#include "ui/common/edge_line.h"
#include "ui/viewer/vm/reader_view_model.h"
#include "ui/viewer/vm/side_view_model.h"
#include "ui/viewer/widgets/lsb/comments_panel.h"
#include "ui/viewer/widgets/lsb/outline.h"
#include "ui/viewer/widgets/lsb/search_panel.h"
#include "ui/viewer/widgets/lsb/thumbnail_view.h"

#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

LeftExpandedSideBar::LeftExpandedSideBar(ReaderViewModel* reader, SideViewModel* side,
                                         OutlineViewModel* outline, const MarkerViewModel* marker,
                                         QWidget* parent)
    : QWidget(parent)
    , _reader(reader)
    , _side(side)
    , _outline(outline)
    , _marker(marker)
    , _frame(new QVBoxLayout(this))
    , _stack(new QStackedLayout)
    , _empty(new QWidget(this)) {
    setFixedWidth(kWidth);
    // A stacked layout takes no margins of its own: the frame around it keeps the panels clear
    // of the hairline on the right.
    _frame->setContentsMargins(0, 0, 1, 0);
    _frame->addLayout(_stack);
    _stack->addWidget(_empty);
    connect(_side, &SideViewModel::changed, this, &LeftExpandedSideBar::_refresh);
    _refresh();
}

QWidget* LeftExpandedSideBar::currentPanel() const {
    QWidget* current = _stack->currentWidget();
    // The placeholder is internal, so callers get null in its place.
    return current == _empty ? nullptr : current;
}

QWidget* LeftExpandedSideBar::_makePanel(int index) {
    switch (index) {
    case SideViewModel::kOutlinePanel:
        return new Outline(_outline, _reader->controller(), this);
    case SideViewModel::kThumbnailPanel:
        return new ThumbnailView(_reader, _marker, this);
    case SideViewModel::kSearchPanel:
        return new SearchPanel(_reader, _side, this);
    case SideViewModel::kCommentPanel:
        return new CommentsPanel(_reader->controller(), this);
    default:
        return nullptr;
    }
}

void LeftExpandedSideBar::setCoveredEdge(int pixels) {
    // Width and left margin grow together, so the panels keep their size: with 29 pixels the bar
    // is 279 wide and its content still 279 - 29 - 1 = 249.
    setFixedWidth(kWidth + pixels);
    _frame->setContentsMargins(pixels, 0, 1, 0);
}

void LeftExpandedSideBar::_refresh() {
    // The steps below run even when the bar is hidden, so the chosen panel is already in place
    // when it appears.
    setVisible(_side->leftPanelVisible());
    const int index = _side->leftPanelIndex();
    QWidget* panel = _panels.value(index);
    if (!panel) {
        // A null result is not stored, so an index without a panel comes through here again on the
        // next refresh.
        panel = _makePanel(index);
        if (panel) {
            _panels.insert(index, panel);
            _stack->addWidget(panel);
        }
    }
    _stack->setCurrentWidget(panel ? panel : _empty);
}

void LeftExpandedSideBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), AppTheme::current().surfaceContainerLow);
    drawEdgeLine(p, QRectF(rect()), Qt::RightEdge);
}
