#pragma once

#include "domain/models/marker_tool.h"

#include <QList>
#include <QRgb>
#include <QString>

// One colour of the drawing and markup palette, with its untranslated name.
struct NamedColor {
    QRgb color;
    const char* name;
};

// Yellow, orange, red, pink, green, blue, purple, brown, grey, black (Material 500 shades).
const QList<NamedColor>& markerPalette();

// The palette's name of a colour, its alpha aside ("黄色"), translated; "#rrggbb" for a colour
// the palette does not hold.
QString colorName(QRgb color);

// The kind's name as the interface shows it: "高亮", "下划线" or "删除线".
QString markerLabel(MarkerType type);
