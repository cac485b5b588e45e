#pragma once

#include "domain/models/marker_tool.h"

#include <QRgb>

// Settings for new text markers of one kind; a document's view model owns one record per kind
// and changes it in place.
struct Annotation {
    QRgb color;
    double width;
};

struct TextHighlighter : Annotation {
    // The width is held but never used: highlights are filled rectangles.
    TextHighlighter()
        : Annotation{0xFFFFEB3B, 0.8} {}
};

struct Underline : Annotation {
    Underline()
        : Annotation{0xFF2196F3, 0.8} {}
    UnderlineStyle style = UnderlineStyle::solid;
};

struct Strikethrough : Annotation {
    Strikethrough()
        : Annotation{0xFFF44336, 0.8} {}
};
