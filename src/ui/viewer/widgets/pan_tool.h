#pragma once

#include "ui/viewer/widgets/view_tool.h"

#include <QPoint>

class QAbstractScrollArea;

// Moves the document with the pointer: with the middle button anywhere (showing a closed hand),
// and with the left one where the other tools leave the press.
class PanTool : public ViewTool {
public:
    explicit PanTool(QAbstractScrollArea* view)
        : _view(view) {}

    bool press(const QMouseEvent& event) override;
    void move(const QMouseEvent& event, bool dragged) override;
    void release(const QMouseEvent& event) override;

private:
    QAbstractScrollArea* _view;
    QPoint _from;
};
