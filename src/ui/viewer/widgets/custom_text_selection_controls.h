#pragma once

#include "domain/models/marker_tool.h"

#include <QFrame>

class MarkerViewModel;
class PdfView;
class QToolButton;

// The toolbar of a text selection in the reader's main PDF view: "高亮", "下划线", "删除线",
// "复制" and "翻译". It is a child of the view, shown above the selection when the user finishes
// one with the mouse (below it when there is no room above), and hidden when the selection
// changes, the view scrolls or an action is done.
//
// Keys on the view, whether the toolbar shows or not: Ctrl+H highlights the selection; Ctrl+C
// copies and Escape clears the selection (both the view's own).
//
// The view and the view model belong to the reader tab and outlive the toolbar.
class CustomTextSelectionControls : public QFrame {
    Q_OBJECT
public:
    CustomTextSelectionControls(PdfView* view, MarkerViewModel* markerViewModel);

    MarkerViewModel* markerViewModel() const { return _markerViewModel; }
    // Shows the toolbar for a selection that lies at `selection` in the view's viewport.
    void buildToolbar(const QRect& selection);
    QToolButton* button(const QString& label) const;

Q_SIGNALS:
    // "翻译" handed the selected text to the translator: the tab should show its translation.
    void translationRequested();

private:
    void _mark(MarkerType kind);
    void _copy();
    void _translate();

    PdfView* _view;
    MarkerViewModel* _markerViewModel;
};
