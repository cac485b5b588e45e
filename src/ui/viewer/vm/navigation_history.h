#pragma once

#include "pdf/pdf_types.h"

#include <QList>

#include <optional>

// The places the reader jumped away from (by a link, an outline entry, a typed page number), for
// going back and forward as a web browser does: a new jump drops what lay ahead.
class NavigationHistory {
public:
    static constexpr int kLimit = 100;

    // Remembers `from`, the place a jump is about to leave.
    void leave(const PdfDestination& from);
    // The place going back leads to; `current` becomes the first place ahead. None when there is
    // nothing behind.
    std::optional<PdfDestination> back(const PdfDestination& current);
    // The place going forward leads to; `current` goes behind. None when there is nothing ahead.
    std::optional<PdfDestination> forward(const PdfDestination& current);
    bool canGoBack() const { return !_behind.isEmpty(); }
    bool canGoForward() const { return !_ahead.isEmpty(); }

private:
    QList<PdfDestination> _behind; // the newest last
    QList<PdfDestination> _ahead;  // the nearest last
};
