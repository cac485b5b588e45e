#pragma once

#include "ui/common/bound_keys.h"

class PdfView;
class QKeyEvent;

// What a key pressed in the page view asks it to do: the keys the user can rebind first (among
// them j and k for a line, Ctrl with +, = and - for the zoom), then the fixed ones (arrows up and
// down, Space, "=" and Escape). The view has them only while it has the focus, so a text field
// keeps its letters.
class PdfViewKeys {
public:
    enum class Action {
        none, // not the view's: a navigation key the user unbound does nothing
        copy,
        nextScreen,
        previousScreen,
        // Left and Right: one page on or back, or a step sideways when there is room for it.
        nextPage,
        previousPage,
        firstPage,
        lastPage,
        zoomIn,
        zoomOut,
        lineDown,
        lineUp,
        clearSelection,
    };

    // How far an arrow key scrolls, in pixels.
    static constexpr int kArrowStep = 25;

    Action actionFor(const QKeyEvent* event) const;
    // Does what the key asks of `view`, which has a document; a key that is not the view's is
    // ignored.
    void press(QKeyEvent* event, PdfView& view) const;

private:
    BoundKeys _bound;
};
