#pragma once

#include "domain/models/marker_tool.h"
#include "domain/models/paint.h"
#include "pdf/page_text_ranges.h"
#include "pdf/pdf_geometry.h"
#include "utils/date_time.h"

#include <QList>
#include <QPointF>
#include <QRectF>

#include <memory>
#include <optional>

// One text marker (highlight, underline, strikethrough), shared by reference like a stroke and
// found by identity. Its rectangle is in the PDF's own page space (origin bottom-left, y up).
struct Marker {
    DateTime timestamp;
    Paint paint;
    int pageNumber = 0;
    QList<QPointF> points; // empty, or the two corners of the marked text's first piece
    std::shared_ptr<MarkerTool> tool;
    // The selection the marker was made from; in memory only, absent for markers read back.
    std::optional<PageTextRanges> textRanges;
    // In memory only: carried over from an earlier version of the file, it found no text at its
    // place, so a list of annotations can point it out; it is kept and drawn all the same.
    bool displaced = false;

    ordered_json toJson() const;
    static std::shared_ptr<Marker> fromJson(const ordered_json& json);
};

using MarkerPtr = std::shared_ptr<Marker>;

// The marker's rectangles in page units, cut to the page; rectangles that miss the page are left
// out. What is drawn, what takes a click and whose text a marker marks.
QList<QRectF> markerRectsInPageUnits(const Marker& marker, const PdfPageGeometry& page);
