#pragma once

#include "domain/models/marker.h"
#include "domain/models/marker_names.h"
#include "pdf/pdf_match_painter.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QRegion>

class MarkerViewModel;
class QPainter;

// Drawing of text markers over a page.
//
// A marker keeps its rectangles in page space, one (left, top), (right, bottom) pair of points
// per line; a marker read from an older file has one pair, and an odd last point is ignored.
// Everything is drawn in layout units (page points scaled by the zoom), so line widths, dashes,
// dots and waves grow with the page.

// Draws one rectangle of a marker, in page units on a canvas that maps page units to the view.
void drawMarkerRect(QPainter& canvas, const Marker& marker, const QRectF& rect);

// Highlights are multiplied into the page, as ink on paper: the text under them stays as dark as
// it was, whatever the colour's alpha. Underlines and strikethroughs lie over them, drawn as
// their paint says, so that a line over text stays its own colour.
enum class MarkerLayer { highlights, lines };

// Draws the page's markers of one layer, in list order, over the page drawn into `pageRect`
// (view pixels).
void paintMarkerLayer(const MarkerViewModel& model, QPainter& canvas, const QRectF& pageRect,
                      const PdfPageGeometry& page, MarkerLayer layer);
// Both layers: the highlights, then the lines.
void paintMarkers(const MarkerViewModel& model, QPainter& canvas, const QRectF& pageRect,
                  const PdfPageGeometry& page);

// The page paint callback of the reader: paintMarkers through a cache. A page's markers are
// drawn once into an image per layer at the zoom and pixel phase they are shown at, and later
// paints only draw those images (the highlights' one multiplied), so a page with hundreds of
// markers costs two image draws per paint. Any change of the view model drops the cache. The model
// belongs to the tab; once it is gone the painter paints nothing.
class MarkerPainter : public QObject {
    Q_OBJECT
public:
    explicit MarkerPainter(const MarkerViewModel* model, QObject* parent = nullptr);

    void paint(QPainter& canvas, const QRectF& pageRect, const PdfPageGeometry& page);
    // paint() as a callback for the PDF view; does nothing once this painter is gone.
    PdfPagePainter pagePainter();

private:
    struct Cached {
        double scale = 0;
        QPointF phase;   // sub-pixel position of the page in device pixels
        QRect placement; // device pixels, from the page's whole-pixel corner
        QImage highlights;
        QRegion highlightArea; // the highlights' part of the image, in its pixels
        QImage lines;
    };

    QPointer<const MarkerViewModel> _model;
    QHash<int, Cached> _pages;
};
