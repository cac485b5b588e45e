/*
 * Converts points and rectangles between the three spaces. Page space and page units are linked by
 * spaceToUnits and its inverse, while the view differs from page units by one scale and the corner
 * of pageRect.
 */
#include "pdf/pdf_geometry.h"

QPointF PdfPageGeometry::toPageSpace(QPointF pageUnits) const {
    return spaceToUnits.inverted().map(pageUnits);
}

QRectF PdfPageGeometry::toPageUnits(const PageSpaceRect& r) const {
    // Normalised so that swapped edges still give a rectangle of positive size.
    const QRectF space = QRectF(QPointF(r.left, r.bottom), QPointF(r.right, r.top)).normalized();
    return spaceToUnits.mapRect(space);
}

PageSpaceRect PdfPageGeometry::toPageSpace(const QRectF& pageUnits) const {
    const QRectF s = spaceToUnits.inverted().mapRect(pageUnits.normalized());
    // In page space y grows upwards: the rectangle's larger y is its top.
    return {s.left(), s.bottom(), s.right(), s.top()};
}

double PdfPageGeometry::viewScale(const QRectF& pageRect) const {
    // The width alone sets the scale for both axes: 595 points drawn 1190 pixels wide give 2. A
    // page without width gets 1, avoiding a division by zero.
    return size.width() > 0 ? pageRect.width() / size.width() : 1.0;
}

QPointF PdfPageGeometry::unitsToView(QPointF pageUnits, const QRectF& pageRect) const {
    return pageRect.topLeft() + pageUnits * viewScale(pageRect);
}

QRectF PdfPageGeometry::unitsToView(const QRectF& pageUnits, const QRectF& pageRect) const {
    const double s = viewScale(pageRect);
    return {pageRect.topLeft() + pageUnits.topLeft() * s, pageUnits.size() * s};
}

QPointF PdfPageGeometry::viewToUnits(QPointF view, const QRectF& pageRect) const {
    return (view - pageRect.topLeft()) / viewScale(pageRect);
}

QRectF PdfPageGeometry::viewToUnits(const QRectF& view, const QRectF& pageRect) const {
    const double s = viewScale(pageRect);
    return {(view.topLeft() - pageRect.topLeft()) / s, view.size() / s};
}
