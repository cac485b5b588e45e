/*
 * Runs the text editor's state from click to stroke. A click saves an open editor and opens a new
 * one; saving, cancelling, switching tools and disposing all end in _closeEditor(), which tells
 * the overlays.
 */
#include "ui/overlay_canvas/vm/text_handler.h"

#include "ui/overlay_marker/marker_view_model.h"
#include "utils/logger.h"

#include <cmath>

void TextHandler::onActivate() {
    logger().debug(QStringLiteral("TextHandler activated"));
}

void TextHandler::onPanStart(const DragDetails& details, int page, double pageScale) {
    ToolHandler::onPanStart(details, page, pageScale);
    _panPageNumber = page;
    _panScale = pageScale;
}

void TextHandler::onPointerDown(const PointerEvent& event) {
    // An unusable scale leaves an open editor as it is. Otherwise a click at (200, 100) at scale 2
    // opens one at (100, 50).
    if (!(event.scale > 0) || !std::isfinite(event.scale))
        return;
    // Save what is open first: it belongs to the page and scale of its own click.
    if (_isEditing)
        saveText();
    pageNumber = _panPageNumber = event.pageNumber;
    scale = _panScale = event.scale;
    createNewTextInput(ToolContext::toPageCoordinate(event.localPosition, _panScale));
}

// The open text is saved before p is checked, so a position that isn't finite still closes the old
// editor but opens no new one.
void TextHandler::createNewTextInput(QPointF p) {
    if (_isEditing)
        saveText();
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
        return;
    _text.clear();
    _composition.clear();
    _textPosition = p;
    _isEditing = true;
    _notify();
}

// Blank text makes no stroke, yet the editor closes all the same. The stroke takes its page from
// _panPageNumber, so that must still be the editor's own page here.
void TextHandler::saveText() {
    const QString text = (_text + _composition).trimmed();
    if (_isEditing && !text.isEmpty() && _textPosition) {
        Paint paint{kColor, PaintingStyle::fill, 1.0f};
        currentStroke =
            std::make_shared<Stroke>(QList<QPointF>{*_textPosition}, _panPageNumber, paint,
                                     std::make_shared<TextTool>(text, kFontSize, kColor));
        toolContext.markerViewModel->addStroke(currentStroke, _panPageNumber);
        currentStroke.reset();
    }
    _closeEditor();
}

void TextHandler::cancelEditing() {
    _closeEditor();
}

void TextHandler::_closeEditor() {
    const bool wasEditing = _isEditing;
    _text.clear();
    _composition.clear();
    _textPosition.reset();
    _isEditing = false;
    // Told only after the state is cleared, so that listeners find the editor closed, and not at
    // all if none was open.
    if (wasEditing)
        _notify();
}

void TextHandler::onDeactivate() {
    if (_isEditing)
        saveText();
    ToolHandler::onDeactivate();
}

void TextHandler::dispose() {
    if (_isEditing)
        saveText();
}

void TextHandler::_notify() const {
    toolContext.toolStateChanged();
}
