/*
 * Draws each kind of stroke and converts the tools to and from JSON. A tool holds what is
 * particular to its kind, while the position, and for pens and shapes the outline paint, come from
 * the stroke handed to draw. The toJson overrides start from the base object, which carries the
 * type name, and fromJson uses that name to choose the class and the further members to read. The
 * geometry helpers only build paths; Paint does the actual filling and outlining, apart from
 * straight lines, text and images.
 */
#include "domain/models/tool.h"

#include "domain/models/stroke.h"

#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace {

// Indexed by ToolType, so the order must follow that enumeration. The strings are written to
// storage, and fromJson compares against its own literals, so a rename has to be made in both
// places.
constexpr std::array<const char*, 7> kToolTypeNames = {"pen",   "marker", "shape", "text",
                                                       "image", "lasso",  "eraser"};
// Indexed by ShapeType when writing and searched by enumByName when reading; reordering it alone
// would turn stored shapes into others.
constexpr std::array<const char*, 6> kShapeTypeNames = {"line",  "rectangle", "circle",
                                                        "arrow", "triangle",  "star"};

// Joins the points in order and leaves the path open. A single point gives a path with a start but
// no line.
QPainterPath polyline(const QList<QPointF>& points) {
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.moveTo(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    return path;
}

void drawLine(QPainter& canvas, const Paint& paint, QPointF a, QPointF b) {
    canvas.save();
    canvas.setCompositionMode(paint.blendMode);
    canvas.setPen(paint.pen());
    canvas.drawLine(a, b);
    canvas.restore();
}

// The apex lies midway on the y where the drag began and the base on the y where it ended: (0,0)
// to (10,20) gives corners (5,0), (10,20) and (0,20). An upward drag therefore puts the apex at
// the bottom.
QPainterPath triangle(QPointF a, QPointF b) {
    QPainterPath path;
    path.moveTo((a.x() + b.x()) / 2, a.y());
    path.lineTo(b.x(), b.y());
    path.lineTo(a.x(), b.y());
    path.closeSubpath();
    return path;
}

// Ten corners around the drag's centre; the radius is signed, so a star dragged from right to
// left points downwards.
QPainterPath star(QPointF a, QPointF b) {
    const QPointF c((a.x() + b.x()) / 2, (a.y() + b.y()) / 2);
    // Half the drag's width alone sets the size; its height only moves the centre. From (0,0) to
    // (10,10) the centre is (5,5), r is 5 and the first tip is (5,0).
    const double r = c.x() - a.x();
    QPainterPath path;
    for (int i = 0; i < 5; ++i) {
        // Tips are 72 degrees apart, starting at -90 degrees, which is up because y grows
        // downwards. Each notch follows its tip by 36 degrees at half the radius.
        const double outer = i * 2 * std::numbers::pi / 5 - std::numbers::pi / 2;
        const double inner = outer + std::numbers::pi / 5;
        const QPointF p(c.x() + r * std::cos(outer), c.y() + r * std::sin(outer));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
        path.lineTo(c.x() + r / 2 * std::cos(inner), c.y() + r / 2 * std::sin(inner));
    }
    path.closeSubpath();
    return path;
}

QPainterPath arrowHeads(QPointF a, QPointF b) {
    // atan2 also accepts a zero-length drag and gives 0 for it, so the head of such an arrow
    // points right.
    const double theta = std::atan2(b.y() - a.y(), b.x() - a.x());
    const double len = Shape::kArrowHeadLength;
    QPainterPath path;
    for (double side : {-1.0, 1.0}) {
        // Each leg runs back from the tip b, 30 degrees to either side of the shaft. For a shaft
        // pointing right they end len × 0.866 to the left of b and len / 2 above and below it.
        const double angle = theta + side * std::numbers::pi / 6;
        path.moveTo(b);
        path.lineTo(b.x() - len * std::cos(angle), b.y() - len * std::sin(angle));
    }
    return path;
}

} // namespace

QString toolTypeName(ToolType type) {
    return QLatin1String(kToolTypeNames[std::size_t(type)]);
}

QString shapeTypeName(ShapeType type) {
    return QLatin1String(kShapeTypeNames[std::size_t(type)]);
}

ordered_json Tool::toJson() const {
    ordered_json json = ordered_json::object();
    json["type"] = toolTypeName(type()).toStdString();
    return json;
}

std::shared_ptr<Tool> Tool::fromJson(const ordered_json& json) {
    const ordered_json& type = json_fields::optional(json, "type");
    // A missing type or one that is not a string becomes an empty name, which matches no branch
    // and so ends in the error below. The same goes for "lasso" and "eraser", which have names but
    // cannot be read back.
    const std::string name = type.is_string() ? type.get<std::string>() : std::string();
    if (name == "pen")
        return std::make_shared<Pen>();
    if (name == "marker")
        return std::make_shared<MTool>();
    if (name == "shape") {
        const auto shapeType =
            json_fields::enumByName<ShapeType>(json, "shapeType", kShapeTypeNames);
        // Missing and null both mean no fill; any other value must be a complete paint or the read
        // fails.
        const ordered_json& fill = json_fields::optional(json, "fillPaint");
        std::optional<Paint> fillPaint;
        if (!fill.is_null())
            fillPaint = PaintJson::fromJson(fill);
        return std::make_shared<Shape>(shapeType, fillPaint);
    }
    if (name == "text") {
        QString text = json_fields::text(json, "text");
        // Must be stored as a real: 12.0 is accepted, the integer 12 is not.
        const double fontSize = json_fields::real(json, "fontSize");
        const auto color = QRgb(json_fields::integer(json, "color", 0, 0xFFFFFFFFLL));
        return std::make_shared<TextTool>(std::move(text), fontSize, color);
    }
    if (name == "image") {
        QString path = json_fields::text(json, "imagePath");
        const ordered_json& size = json_fields::object(json, "imageSize");
        const QSizeF imageSize(json_fields::real(size, "width"), json_fields::real(size, "height"));
        return std::make_shared<ImageTool>(std::move(path), imageSize);
    }
    throw ArchiveFormatError("Unknown tool type: " + json_fields::describe(type));
}

