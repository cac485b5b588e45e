#pragma once

#include "domain/models/marker_tool.h"
#include "ui/viewer/widgets/popup_panel.h"

#include <QPointer>
#include <QToolButton>

class MarkerViewModel;
class StrokeWidthSlider;

// The menu of a markup button: the line width (underline and strikethrough), the four line
// styles (underline only) and the palette, each change made at once through the view model. A
// pop-up window, so Tab moves through its controls and Escape closes it.
class MarkupMenu : public PopupPanel {
    Q_OBJECT
public:
    static constexpr int kWidth = 200;
    // Width slider: 0.5 to 5 in 9 steps.
    static constexpr double kMinWidth = 0.5;
    static constexpr double kMaxWidth = 5.0;
    static constexpr int kWidthSteps = 9;

    MarkupMenu(MarkerType markerType, MarkerViewModel* markerViewModel, QWidget* parent = nullptr);

private:
    void _refresh();

    MarkerType _markerType;
    MarkerViewModel* _markerViewModel;
    StrokeWidthSlider* _width = nullptr;
    QList<QToolButton*> _styles;
};

// A markup kind's button in the reader's top bar: the kind's icon in its current colour on a
// faint square of that colour. A click opens the kind's MarkupMenu below it. Follows the view
// model, which belongs to the tab and outlives the button.
class MarkupButton : public QToolButton {
    Q_OBJECT
public:
    MarkupButton(MarkerType markerType, MarkerViewModel* markerViewModel,
                 QWidget* parent = nullptr);

    MarkerType markerType() const { return _markerType; }
    // The menu while it is open.
    MarkupMenu* markupMenu() const { return _menu; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void _openMenu();

    MarkerType _markerType;
    MarkerViewModel* _markerViewModel;
    QPointer<MarkupMenu> _menu;
};
