#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

// The three coordinate spaces of a page and the one place that converts between them.
//
//  - Page space: the PDF's own user space in points, origin bottom-left of the unrotated page,
//    y up. Marker rectangles are stored in it (PageSpaceRect).
//  - Page units: points from the top-left corner of the page as displayed (after /Rotate and
//    the crop box), y down. Strokes, character boxes, links and search rectangles use it.
//  - View: the widget's pixels. A page drawn into the rectangle `pageRect` (view coordinates)
//    has the scale pageRect.width() / size.width() view pixels per page unit.
//
// Plain values: copy them freely, use them on any thread.

// A rectangle in page space. `top` is above `bottom`, so top >= bottom for a non-empty rect.
struct PageSpaceRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    friend bool operator==(const PageSpaceRect&, const PageSpaceRect&) = default;
};

struct PdfPageGeometry {
    int pageNumber = 0; // 1-based
    QSizeF size;        // the displayed page in points (width and height after rotation)
    int rotation = 0;   // the page's /Rotate: 0, 90, 180 or 270
    // Page space -> page units (rotation, y flip and crop-box origin folded in).
    QTransform spaceToUnits;

    QPointF toPageUnits(QPointF pageSpace) const { return spaceToUnits.map(pageSpace); }
    QPointF toPageSpace(QPointF pageUnits) const;
    QRectF toPageUnits(const PageSpaceRect& r) const;
    PageSpaceRect toPageSpace(const QRectF& pageUnits) const;

    // View pixels per page unit when the page is drawn into pageRect.
    double viewScale(const QRectF& pageRect) const;
    QPointF unitsToView(QPointF pageUnits, const QRectF& pageRect) const;
    QRectF unitsToView(const QRectF& pageUnits, const QRectF& pageRect) const;
    QPointF viewToUnits(QPointF view, const QRectF& pageRect) const;
    QRectF viewToUnits(const QRectF& view, const QRectF& pageRect) const;

    QRectF spaceToView(const PageSpaceRect& r, const QRectF& pageRect) const {
        return unitsToView(toPageUnits(r), pageRect);
    }
    PageSpaceRect viewToSpace(const QRectF& view, const QRectF& pageRect) const {
        return toPageSpace(viewToUnits(view, pageRect));
    }
};
