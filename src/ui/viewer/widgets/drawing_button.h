#pragma once

#include "domain/models/tool.h"

#include <QAbstractButton>

class DrawingViewModel;
enum class DrawingIcon;

// The glyph of a drawing tool's or shape kind's icon.
char16_t drawingGlyph(DrawingIcon icon);

// The toolbar button of the pen, the marker or the shape tool. It is selected (and heard as
// checked) while drawing mode is on with its tool chosen. Pressed while not selected it chooses
// its tool; pressed while selected it asks for the tool's menu.
class DrawingButton : public QAbstractButton {
    Q_OBJECT
public:
    DrawingButton(ToolType toolType, DrawingViewModel* drawing, QWidget* parent = nullptr);

    ToolType toolType() const { return _toolType; }
    bool isSelected() const;
    QSize sizeHint() const override { return {32, 32}; }

Q_SIGNALS:
    void menuRequested();

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent*) override;

private:
    QRgb _toolColor() const;

    ToolType _toolType;
    DrawingViewModel* _drawing;
};
