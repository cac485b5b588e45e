#pragma once

#include "domain/models/json_fields.h"

#include <QPainter>
#include <QRgb>

enum class PaintingStyle { fill, stroke };

// How a stroke or marker is painted. Colour, style and width are stored; cap, join and blend mode
// live in memory only, so a paint read back has butt caps, mitred joins and source-over blending.
struct Paint {
    QRgb color = 0xFF000000; // ARGB, alpha in the top eight bits
    PaintingStyle style = PaintingStyle::fill;
    float strokeWidth = 0.0f; // page units; a 32-bit float, written widened
    Qt::PenCapStyle cap = Qt::FlatCap;
    Qt::PenJoinStyle join = Qt::MiterJoin;
    QPainter::CompositionMode blendMode = QPainter::CompositionMode_SourceOver;

    // The pen that outlines with this paint, whatever its style.
    QPen pen() const;
    // Draws `path` filled or outlined as the style says.
    void drawPath(QPainter& canvas, const QPainterPath& path) const;

    friend bool operator==(const Paint&, const Paint&) = default;
};

// The stored form of a paint: {"color", "style", "strokeWidth", "alpha"}.
namespace PaintJson {

ordered_json toJson(const Paint& paint);
Paint fromJson(const ordered_json& json);

} // namespace PaintJson
