/*
 * Turns a paint into painter settings and into its stored JSON form. Drawing goes through
 * drawPath, which picks outline or fill by the style; the JSON pair keeps only colour, style,
 * width and alpha, so the other fields come back with their defaults.
 */
#include "domain/models/paint.h"

#include <QPainterPath>

#include <cmath>
#include <limits>

namespace {

constexpr const char* kFillName = "PaintingStyle.fill";
constexpr const char* kStrokeName = "PaintingStyle.stroke";
// The mitre limit painters of this format have always used.
constexpr double kMiterLimit = 4.0;

} // namespace

QPen Paint::pen() const {
    // fromRgba keeps the colour's alpha; building a QColor straight from the QRgb would make it
    // opaque.
    QPen pen(QColor::fromRgba(color), strokeWidth, Qt::SolidLine, cap, join);
    pen.setMiterLimit(kMiterLimit);
    return pen;
}

void Paint::drawPath(QPainter& canvas, const QPainterPath& path) const {
    // Saved and restored so that the caller's pen, brush and composition mode survive the call.
    canvas.save();
    canvas.setCompositionMode(blendMode);
    if (style == PaintingStyle::stroke) {
        canvas.setPen(pen());
        canvas.setBrush(Qt::NoBrush);
    } else {
        canvas.setPen(Qt::NoPen);
        canvas.setBrush(QColor::fromRgba(color));
    }
    canvas.drawPath(path);
    canvas.restore();
}

namespace PaintJson {

ordered_json toJson(const Paint& paint) {
    ordered_json json = ordered_json::object();
    json["color"] = std::uint32_t(paint.color);
    json["style"] = paint.style == PaintingStyle::fill ? kFillName : kStrokeName;
    // Widened to double so that a whole width is stored as 2.0, not 2; the reader accepts only a
    // real here.
    json["strokeWidth"] = double(paint.strokeWidth);
    json["alpha"] = qAlpha(paint.color);
    return json;
}

Paint fromJson(const ordered_json& json) {
    Paint paint;
    const auto color = QRgb(json_fields::integer(json, "color", 0, 0xFFFFFFFFLL));
    const auto alpha = QRgb(json_fields::integer(json, "alpha", 0, 255));
    // The separate alpha member wins over the top byte of the colour: colour 0xFF112233 with alpha
    // 128 gives 0x80112233.
    paint.color = (color & 0x00FFFFFFu) | (alpha << 24);
    const QString style = json_fields::text(json, "style");
    if (style == QLatin1String(kFillName))
        paint.style = PaintingStyle::fill;
    else if (style == QLatin1String(kStrokeName))
        paint.style = PaintingStyle::stroke;
    else
        throw ArchiveFormatError("No element");
    const double width = json_fields::real(json, "strokeWidth");
    // A width beyond the float range would be written back as null and lock the file.
    if (std::abs(width) > double(std::numeric_limits<float>::max()))
        throw ArchiveFormatError("\"strokeWidth\": expected a number in range");
    paint.strokeWidth = float(width);
    return paint;
}

} // namespace PaintJson
