#pragma once

#include "domain/models/tool.h"
#include "ui/viewer/widgets/popup_panel.h"

#include <QAbstractButton>

#include <functional>

class DrawingViewModel;
class StrokeWidthSlider;

// A shape kind in the shape menu: its icon on a rounded square, checked while it is the kind of
// the next shape.
class ShapeButton : public QAbstractButton {
    Q_OBJECT
public:
    ShapeButton(ShapeType shapeType, DrawingViewModel* drawing, QWidget* parent = nullptr);
    ShapeType shapeType() const { return _shapeType; }
    QSize sizeHint() const override { return {34, 34}; }

    static QString nameOf(ShapeType type);

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ShapeType _shapeType;
    DrawingViewModel* _drawing;
};

// The menu of the pen, the marker, the shape tool or the eraser: sliders and colour pickers that
// set the document's drawing settings. Captions and selections follow every change.
class DrawingToolMenu : public PopupPanel {
    Q_OBJECT
public:
    DrawingToolMenu(ToolType toolType, DrawingViewModel* drawing, QWidget* parent = nullptr);

    ToolType toolType() const { return _toolType; }
    QList<StrokeWidthSlider*> sliders() const;

private:
    using Setter = void (DrawingViewModel::*)(double);
    using ColorSetter = void (DrawingViewModel::*)(QRgb);

    void _addSlider(const QString& caption, double min, double max, int divisions,
                    std::function<double()> value, Setter setter, bool percent = false);
    void _addColorPicker(ColorSetter setter);
    void _addCaption(const QString& text);
    void _addShapeButtons();
    void _gap();
    void _refresh();

    ToolType _toolType;
    DrawingViewModel* _drawing;
    QList<std::pair<StrokeWidthSlider*, std::function<double()>>> _sliders;
};
