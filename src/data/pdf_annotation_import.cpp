/*
 * Converts annotations stored in a PDF into the archive's markers and strokes, leaving out those
 * the archive already has. importPdfAnnotations() takes each one through marksOf(), which picks a
 * converter by kind, and through namesOf(), which tells what the result would be called if
 * exported. Comparing those names with the archive's own exported names finds duplicates. Nothing
 * is added to the archive here: the marks, keys and counts go back to the caller. Geometry passes
 * through page units, with the page's PdfPageGeometry converting both ways.
 */
#include "data/pdf_annotation_import.h"

#include "data/archive_pdf_annotations.h"
#include "domain/models/opacity.h"

#include <QPolygonF>

#include <algorithm>

using pdfannotations::StoredAnnotation;

namespace {

// Markup and shape widths from files that leave the border out.
constexpr double kDefaultWidth = 0.8;

// The marks one annotation becomes, not in any archive yet.
struct Marks {
    QList<MarkerPtr> markers;
    QList<StrokePtr> strokes;
    // True when every converter refused, which the import counts as skipped.
    bool isEmpty() const { return markers.isEmpty() && strokes.isEmpty(); }
};

QRgb argb(const QColor& color, double opacity) {
    // rgb() drops the colour's own alpha, so the annotation's opacity alone decides how
    // see-through the mark is.
    return withOpacity(color.rgb(), opacity);
}

double widthOf(const PdfAnnotation& a) {
    return a.borderWidth > 0 ? a.borderWidth : kDefaultWidth;
}

DateTime timestampOf(const PdfAnnotation& a) {
    // MuPDF gives the epoch for an annotation without /M.
    if (a.modified.isValid() && a.modified.toSecsSinceEpoch() > 0)
        return DateTime::fromQDateTime(a.modified);
    // A mark needs some time, so an undated annotation gets the time of the import.
    return DateTime::now();
}

QRectF pageBounds(const PdfPageGeometry& page) {
    return QRectF(QPointF(0, 0), page.size);
}

QList<QPointF> toUnits(const QList<QPointF>& space, const PdfPageGeometry& page) {
    QList<QPointF> out;
    out.reserve(space.size());
    for (QPointF p : space)
        out << page.toPageUnits(p);
    return out;
}

// Whether a mark through these points shows anything on the page.
bool touchesPage(const QList<QPointF>& units, const PdfPageGeometry& page) {
    if (units.isEmpty())
        return false;
    QRectF box = QPolygonF(units).boundingRect();
    // A horizontal or vertical line has an empty box that still touches the page.
    box.adjust(-0.5, -0.5, 0.5, 0.5);
    // A flat line from (50, 100) to (200, 100) has a box of 150 by 0, which intersects nothing;
    // grown, it is 151 by 1.
    return box.intersects(pageBounds(page));
}

std::shared_ptr<MarkerTool> markerTool(PdfAnnotationKind kind) {
    switch (kind) {
    case PdfAnnotationKind::highlight:
        return std::make_shared<HighlightMarkerTool>();
    case PdfAnnotationKind::underline:
        return std::make_shared<UnderlineMarkerTool>(UnderlineStyle::solid);
    case PdfAnnotationKind::squiggly:
        return std::make_shared<UnderlineMarkerTool>(UnderlineStyle::wavy);
    // Strike-out ends here: marksOf() sends only the four text markup kinds this way.
    default:
        break;
    }
    return std::make_shared<StrikethroughMarkerTool>();
}

// The characters whose middle lies in one of the lines, as ranges in text order.
PageTextRanges markedText(const std::shared_ptr<const PdfPageText>& text,
                          const QList<QRectF>& lines) {
    PageTextRanges out;
    out.pageNumber = text->pageNumber();
    out.pageText = text->text();
    out.text = text;
    const QList<QRectF>& boxes = text->charBoxes();
    auto inside = [&lines](const QRectF& box) {
        // A character with an empty box is never inside, so it also splits the range around it.
        if (box.isEmpty())
            return false;
        return std::any_of(lines.begin(), lines.end(),
                           [&box](const QRectF& line) { return line.contains(box.center()); });
    };
    for (int i = 0; i < boxes.size(); ++i) {
        if (!inside(boxes[i]))
            continue;
        // Ends are exclusive, so a range that ends at i is continued by character i. Characters 3,
        // 4, 5 and 9 give the ranges 3 to 6 and 9 to 10.
        if (!out.ranges.isEmpty() && out.ranges.last().end == i)
            out.ranges.last().end = i + 1;
        else
            out.ranges << TextRange{i, i + 1};
    }
    return out;
}

MarkerPtr markerOf(const PdfAnnotation& a, const PdfPageGeometry& page,
                   const std::shared_ptr<const PdfPageText>& text) {
    auto marker = std::make_shared<Marker>();
    QList<QRectF> lines;
    for (const PdfQuad& q : a.quads) {
        // The corners' bounding box reads the same in either order of the corners.
        const QRectF line =
            QPolygonF(toUnits({q.upperLeft, q.upperRight, q.lowerLeft, q.lowerRight}, page))
                .boundingRect()
                .intersected(pageBounds(page));
        if (line.isEmpty())
            continue;
        lines << line;
        // Converted back from the clipped rectangle, not copied from the quad, so the stored
        // points agree with the lines used to find the text. Each line adds two points, opposite
        // corners.
        const PageSpaceRect r = page.toPageSpace(line);
        marker->points << QPointF(r.left, r.top) << QPointF(r.right, r.bottom);
    }
    // The caller tests for null, so a markup with no line on the page becomes no mark.
    if (lines.isEmpty())
        return nullptr;
    marker->timestamp = timestampOf(a);
    marker->pageNumber = page.pageNumber;
    marker->tool = markerTool(a.kind);
    // The paint differs by kind: a highlight is a fill without width, underlines are stroked, and
    // a strike-out is a fill that still carries a width.
    switch (a.kind) {
    case PdfAnnotationKind::highlight:
        marker->paint = {argb(a.color, a.opacity), PaintingStyle::fill, 0.0f};
        break;
    case PdfAnnotationKind::underline:
    case PdfAnnotationKind::squiggly:
        marker->paint = {argb(a.color, a.opacity), PaintingStyle::stroke, float(widthOf(a))};
        break;
    default:
        marker->paint = {argb(a.color, a.opacity), PaintingStyle::fill, float(widthOf(a))};
        break;
    }
    // Without the page's text the marker keeps its rectangles and has no text ranges.
    if (text)
        marker->textRanges = markedText(text, lines);
    return marker;
}

StrokePtr strokeOf(QList<QPointF> units, const PdfAnnotation& a, const PdfPageGeometry& page,
                   std::shared_ptr<Tool> tool) {
    const Paint paint{argb(a.color, a.opacity), PaintingStyle::stroke, float(widthOf(a))};
    return std::make_shared<Stroke>(std::move(units), page.pageNumber, paint, std::move(tool));
}

StrokePtr shapeOf(const PdfAnnotation& a, const PdfPageGeometry& page, ShapeType type) {
    // Two vertices are needed: the ends of a line or arrow, or opposite corners of a rectangle or
    // circle. Further ones are ignored.
    if (a.vertices.size() < 2)
        return nullptr;
    const QList<QPointF> ends = toUnits({a.vertices[0], a.vertices[1]}, page);
    if (!touchesPage(ends, page))
        return nullptr;
    std::optional<Paint> fill;
    // The fill shares the annotation's opacity with the outline; without an interior colour the
    // shape stays hollow.
    if (a.interiorColor)
        fill = Paint{argb(*a.interiorColor, a.opacity), PaintingStyle::fill, 0.0f};
    return strokeOf(ends, a, page, std::make_shared<Shape>(type, fill));
}

StrokePtr freeTextOf(const PdfAnnotation& a, const PdfPageGeometry& page) {
    const QString text = a.text.trimmed();
    // A text box that is blank after trimming would be an invisible mark, so it is refused.
    if (a.vertices.size() < 2 || text.isEmpty())
        return nullptr;
    const QList<QPointF> corners = toUnits({a.vertices[0], a.vertices[1]}, page);
    if (!touchesPage(corners, page))
        return nullptr;
    // normalized() makes the order of the two corners irrelevant: (90, 40) and (10, 20) anchor the
    // text at (10, 20). The box's size is not kept.
    const QPointF anchor = QRectF(corners[0], corners[1]).normalized().topLeft();
    const QRgb color = argb(a.color, a.opacity);
    return std::make_shared<Stroke>(QList<QPointF>{anchor}, page.pageNumber,
                                    Paint{color, PaintingStyle::fill, 1.0f},
                                    std::make_shared<TextTool>(text, a.fontSize, color));
}

Marks marksOf(const PdfAnnotation& a, const PdfPageGeometry& page,
              const std::shared_ptr<const PdfPageText>& text) {
    Marks out;
    switch (a.kind) {
    case PdfAnnotationKind::highlight:
    case PdfAnnotationKind::underline:
    case PdfAnnotationKind::squiggly:
    case PdfAnnotationKind::strikeOut:
        if (MarkerPtr marker = markerOf(a, page, text))
            out.markers << marker;
        break;
    case PdfAnnotationKind::ink:
        // Each line of the ink becomes a stroke of its own and is tested against the page on its
        // own, so one line off the page does not cost the others.
        for (const QList<QPointF>& line : a.inkList) {
            const QList<QPointF> units = toUnits(line, page);
            if (!touchesPage(units, page))
                continue;
            // The see-through pen of other readers is Lekto's marker.
            std::shared_ptr<Tool> tool =
                a.opacity < 1.0 ? std::make_shared<MTool>() : std::make_shared<Pen>();
            out.strokes << strokeOf(units, a, page, std::move(tool));
        }
        break;
    case PdfAnnotationKind::square:
    case PdfAnnotationKind::circle:
    case PdfAnnotationKind::line:
    case PdfAnnotationKind::arrow: {
        const ShapeType type = a.kind == PdfAnnotationKind::square   ? ShapeType::rectangle
                               : a.kind == PdfAnnotationKind::circle ? ShapeType::circle
                               : a.kind == PdfAnnotationKind::line   ? ShapeType::line
                                                                     : ShapeType::arrow;
        if (StrokePtr shape = shapeOf(a, page, type))
            out.strokes << shape;
        break;
    }
    case PdfAnnotationKind::polygon: {
        // The archive's polygons are triangles and stars: any other outline is a closed line.
        QList<QPointF> units = toUnits(a.vertices, page);
        if (units.size() < 2 || !touchesPage(units, page))
            break;
        // Repeating the first point closes the outline: corners A, B, C become the stroke A, B, C,
        // A.
        units << units.first();
        out.strokes << strokeOf(units, a, page, std::make_shared<Pen>());
        break;
    }
    case PdfAnnotationKind::freeText:
        if (StrokePtr stroke = freeTextOf(a, page))
            out.strokes << stroke;
        break;
    }
    return out;
}

// The names of the annotations the marks stand for, as pdfAnnotationsFromArchive makes them.
QList<QString> namesOf(const Marks& marks, const PdfPageGeometry& page) {
    // A throwaway archive holding just these marks, so that their names come from the same
    // function as those of the real archive and can be compared with them.
    Archive only(DateTime(), std::nullopt);
    for (const MarkerPtr& marker : marks.markers)
        only.markers.append(marker->pageNumber, marker);
    for (const StrokePtr& stroke : marks.strokes)
        only.strokes.append(stroke->pageNumber, stroke);
    QList<QString> names;
    for (const PdfAnnotation& a : pdfAnnotationsFromArchive(only, {{page.pageNumber, page}}, {}))
        names << a.name();
    return names;
}

} // namespace

