#include "domain/models/action.h"

namespace {

bool isStrokeEntry(DrawActionType type) {
    return type == DrawActionType::addStroke || type == DrawActionType::removeStroke;
}

// Puts the entry's object on its page, or takes it off; an entry without its object does nothing.
void apply(const DrawAction& action, Archive& archive, bool put) {
    if (isStrokeEntry(action.type)) {
        if (!action.stroke)
            return;
        if (put)
            archive.strokes.append(action.pageNumber, action.stroke);
        else
            archive.strokes.take(action.pageNumber, action.stroke);
    } else if (action.marker) {
        if (put)
            archive.markers.append(action.pageNumber, action.marker);
        else
            archive.markers.take(action.pageNumber, action.marker);
    }
}

// Undoing an addition takes its object off; redoing it puts it back. A removal the other way.
void applyEntry(const DrawAction& action, Archive& archive, bool redo) {
    switch (action.type) {
    case DrawActionType::addStroke:
    case DrawActionType::addMarker:
        apply(action, archive, redo);
        break;
    case DrawActionType::removeStroke:
    case DrawActionType::removeMarker:
        apply(action, archive, !redo);
        break;
    case DrawActionType::addMarkers:
        // Undone last first, so that a redo gives every page back the order it had.
        if (redo) {
            for (const MarkerPtr& marker : action.markers)
                archive.markers.append(marker->pageNumber, marker);
            for (const StrokePtr& stroke : action.strokes)
                archive.strokes.append(stroke->pageNumber, stroke);
        } else {
            for (auto it = action.strokes.crbegin(); it != action.strokes.crend(); ++it)
                archive.strokes.take((*it)->pageNumber, *it);
            for (auto it = action.markers.crbegin(); it != action.markers.crend(); ++it)
                archive.markers.take((*it)->pageNumber, *it);
        }
        break;
    case DrawActionType::reshapeStrokes:
        for (const StrokeReshape& reshape : action.reshapes)
            if (reshape.stroke)
                reshape.stroke->points = redo ? reshape.after : reshape.before;
        break;
    }
}

} // namespace

void Action::record(DrawAction action) {
    undoStack.append(std::move(action));
    redoStack.clear();
}

bool Action::undo(Archive& archive) {
    if (undoStack.isEmpty())
        return false;
    DrawAction action = undoStack.takeLast();
    applyEntry(action, archive, false);
    redoStack.append(std::move(action));
    return true;
}

bool Action::redo(Archive& archive) {
    if (redoStack.isEmpty())
        return false;
    DrawAction action = redoStack.takeLast();
    applyEntry(action, archive, true);
    undoStack.append(std::move(action));
    return true;
}
