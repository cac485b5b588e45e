#pragma once

#include "domain/models/archive.h"

#include <QStringList>

enum class DrawActionType {
    addStroke,
    removeStroke,
    addMarker,
    removeMarker,
    reshapeStrokes,
    addMarkers
};

// A stroke whose points an edit replaced in place: what they were before and after it.
struct StrokeReshape {
    StrokePtr stroke;
    QList<QPointF> before; // page units
    QList<QPointF> after;
};

// One history entry: the very stroke or marker that was added to or removed from a page, the
// strokes of one page that one lasso move, scale or rotation changed, or the markers (and
// strokes) that one mark over a selection or one import added, each on its own page (undone and
// redone together).
struct DrawAction {
    DrawActionType type;
    int pageNumber;
    StrokePtr stroke;                // for the two stroke kinds
    MarkerPtr marker;                // for the two marker kinds
    QList<StrokeReshape> reshapes{}; // for reshapeStrokes
    QList<MarkerPtr> markers{};      // for addMarkers
    QList<StrokePtr> strokes{};      // for addMarkers
    // For an import of the open file's own annotations: the keys of those it brought in, which
    // the pages leave out while the entry stands (undone, they are drawn from the file again).
    QStringList importedKeys{};
};

// The one edit history of a document, in memory only and without a length limit.
class Action {
public:
    QList<DrawAction> undoStack; // oldest first
    QList<DrawAction> redoStack; // the most recently undone last

    // Records a new edit: appends it and forgets what could have been redone.
    void record(DrawAction action);
    // Both return whether an entry was undone/redone. A stroke or marker that comes back goes to
    // the end of its page's list, so it paints above everything else on that page. A reshape
    // gives its strokes their points from before (undo) or after (redo) the edit.
    bool undo(Archive& archive);
    bool redo(Archive& archive);
};