PdfAnnotationImport
importPdfAnnotations(const QList<StoredAnnotation>& found, const Archive& archive,
                     const QHash<int, PdfPageGeometry>& pages,
                     const QHash<int, std::shared_ptr<const PdfPageText>>& texts) {
    // Names of everything the archive would export. It grows during the loop as marks are
    // accepted, so later annotations are compared with earlier ones too.
    QSet<QString> known;
    for (const PdfAnnotation& a : pdfAnnotationsFromArchive(archive, pages, {}))
        known.insert(a.name());
    PdfAnnotationImport out;
    // Each annotation ends in exactly one count: skipped, alreadyThere or imported.
    for (const StoredAnnotation& stored : found) {
        const auto page = pages.constFind(stored.annotation.pageNumber);
        // Without the page's geometry no point can be converted.
        if (page == pages.cend()) {
            ++out.skipped;
            continue;
        }
        // The stored name is tried first because it needs no conversion; an unnamed annotation, or
        // one with an unknown name, goes on to be compared by its marks.
        if (!stored.name.isEmpty() && known.contains(stored.name)) {
            ++out.alreadyThere;
            out.keysThere.insert(stored.key);
            continue;
        }
        // A page without text gives a null pointer, which markerOf() allows for.
        const Marks marks = marksOf(stored.annotation, *page, texts.value(page->pageNumber));
        if (marks.isEmpty()) {
            ++out.skipped;
            continue;
        }
        const QList<QString> names = namesOf(marks, *page);
        // all_of is true for an empty list, hence the test for names first. A single unknown name
        // is enough to bring the whole annotation in.
        const bool there = !names.isEmpty() &&
                           std::all_of(names.begin(), names.end(), [&known](const QString& name) {
                               return known.contains(name);
                           });
        if (there) {
            ++out.alreadyThere;
            out.keysThere.insert(stored.key);
            continue;
        }
        // Kept apart from keysThere so that the caller can tell what this import added from what
        // was present before.
        out.keysImported.insert(stored.key);
        // The same annotation twice in one file comes in once.
        for (const QString& name : names)
            known.insert(name);
        out.markers << marks.markers;
        out.strokes << marks.strokes;
        ++out.imported;
    }
    return out;
}
