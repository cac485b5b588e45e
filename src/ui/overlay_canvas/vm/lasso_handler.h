#pragma once

#include "domain/models/action.h"
#include "ui/overlay_canvas/vm/lasso_selection.h"
#include "ui/overlay_canvas/vm/tool_handler.h"

#include <QMetaObject>

// Selects strokes with a free outline and moves, scales (corner handles) or rotates (the handle
// above the frame) them. A selection belongs to the page it was made on; a drag on another page
// starts a new outline there. A finished move, scale or rotation is one history entry of the
// MarkerViewModel, whatever number of strokes it changed.
class LassoHandler : public ToolHandler {
public:
    explicit LassoHandler(ToolContext context);
    ~LassoHandler() override;
    ToolType toolType() const override { return ToolType::lasso; }

    void onPanStart(const DragDetails& details, int pageNumber, double scale) override;
    void onPanUpdate(const DragDetails& details) override;
    void onPanEnd() override;
    void onDeactivate() override;
    void dispose() override;
    // The outline, the frame and its handles (the selected strokes are held: see below).
    void draw(QPainter& canvas, QSizeF size) const override;

    const QList<StrokePtr>* heldStrokes() const override;
    int heldRevision() const override { return _revision; }
    QPointF heldOffset() const override { return _moved; }

    LassoSelection& selection() { return _selection; }
    const std::optional<ControlPoint>& activeControlPoint() const { return _activeControlPoint; }

private:
    QList<StrokePtr> _pageStrokes(int page) const;
    // Notes the selected strokes' points as a transform starts, for its history entry.
    void _beginTransform(QPointF p);
    void _changedShape() { ++_revision; }

    LassoSelection _selection;
    std::optional<ControlPoint> _activeControlPoint;
    bool _transformed = false;
    QList<StrokeReshape> _reshapes; // of the transform under way: the points before it
    int _revision = 0;
    QPointF _moved; // how far selections were moved in all
    QMetaObject::Connection _archiveChanges;
};
