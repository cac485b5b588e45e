#pragma once

#include "ui/pdftools/tool_item.h"

#include <QAbstractButton>

class QGraphicsDropShadowEffect;

// One tool of the catalogue: an icon tile and the title, the description (two lines at most),
// and the feature tag with an arrow at the bottom. Hovering raises the card and fills its tile
// with the primary colour; a click runs the item's action.
class ToolCard : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToolCard(ToolItem item, QWidget* parent = nullptr);

    bool isHovered() const { return _isHovered; }
    QSize sizeHint() const override { return {320, 213}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    void _setHovered(bool hovered);

    ToolItem _item;
    bool _isHovered = false;
    QGraphicsDropShadowEffect* _shadow;
};
