/*
 * Moves places between two stacks; the place shown now is in neither until the caller passes it
 * in.
 */
#include "ui/viewer/vm/navigation_history.h"

void NavigationHistory::leave(const PdfDestination& from) {
    _ahead.clear();
    _behind << from;
    // The oldest places go first: nobody walks back a hundred jumps.
    if (_behind.size() > kLimit)
        _behind.removeFirst();
}

std::optional<PdfDestination> NavigationHistory::back(const PdfDestination& current) {
    if (_behind.isEmpty())
        return std::nullopt;
    // From C with A and B behind, this returns B and puts C ahead.
    _ahead << current;
    return _behind.takeLast();
}

std::optional<PdfDestination> NavigationHistory::forward(const PdfDestination& current) {
    if (_ahead.isEmpty())
        return std::nullopt;
    _behind << current;
    return _ahead.takeLast();
}
