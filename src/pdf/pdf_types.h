#pragma once

#include <QList>
#include <QMetaType>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cmath>
#include <optional>

// Plain values that describe a document's navigation. Copy them freely, use them on any thread.

// A place in the document: a page and, when the PDF gives one, a point on it in page units.
struct PdfDestination {
    int pageNumber = 0;                        // 1-based
    QPointF point{std::nan(""), std::nan("")}; // page units; a NaN coordinate means "not given"

    bool hasX() const { return !std::isnan(point.x()); }
    bool hasY() const { return !std::isnan(point.y()); }
    friend bool operator==(const PdfDestination& a, const PdfDestination& b) {
        auto same = [](double x, double y) { return (std::isnan(x) && std::isnan(y)) || x == y; };
        return a.pageNumber == b.pageNumber && same(a.point.x(), b.point.x()) &&
               same(a.point.y(), b.point.y());
    }
};

// A link area on a page. It has either a URL (web or mail address, file link) or a destination
// in this document; a link whose target could not be resolved has neither.
struct PdfLink {
    QRectF rect; // page units
    QString url;
    std::optional<PdfDestination> destination;
};

// One entry of the document's outline (table of contents).
struct PdfOutlineNode {
    QString title;
    std::optional<PdfDestination> destination;
    QString url; // outline entries may point outside the document; usually empty
    QList<PdfOutlineNode> children;
};

Q_DECLARE_METATYPE(PdfDestination)
