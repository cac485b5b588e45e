#pragma once

#include "domain/models/marker.h"
#include "domain/models/page_map.h"
#include "domain/models/stroke.h"

// All annotations of one book: the live model the drawing tools and markup operations change,
// and the JSON document kept in the book's archive file.
struct Archive {
    Archive(DateTime initialDateCreated, std::optional<DateTime> initialDateModified,
            PageMap<Marker> initialMarkers = {}, PageMap<Stroke> initialStrokes = {})
        : dateCreated(initialDateCreated)
        , dateModified(initialDateModified)
        , markers(std::move(initialMarkers))
        , strokes(std::move(initialStrokes)) {}

    // A new archive: both dates the current local time, no annotations.
    static Archive create();

    int version = 0; // never taken from a file
    DateTime dateCreated;
    std::optional<DateTime> dateModified;
    PageMap<Marker> markers;
    PageMap<Stroke> strokes; // per page in drawing order: later entries paint over earlier ones

    // An annotation holding a number that is not finite is left out, with an error in the log.
    ordered_json toJson() const;
    // Fails as a whole with ArchiveFormatError on the first mismatch.
    static Archive fromJson(const ordered_json& json);
    // Decodes archive file text: JSON, an object, then fromJson. Fails with ArchiveFormatError
    // (or nlohmann::json::exception for text that is not JSON).
    static Archive fromText(const QByteArray& text);
    // The file text the program writes: compact JSON, UTF-8 unescaped.
    QByteArray toText() const;
};
