/*
 * Converts an archive's markers and strokes into PDF annotations, one for each mark that can be
 * shown. pdfAnnotationsFromArchive() takes each page's geometry and hands the marks to
 * fromMarker() or fromStroke(), which return nothing for a mark to leave out. Both start from
 * base() for the common fields and then add the geometry. Shapes and text boxes are worked out in
 * the archive's page units, and the points that go into an annotation are converted to page space
 * last.
 */
#include "data/archive_pdf_annotations.h"

#include <algorithm>

namespace {

// The colour's alpha becomes the annotation's opacity: 0x80FFD54F gives the opaque colour #FFD54F
// and an opacity of 128 / 255, about 0.5.
PdfAnnotation base(PdfAnnotationKind kind, int pageNumber, QRgb color, const QString& author,
                   const QDateTime& modified) {
    PdfAnnotation a;
    a.kind = kind;
    a.pageNumber = pageNumber;
    a.color = QColor::fromRgb(qRed(color), qGreen(color), qBlue(color));
    a.opacity = qAlpha(color) / 255.0;
    a.author = author;
    a.modified = modified;
    return a;
}

PdfAnnotationKind markupKind(const MarkerTool& tool) {
    switch (tool.type()) {
    case MarkerType::highlight:
        return PdfAnnotationKind::highlight;
    case MarkerType::underline:
        // The cast relies on type(): a tool that answers underline must be an UnderlineMarkerTool.
        return static_cast<const UnderlineMarkerTool&>(tool).style == UnderlineStyle::wavy
                   ? PdfAnnotationKind::squiggly
                   : PdfAnnotationKind::underline;
    case MarkerType::strikethrough:
        break;
    }
    return PdfAnnotationKind::strikeOut;
}

// A marked line as shown (a rectangle in page units), its corners named as the line reads and
// placed back in page space, so that a turned page keeps the reading order.
PdfQuad lineQuad(const QRectF& shown, const PdfPageGeometry& page) {
    return {page.toPageSpace(shown.topLeft()), page.toPageSpace(shown.topRight()),
            page.toPageSpace(shown.bottomLeft()), page.toPageSpace(shown.bottomRight())};
}

std::optional<PdfAnnotation> fromMarker(const Marker& marker, const PdfPageGeometry& page,
                                        const QString& author) {
    if (!marker.tool)
        return std::nullopt;
    PdfAnnotation a = base(markupKind(*marker.tool), page.pageNumber, marker.paint.color, author,
                           marker.timestamp.toQDateTime());
    // Points come in pairs, two opposite corners for each marked line. An odd point at the end is
    // ignored: five points give two lines.
    for (qsizetype i = 0; i + 1 < marker.points.size(); i += 2) {
        const QPointF& p = marker.points[i];
        const QPointF& q = marker.points[i + 1];
        const QRectF shown = page.toPageUnits(PageSpaceRect{p.x(), p.y(), q.x(), q.y()});
        // A line without width or height on the page gets no quad. A marker left with no quads at
        // all is dropped below.
        if (!shown.isEmpty())
            a.quads << lineQuad(shown, page);
    }
    a.borderWidth = marker.paint.strokeWidth;
    if (marker.tool->type() == MarkerType::underline) {
        const UnderlineStyle style = static_cast<const UnderlineMarkerTool&>(*marker.tool).style;
        // A wavy underline ends up solid here, since markupKind() has already made it a squiggly
        // annotation.
        a.lineStyle = style == UnderlineStyle::dashed   ? PdfLineStyle::dashed
                      : style == UnderlineStyle::dotted ? PdfLineStyle::dotted
                                                        : PdfLineStyle::solid;
    }
    if (a.quads.isEmpty())
        return std::nullopt;
    return a;
}

QList<QPointF> toPageSpace(const QList<QPointF>& units, const PdfPageGeometry& page) {
    QList<QPointF> out;
    out.reserve(units.size());
    for (QPointF p : units)
        out << page.toPageSpace(p);
    return out;
}

PdfAnnotationKind shapeKind(ShapeType type) {
    switch (type) {
    case ShapeType::line:
        return PdfAnnotationKind::line;
    case ShapeType::arrow:
        return PdfAnnotationKind::arrow;
    case ShapeType::rectangle:
        return PdfAnnotationKind::square;
    case ShapeType::circle:
        return PdfAnnotationKind::circle;
    case ShapeType::triangle:
    case ShapeType::star:
        break;
    }
    // Triangles and stars both become polygons; their form is carried by the corners from
    // shapeVertices().
    return PdfAnnotationKind::polygon;
}

// The page-unit vertices of a shape spanned by A and B: the two ends of a line, two corners of
// a box, or a polygon's corners (its outline without the closing point).
QList<QPointF> shapeVertices(const Shape& shape, QPointF a, QPointF b) {
    switch (shape.shapeType) {
    case ShapeType::triangle:
    case ShapeType::star: {
        // The fill polygon repeats its first point at the end, and that copy is removed: four
        // points of a triangle become three corners. The size check keeps a lone point from being
        // removed as its own copy.
        QPolygonF corners = shape.outline(a, b).toFillPolygon();
        if (corners.size() > 1 && corners.first() == corners.last())
            corners.removeLast();
        return QList<QPointF>(corners.begin(), corners.end());
    }
    default:
        return {a, b};
    }
}

// The box a text takes from its anchor, in page units: a font size per wide (CJK) character
// and a little over half of one per other character on its longest line, and 1.25 font sizes
// per line. Readers draw the free text from the box's top-left whatever its size, so this only
// needs to hold the text; no font is read, so it is the same on any machine.
QRectF textBox(const TextTool& tool, QPointF anchor) {
    const QStringList lines = tool.text.split('\n');
    double widest = 0;
    for (const QString& line : lines) {
        double width = 0;
        // "中文ab" at font size 10 is 1 + 1 + 0.6 + 0.6 = 3.2 wide, so the box is (3.2 + 0.5) * 10 =
        // 37 by 12.5. QChar is a UTF-16 unit, so a character stored as a surrogate pair counts as
        // 2.0, which only makes the box wider.
        for (QChar c : line)
            width += c.unicode() >= 0x2E80 ? 1.0 : 0.6;
        widest = std::max(widest, width);
    }
    return QRectF(anchor,
                  QSizeF((widest + 0.5) * tool.fontSize, lines.size() * 1.25 * tool.fontSize));
}

std::optional<PdfAnnotation> fromStroke(const Stroke& stroke, const PdfPageGeometry& page,
                                        const QString& author, const QDateTime& modified) {
    // The check for points must come first, as first() and last() need a list that is not empty.
    if (!stroke.tool || stroke.points.isEmpty())
        return std::nullopt;
    const QPointF first = stroke.points.first();
    switch (stroke.tool->type()) {
    case ToolType::pen:
    case ToolType::marker: {
        PdfAnnotation a =
            base(PdfAnnotationKind::ink, page.pageNumber, stroke.paint.color, author, modified);
        // One stroke is one path, so the list of paths has a single entry.
        a.inkList = {toPageSpace(stroke.points, page)};
        a.borderWidth = stroke.paint.strokeWidth;
        return a;
    }
    case ToolType::shape: {
        const auto& shape = static_cast<const Shape&>(*stroke.tool);
        PdfAnnotation a =
            base(shapeKind(shape.shapeType), page.pageNumber, stroke.paint.color, author, modified);
        // Only the first and last points span the shape; those between them are ignored.
        a.vertices = toPageSpace(shapeVertices(shape, first, stroke.points.last()), page);
        a.borderWidth = stroke.paint.strokeWidth;
        // The shape's own fill paint wins over a stroke paint in fill style, and it applies to
        // lines and arrows as well. QColor::fromRgb() ignores the fill's alpha, so the opacity
        // stays that of the stroke's colour.
        if (shape.fillPaint)
            a.interiorColor = QColor::fromRgb(shape.fillPaint->color);
        else if (stroke.paint.style == PaintingStyle::fill &&
                 !(shape.shapeType == ShapeType::line || shape.shapeType == ShapeType::arrow))
            a.interiorColor = a.color;
        return a;
    }
    case ToolType::text: {
        const auto& text = static_cast<const TextTool&>(*stroke.tool);
        // Written as a negation so that a NaN font size is refused along with zero and negative
        // ones.
        if (text.text.isEmpty() || !(text.fontSize > 0))
            return std::nullopt;
        // A text takes its colour from the tool, not from the stroke's paint as ink and shapes do.
        PdfAnnotation a =
            base(PdfAnnotationKind::freeText, page.pageNumber, text.color, author, modified);
        const QRectF box = textBox(text, first);
        // The corners are named in page units before they are converted, so the first vertex is
        // the top-left as the text is read, also on a turned page.
        a.vertices = {page.toPageSpace(box.topLeft()), page.toPageSpace(box.bottomRight())};
        a.text = text.text;
        a.fontSize = text.fontSize;
        return a;
    }
    case ToolType::image:
    case ToolType::lasso:
    case ToolType::eraser:
        break;
    }
    return std::nullopt;
}

} // namespace

QList<PdfAnnotation> pdfAnnotationsFromArchive(const Archive& archive,
                                               const QHash<int, PdfPageGeometry>& pages,
                                               const QString& author) {
    QList<PdfAnnotation> out;
    for (const auto& [pageNumber, markers] : archive.markers) {
        const auto page = pages.constFind(pageNumber);
        if (page == pages.cend())
            continue;
        for (const MarkerPtr& marker : markers)
            if (auto a = fromMarker(*marker, *page, author))
                out << *a;
    }
    // An archive that was never modified gives its creation date. Markers do not use this value;
    // they have timestamps of their own.
    const QDateTime modified = archive.dateModified.value_or(archive.dateCreated).toQDateTime();
    // Strokes follow the markers of all pages, so the result is not sorted by page.
    for (const auto& [pageNumber, strokes] : archive.strokes) {
        const auto page = pages.constFind(pageNumber);
        if (page == pages.cend())
            continue;
        for (const StrokePtr& stroke : strokes)
            if (auto a = fromStroke(*stroke, *page, author, modified))
                out << *a;
    }
    return out;
}
