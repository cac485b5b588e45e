/*
 * Lays invisible child widgets over the marker rectangles of one page and opens a delete menu on
 * them. A change signal from the view model leads to _rebuild(), which creates one widget per
 * rectangle; _layoutAreas() then places them and cuts the layer's mask to fit, and does so again
 * on every resize. A secondary press or menu key on a widget goes to _showMarkerOptions(), and the
 * chosen action calls the model, whose own change signal brings the layer up to date.
 */
#include "ui/overlay_marker/marker_overlay_builder.h"

#include "ui/common/icons.h"
#include "ui/common/menu_style.h"
#include "ui/overlay_marker/marker_painter.h"
#include "ui/overlay_marker/marker_view_model.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

// One rectangle of one marker.
class MarkerOverlayBuilder::HitArea : public QWidget {
public:
    HitArea(MarkerOverlayBuilder* layer, MarkerPtr initialMarker, const QRectF& initialUnits)
        : QWidget(layer)
        , marker(std::move(initialMarker))
        , units(initialUnits)
        , _layer(layer) {
        // Reached by keyboard only: a click on a marker does not take the focus away from the
        // page.
        setFocusPolicy(Qt::TabFocus);
        // Hover moves must reach the page below (its cursor follows text and links).
        setMouseTracking(true);
        setAccessibleName(
            MarkerOverlayBuilder::tr("%1注释").arg(markerLabel(this->marker->tool->type())));
        if (this->marker->textRanges)
            setAccessibleDescription(this->marker->textRanges->selectedText());
    }

    MarkerPtr marker;
    QRectF units; // page units

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::RightButton) {
            // An ignored event goes on to the parent widget, which is how a primary press gets
            // through to the page.
            event->ignore();
            return;
        }
        _layer->_showMarkerOptions(marker, event->globalPosition().toPoint());
    }
    void keyPressEvent(QKeyEvent* event) override {
        const bool menuKey =
            event->key() == Qt::Key_Menu ||
            (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
        if (!menuKey) {
            event->ignore();
            return;
        }
        // A key has no pointer position, so the menu opens at the middle of the area.
        _layer->_showMarkerOptions(marker, mapToGlobal(rect().center()));
    }
    void focusInEvent(QFocusEvent*) override { update(); }
    void focusOutEvent(QFocusEvent*) override { update(); }
    void paintEvent(QPaintEvent*) override;

private:
    MarkerOverlayBuilder* _layer;
};

void MarkerOverlayBuilder::HitArea::paintEvent(QPaintEvent*) {
    if (!hasFocus())
        return; // invisible, except to show where keyboard focus is
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::Highlight), 2, Qt::DotLine));
    // The inset keeps the two-pixel pen inside the widget: in one 10 pixels wide the side lines
    // are centred on 1 and 9 and cover 0 to 10.
    p.drawRect(rect().adjusted(1, 1, -1, -1));
}

MarkerOverlayBuilder::MarkerOverlayBuilder(MarkerViewModel* markerViewModel, PdfPageGeometry page,
                                           QWidget* parent)
    : QWidget(parent)
    , _markerViewModel(markerViewModel)
    , _page(std::move(page)) {
    // Needed here because _rebuild() returns early on a page without markers, before
    // _layoutAreas() could set it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Hover moves pass through to the page, whose cursor follows text and links.
    setMouseTracking(true);
    connect(_markerViewModel, &MarkerViewModel::changed, this, &MarkerOverlayBuilder::_rebuild);
    _rebuild();
}

QList<QWidget*> MarkerOverlayBuilder::hitAreas() const {
    return {_areas.begin(), _areas.end()};
}

void MarkerOverlayBuilder::_rebuild() {
    const QList<MarkerPtr>* markers = _markerViewModel->markers(_page.pageNumber);
    const QList<MarkerPtr> current = markers ? *markers : QList<MarkerPtr>();
    // Compares shared pointers, not marker contents. A change signal for a colour, a stroke or
    // another page thus keeps the existing areas, and with them the keyboard focus.
    if (current == _markers)
        return;
    _markers = current;
    qDeleteAll(_areas);
    _areas.clear();
    for (const MarkerPtr& marker : std::as_const(_markers)) {
        if (!marker->tool)
            continue;
        for (const QRectF& units : markerRectsInPageUnits(*marker, _page)) {
            auto* area = new HitArea(this, marker, units);
            area->show();
            _areas << area; // created in list order: the later marker lies on top
        }
    }
    _layoutAreas();
}

void MarkerOverlayBuilder::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _layoutAreas();
}

void MarkerOverlayBuilder::_layoutAreas() {
    const QRectF pageRect(QPointF(0, 0), size());
    QRegion region;
    for (HitArea* area : std::as_const(_areas)) {
        // Rounded outwards to whole pixels, so the area covers the full rectangle at any zoom.
        QRect r = _page.unitsToView(area->units, pageRect).toAlignedRect();
        area->setGeometry(r);
        region += r;
    }
    // Without areas the layer takes nothing; with them, only the areas take pointer events.
    setAttribute(Qt::WA_TransparentForMouseEvents, _areas.isEmpty());
    if (region.isEmpty())
        clearMask();
    else
        setMask(region);
}

void MarkerOverlayBuilder::_showMarkerOptions(const MarkerPtr& marker, QPoint globalPosition) {
    // One menu at a time. The QPointer is null again once a closed menu has deleted itself, and
    // deleting null does nothing.
    delete _menu;
    _menu = new QMenu(this);
    _menu->setAttribute(Qt::WA_DeleteOnClose);
    _menu->setStyleSheet(
        themedMenuStyle(QStringLiteral("border-radius:8px;padding:0;"),
                        QStringLiteral("min-height:48px;padding:0 16px 0 8px;font-size:14px;")) +
        QStringLiteral("QMenu::icon{padding-left:8px;}"));
    QAction* remove =
        _menu->addAction(Icons::icon(Icons::deleteIcon, QColor(0xFFF44336u), 24), tr("删除注释"));
    const int page = _page.pageNumber;
    // The action holds its own copy of the marker pointer, because removing the marker triggers a
    // rebuild that deletes the hit area it came from. The menu is a child of the layer and
    // survives that rebuild.
    connect(remove, &QAction::triggered, _markerViewModel,
            [model = _markerViewModel, page, marker] {
                // The page this layer shows holds the marker, whatever page number it carries.
                model->removeMarker(page, marker);
            });
    _menu->popup(globalPosition);
}
