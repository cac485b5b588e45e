#pragma once

#include "domain/models/marker.h"
#include "pdf/pdf_geometry.h"

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QWidget>

class MarkerViewModel;

// The marker layer of one page, stacked over the page by the PDF view. Every stored rectangle of
// the page's markers is an invisible hit area that takes only the secondary button (and, when it
// has keyboard focus, the menu key or Shift+F10) and offers "删除注释" at the pointer. Everything
// else (primary presses, text selection, links, drags, the wheel) goes through to the page: the
// layer is masked to its hit areas, and they pass on what they do not take.
//
// The layer follows the view model: it rebuilds its hit areas when the page's markers change.
// The model belongs to the reader tab and outlives the layer.
class MarkerOverlayBuilder : public QWidget {
    Q_OBJECT
public:
    MarkerOverlayBuilder(MarkerViewModel* markerViewModel, PdfPageGeometry page,
                         QWidget* parent = nullptr);

    int pageNumber() const { return _page.pageNumber; }
    // The hit areas, in stacking order: the later marker's areas lie on top.
    QList<QWidget*> hitAreas() const;
    // The delete menu while it is open.
    QMenu* markerMenu() const { return _menu; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class HitArea;

    void _rebuild();
    void _layoutAreas();
    void _showMarkerOptions(const MarkerPtr& marker, QPoint globalPosition);

    MarkerViewModel* _markerViewModel;
    PdfPageGeometry _page;
    QList<MarkerPtr> _markers; // what the areas were built from
    QList<HitArea*> _areas;
    QPointer<QMenu> _menu;
};
