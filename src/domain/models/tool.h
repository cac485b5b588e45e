#pragma once

#include "domain/models/paint.h"

#include <QImage>
#include <QSizeF>

#include <memory>
#include <optional>

struct Stroke;

// The toolbar tells pen, marker and shape apart by these first three positions.
enum class ToolType { pen, marker, shape, text, image, lasso, eraser };
enum class ShapeType { line, rectangle, circle, arrow, triangle, star };
// Handles of a lasso selection.
enum class ControlPoint { topLeft, topRight, bottomLeft, bottomRight, rotate };

// What kind of mark a stroke is, with that kind's data. draw() paints a stroke of the kind on a
// canvas whose units are page units (PDF points from the page's top-left, y down).
class Tool {
public:
    virtual ~Tool() = default;
    virtual ToolType type() const = 0;
    virtual ordered_json toJson() const;
    virtual void draw(QPainter& canvas, const Stroke& stroke) const = 0;

    // Picks the kind by "type"; an unknown type raises "Unknown tool type: <type>". Lasso
    // outlines are never stored, so "lasso" is refused too.
    static std::shared_ptr<Tool> fromJson(const ordered_json& json);
};

// A polyline through the stroke's points with the stroke's paint, with round caps and joins
// whatever the paint holds.
class Pen : public Tool {
public:
    ToolType type() const override { return ToolType::pen; }
    void draw(QPainter& canvas, const Stroke& stroke) const override;
};

// The translucent marker: drawn like a pen stroke.
class MTool : public Pen {
public:
    ToolType type() const override { return ToolType::marker; }
};

// The lasso outline while it is being drawn; never stored.
class Lasso : public Pen {
public:
    ToolType type() const override { return ToolType::lasso; }
};

// A shape spanned by the stroke's first point A and last point B.
class Shape : public Tool {
public:
    explicit Shape(ShapeType initialShapeType, std::optional<Paint> initialFillPaint = std::nullopt)
        : shapeType(initialShapeType)
        , fillPaint(std::move(initialFillPaint)) {}

    ToolType type() const override { return ToolType::shape; }
    ordered_json toJson() const override;
    void draw(QPainter& canvas, const Stroke& stroke) const override;
    // The closed outline of a rectangle, circle, triangle or star spanned by A and B; empty for
    // a line or an arrow.
    QPainterPath outline(QPointF a, QPointF b) const;

    ShapeType shapeType;
    std::optional<Paint> fillPaint;

    // Arrow heads: length in page units and angle to the shaft.
    static constexpr double kArrowHeadLength = 20.0;
};

// A text anchored with its top-left corner at the stroke's first point.
class TextTool : public Tool {
public:
    TextTool(QString initialText, double initialFontSize, QRgb initialColor)
        : text(std::move(initialText))
        , fontSize(initialFontSize)
        , color(initialColor) {}

    ToolType type() const override { return ToolType::text; }
    ordered_json toJson() const override;
    void draw(QPainter& canvas, const Stroke& stroke) const override;

    QString text;
    double fontSize;
    QRgb color;
};

// An image file drawn scaled into imageSize at the stroke's first point. Only archive files
// carry these; an image that cannot be read draws nothing.
class ImageTool : public Tool {
public:
    ImageTool(QString initialImagePath, QSizeF initialImageSize)
        : imagePath(std::move(initialImagePath))
        , imageSize(initialImageSize) {}

    ToolType type() const override { return ToolType::image; }
    ordered_json toJson() const override;
    void draw(QPainter& canvas, const Stroke& stroke) const override;

    QString imagePath;
    QSizeF imageSize;

private:
    // Read once, on first draw (UI thread only).
    mutable std::optional<QImage> _image;
};

QString toolTypeName(ToolType type);
QString shapeTypeName(ShapeType type);
