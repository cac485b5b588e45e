#include "ui/viewer/widgets/lsb/left_expanded_side_bar.h"

#include "app/app_theme.h"
#include "ui/common/edge_line.h"
#include "ui/viewer/vm/reader_view_model.h"
#include "ui/viewer/vm/side_view_model.h"
#include "ui/viewer/widgets/lsb/outline.h"
#include "ui/viewer/widgets/lsb/search_bar.h"
#include "ui/viewer/widgets/lsb/search_section.h"
#include "ui/viewer/widgets/lsb/thumbnail_view.h"

#include <QHBoxLayout>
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
    , _stack(new QStackedLayout(this))
    , _empty(new QWidget(this)) {
    setFixedWidth(kWidth);
    _stack->setContentsMargins(0, 0, 1, 0); // clear of the hairline on the right
    _stack->addWidget(_empty);
    connect(_side, &SideViewModel::changed, this, &LeftExpandedSideBar::_refresh);
    _refresh();
}

QWidget* LeftExpandedSideBar::currentPanel() const {
    QWidget* current = _stack->currentWidget();
    return current == _empty ? nullptr : current;
}

QWidget* LeftExpandedSideBar::_makePanel(int index) {
    switch (index) {
    case SideViewModel::kOutlinePanel:
        return new Outline(_outline, _reader->controller(), this);
    case SideViewModel::kThumbnailPanel:
        return new ThumbnailView(_reader, _marker, this);
    case SideViewModel::kSearchPanel: {
        auto* search = new QWidget(this);
        search->setObjectName(QStringLiteral("searchPanel"));
        auto* barRow = new QHBoxLayout;
        barRow->setContentsMargins(16, 0, 16, 0);
        barRow->addWidget(new SearchBar(_reader, search));
        auto* column = new QVBoxLayout(search);
        column->setContentsMargins(0, 16, 0, 0);
        column->setSpacing(8);
        column->addLayout(barRow);
        column->addWidget(new SearchSection(_reader, search), 1);
        column->addStretch(0); // keeps the field at the top while there are no results
        return search;
    }
    default:
        return nullptr;
    }
}

void LeftExpandedSideBar::_refresh() {
    setVisible(_side->leftPanelVisible());
    const int index = _side->leftPanelIndex();
    QWidget* panel = _panels.value(index);
    if (!panel) {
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
