/*
 * Lays out the top bar's tool buttons and links them to two view models. Clicks on drawing tools
 * go to the drawing view model, undo and redo to the marker view model. The changed signals of
 * both lead to _refresh(), which reads the state anew and sets highlights, enabled states and the
 * notice. Pen, marker and shape buttons track their own selection, so _refresh() sets only whether
 * they are enabled.
 */
#include "ui/viewer/widgets/drawing_tool_group.h"

#include "ui/common/app_theme.h"
#include "ui/common/icons.h"
#include "ui/overlay_marker/marker_view_model.h"
#include "ui/viewer/vm/drawing_view_model.h"
#include "ui/viewer/widgets/drawing_button.h"
#include "ui/viewer/widgets/drawing_tool_menu.h"
#include "ui/viewer/widgets/top_bar_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>

DrawingToolGroup::DrawingToolGroup(DrawingViewModel* drawing, MarkerViewModel* marker,
                                   QWidget* parent)
    : QWidget(parent)
    , _drawing(drawing)
    , _marker(marker)
    , _hand(new TopBarButton(Icons::panTool, tr("手型"), this))
    , _highlight(new TopBarButton(Icons::highlight, tr("高亮"), this))
    , _underline(new TopBarButton(Icons::formatUnderlined, tr("下划线"), this))
    , _strikethrough(new TopBarButton(Icons::formatStrikethrough, tr("删除线"), this))
    , _pen(new DrawingButton(ToolType::pen, drawing, this))
    , _markerButton(new DrawingButton(ToolType::marker, drawing, this))
    , _shape(new DrawingButton(ToolType::shape, drawing, this))
    , _eraser(new TopBarButton(Icons::autoFixNormal, tr("橡皮擦"), this))
    , _lasso(new TopBarButton(Icons::highlightAlt, tr("套索"), this))
    , _text(new TopBarButton(Icons::textFields, tr("文本"), this))
    , _undo(new TopBarButton(Icons::undo, tr("撤销"), this))
    , _redo(new TopBarButton(Icons::redo, tr("重做"), this))
    , _notice(new QLabel(tr("批注无法加载，绘图已关闭"), this)) {
    _hand->setBackgroundShown(false);
    // Undo and redo are single actions and have no selected state to show.
    for (TopBarButton* b : {_undo, _redo})
        b->setCheckable(false);
    _notice->setStyleSheet(QStringLiteral("color: #F44336;"));
    _notice->hide();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // The order in this list is the order in the bar. The element type is spelled out because the
    // list mixes pointer types, from which the loop could not deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{_notice, _hand, _highlight, _underline,
                                                      _strikethrough, _pen, _markerButton, _shape,
                                                      _eraser, _lasso, _text, _undo, _redo})
        layout->addWidget(w);

    connect(_hand, &TopBarButton::clicked, this, [this] {
        _drawing->setHandMode(!_drawing->isHandMode());
        _drawing->setDrawingMode(false);
        _drawing->setEraserMode();
    });
    // The lambda copies b, since the loop variable is gone by the time the signal comes. The same
    // button serves as the anchor under which its menu opens.
    for (DrawingButton* b : {_pen, _markerButton, _shape})
        connect(b, &DrawingButton::menuRequested, this, [this, b] { _openMenu(b->toolType(), b); });
    // A TopBarButton has no selection logic like DrawingButton's, so the rule that a second press
    // opens the menu is written out here. It tests the current tool alone, as the eraser's
    // highlight in _refresh() does.
    connect(_eraser, &TopBarButton::clicked, this, [this] {
        if (_drawing->currentTool() == ToolType::eraser)
            _openMenu(ToolType::eraser, _eraser);
        else
            _drawing->switchTool(ToolType::eraser);
    });
    connect(_lasso, &TopBarButton::clicked, this, [this] {
        _drawing->switchTool(ToolType::lasso);
        _drawing->setDrawingMode(true);
    });
    connect(_text, &TopBarButton::clicked, this, [this] { _drawing->switchTool(ToolType::text); });
    // Both stay enabled even with nothing to undo or redo: _refresh() changes only the colour of
    // their icons, so a click still reaches the marker view model.
    connect(_undo, &TopBarButton::clicked, _marker, &MarkerViewModel::undo);
    connect(_redo, &TopBarButton::clicked, _marker, &MarkerViewModel::redo);

    connect(_drawing, &DrawingViewModel::changed, this, &DrawingToolGroup::_refresh);
    connect(_marker, &MarkerViewModel::changed, this, &DrawingToolGroup::_refresh);
    // Sets the first state, as the signals report only later changes.
    _refresh();
}

void DrawingToolGroup::_refresh() {
    const ToolType tool = _drawing->currentTool();
    const bool drawing = _drawing->isDrawingMode();
    _hand->setHighlighted(_drawing->isHandMode());
    _eraser->setHighlighted(tool == ToolType::eraser);
    _lasso->setHighlighted(drawing && tool == ToolType::lasso);
    _text->setHighlighted(drawing && tool == ToolType::text);
    // Nothing to undo looks off, as a disabled button would.
    _undo->setIconRole(_marker->canUndo() ? &ColorScheme::primary : &ColorScheme::outline);
    _redo->setIconRole(_marker->canRedo() ? &ColorScheme::primary : &ColorScheme::outline);

    // The state ready enables the drawing tools, failed disables them and shows the notice, and
    // any other state disables them without a notice. Hand, markup, undo and redo buttons are not
    // touched.
    const auto state = _drawing->archiveState();
    const bool ready = state == DrawingViewModel::ArchiveState::ready;
    for (QWidget* w :
         std::initializer_list<QWidget*>{_pen, _markerButton, _shape, _eraser, _lasso, _text})
        w->setEnabled(ready);
    _notice->setVisible(state == DrawingViewModel::ArchiveState::failed);
}

// Searches the menus made so far, so a tool gets one menu at most and later calls return the same
// object. The group is the parent of a new menu and deletes it along with itself.
DrawingToolMenu* DrawingToolGroup::menu(ToolType toolType) {
    for (DrawingToolMenu* m : std::as_const(_menus))
        if (m->toolType() == toolType)
            return m;
    auto* m = new DrawingToolMenu(toolType, _drawing, this);
    _menus << m;
    return m;
}

void DrawingToolGroup::_openMenu(ToolType toolType, QWidget* anchor) {
    menu(toolType)->popupBelow(anchor);
}
