#pragma once

#include <QWidget>

class DrawingButton;
class DrawingToolMenu;
class DrawingViewModel;
class MarkerViewModel;
class QLabel;
class TopBarButton;
enum class ToolType;

// The tool group of the reader's top bar: hand, the three text-markup buttons, pen, marker and
// shape, eraser, lasso, text, undo and redo. Tool buttons are heard as checked while selected.
// Drawing tools stay disabled until the document's archive has loaded, and a notice in the
// group says so when it could not be loaded.
//
// Both view models belong to the reader tab and outlive the group.
class DrawingToolGroup : public QWidget {
    Q_OBJECT
public:
    DrawingToolGroup(DrawingViewModel* drawing, MarkerViewModel* marker, QWidget* parent = nullptr);

    // The markup buttons: placeholders until the text markup is wired to them.
    TopBarButton* highlightButton() const { return _highlight; }
    TopBarButton* underlineButton() const { return _underline; }
    TopBarButton* strikethroughButton() const { return _strikethrough; }

    // The menu of a drawing tool (pen, marker, shape, eraser), made on first use.
    DrawingToolMenu* menu(ToolType toolType);

private:
    void _refresh();
    void _openMenu(ToolType toolType, QWidget* anchor);

    DrawingViewModel* _drawing;
    MarkerViewModel* _marker;
    TopBarButton* _hand;
    TopBarButton* _highlight;
    TopBarButton* _underline;
    TopBarButton* _strikethrough;
    DrawingButton* _pen;
    DrawingButton* _markerButton;
    DrawingButton* _shape;
    TopBarButton* _eraser;
    TopBarButton* _lasso;
    TopBarButton* _text;
    TopBarButton* _undo;
    TopBarButton* _redo;
    QLabel* _notice;
    QList<DrawingToolMenu*> _menus;
};