void Pen::draw(QPainter& canvas, const Stroke& stroke) const {
    if (stroke.points.isEmpty())
        return;
    // Always round: the file keeps no caps or joins, and a stroke read back with mitred joins
    // would grow spikes at every sharp turn of the hand.
    Paint paint = stroke.paint;
    // Set on a local copy, so the stroke's own paint stays as it is.
    paint.cap = Qt::RoundCap;
    paint.join = Qt::RoundJoin;
    paint.drawPath(canvas, polyline(stroke.points));
}

ordered_json Shape::toJson() const {
    ordered_json json = Tool::toJson();
    json["shapeType"] = shapeTypeName(shapeType).toStdString();
    // Without a fill the member is still written, as null, which fromJson reads back as no fill.
    json["fillPaint"] = fillPaint ? PaintJson::toJson(*fillPaint) : ordered_json();
    return json;
}

void Shape::draw(QPainter& canvas, const Stroke& stroke) const {
    if (stroke.points.isEmpty())
        return;
    // Only the first and last points count; those between them have no effect on the shape.
    const QPointF a = stroke.points.first();
    const QPointF b = stroke.points.last();
    if (shapeType == ShapeType::line || shapeType == ShapeType::arrow) {
        drawLine(canvas, stroke.paint, a, b);
        if (shapeType == ShapeType::arrow)
            stroke.paint.drawPath(canvas, arrowHeads(a, b));
        return;
    }
    const QPainterPath path = outline(a, b);
    // The fill goes first so that it cannot cover the inner half of the outline.
    if (fillPaint)
        fillPaint->drawPath(canvas, path);
    stroke.paint.drawPath(canvas, path);
}

QPainterPath Shape::outline(QPointF a, QPointF b) const {
    QPainterPath path;
    switch (shapeType) {
    // These two have no closed outline and give an empty path; draw handles them before it gets
    // here.
    case ShapeType::line:
    case ShapeType::arrow:
        break;
    case ShapeType::rectangle:
        // A drag to the left or upwards gives a negative width or height, which normalized turns
        // into the same rectangle with positive sides.
        path.addRect(QRectF(a, b).normalized());
        break;
    case ShapeType::circle:
        path.addEllipse(QRectF(a, b).normalized());
        break;
    case ShapeType::triangle:
        path = triangle(a, b);
        break;
    case ShapeType::star:
        path = star(a, b);
        break;
    }
    return path;
}

ordered_json TextTool::toJson() const {
    ordered_json json = Tool::toJson();
    json["text"] = text.toStdString();
    json["fontSize"] = fontSize;
    json["color"] = std::uint32_t(color);
    return json;
}

void TextTool::draw(QPainter& canvas, const Stroke& stroke) const {
    // Written as a negation so that a NaN size is turned away together with zero and negative
    // ones.
    if (stroke.points.isEmpty() || text.isEmpty() || !(fontSize > 0))
        return;
    canvas.save();
    QFont font = canvas.font();
    // One font unit per page unit, whatever the device's resolution.
    const int dpi = canvas.device() ? canvas.device()->logicalDpiY() : 72;
    // Qt scales points by dpi / 72, and this factor cancels that: size 12 at 96 dpi becomes 9
    // points, which is 12 units again.
    font.setPointSizeF(fontSize * 72.0 / dpi);
    canvas.setFont(font);
    canvas.setPen(QColor::fromRgba(color));
    // The empty rectangle serves only as the top left anchor; TextDontClip lets the text run
    // beyond it, and lines break only where the text itself has breaks.
    canvas.drawText(QRectF(stroke.points.first(), QSizeF(0, 0)),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    canvas.restore();
}

ordered_json ImageTool::toJson() const {
    ordered_json json = Tool::toJson();
    json["imagePath"] = imagePath.toStdString();
    ordered_json size = ordered_json::object();
    size["width"] = imageSize.width();
    size["height"] = imageSize.height();
    json["imageSize"] = size;
    return json;
}

void ImageTool::draw(QPainter& canvas, const Stroke& stroke) const {
    // The file is loaded on the first draw and kept for later ones. A failed load is kept as well,
    // as a null image, so this check does not try the file again on each repaint.
    if (!_image)
        _image = QImage(imagePath);
    if (stroke.points.isEmpty() || _image->isNull())
        return;
    // The image is stretched to imageSize with its top left corner at the first point, whatever
    // its own proportions.
    canvas.drawImage(QRectF(stroke.points.first(), imageSize), *_image);
}
