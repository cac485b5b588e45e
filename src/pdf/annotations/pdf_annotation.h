#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

// A standard PDF annotation as it is written into (or read from) a file, in plain values: every
// point is in page space (PDF points, origin bottom-left of the unrotated page, y up).

enum class PdfAnnotationKind {
    highlight,
    underline,
    squiggly,
    strikeOut,
    ink,
    square,
    circle,
    line,
    arrow, // a Line with an open arrow at its end
    polygon,
    freeText,
};

// How an underline is drawn.
enum class PdfLineStyle { solid, dashed, dotted };

// One line of marked text. The corners are named as the text reads (upper-left is where the
// line starts, at the top of its letters), which on a turned page is not the page's upper-left.
struct PdfQuad {
    QPointF upperLeft;
    QPointF upperRight;
    QPointF lowerLeft;
    QPointF lowerRight;
    friend bool operator==(const PdfQuad&, const PdfQuad&) = default;
};

struct PdfAnnotation {
    PdfAnnotationKind kind = PdfAnnotationKind::highlight;
    int pageNumber = 0;            // 1-based
    QList<PdfQuad> quads;          // text markup: one per line
    QList<QList<QPointF>> inkList; // ink: one polyline per stroke
    // line and arrow: from, to; polygon: its corners; square, circle, free text: two opposite
    // corners of the box.
    QList<QPointF> vertices;
    QColor color = Qt::black; // the stroke, or the text of a free text; opaque
    double opacity = 1.0;
    std::optional<QColor> interiorColor;
    double borderWidth = 1.0;
    PdfLineStyle lineStyle = PdfLineStyle::solid; // underline
    // Markup: the marked text (when empty, the writer takes it from the page under the quads);
    // free text: the text shown.
    QString text;
    double fontSize = 12.0; // free text
    QString author;
    QDateTime modified;

    // The annotation's /NM: made from what it shows and where, not from its date or author, so
    // the same mark written again gets the same name.
    QString name() const;
};
