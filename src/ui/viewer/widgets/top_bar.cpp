/*
 * Keeps two toggle buttons in step with the reader model. A click only asks the model to switch
 * mode; its `changed` signal then runs `_refresh`, which reads both modes back into the
 * highlights, so the buttons show what the model holds rather than what was clicked.
 */
#include "ui/viewer/widgets/top_bar.h"

#include "ui/common/app_theme.h"
#include "ui/common/edge_line.h"
#include "ui/common/icons.h"
#include "ui/viewer/vm/reader_view_model.h"
#include "ui/viewer/widgets/top_bar_button.h"

#include <QHBoxLayout>
#include <QPainter>

TopBar::TopBar(ReaderViewModel* reader, QWidget* parent)
    : QWidget(parent)
    , _reader(reader)
    , _splitView(new TopBarButton(Icons::verticalSplit, tr("分屏"), this))
    , _doublePage(new TopBarButton(Icons::menuBook, tr("双页"), this))
    , _toolArea(new QWidget(this)) {
    setFixedHeight(kHeight);
    auto* tools = new QHBoxLayout(_toolArea);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(8);
    tools->setAlignment(Qt::AlignCenter);

    auto* layout = new QHBoxLayout(this);
    // The bottom margin leaves the children 42 of the 43 pixels, clear of the edge line painted
    // along the bottom.
    layout->setContentsMargins(12, 0, 12, 1);
    layout->setSpacing(8);
    layout->addWidget(_splitView);
    layout->addWidget(_doublePage);
    // The stretch gives the tool area the spare width, which pushes widgets from `addTrailing` to
    // the right end.
    layout->addWidget(_toolArea, 1);

    connect(_splitView, &TopBarButton::clicked, _reader, &ReaderViewModel::toggleSplitViewMode);
    connect(_doublePage, &TopBarButton::clicked, this,
            [this] { _reader->setDoublePageMode(!_reader->isDoublePageMode()); });
    connect(_reader, &ReaderViewModel::changed, this, &TopBar::_refresh);
    // Sets the first highlights, before any `changed` signal arrives.
    _refresh();
}

void TopBar::addTrailing(QWidget* button) {
    layout()->addWidget(button);
}

void TopBar::_refresh() {
    _splitView->setHighlighted(_reader->isSplitViewMode());
    _doublePage->setHighlighted(_reader->isDoublePageMode());
}

void TopBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), AppTheme::current().surfaceContainerLowest);
    drawEdgeLine(p, QRectF(rect()), Qt::BottomEdge);
}
