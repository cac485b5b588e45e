#pragma once

#include "ui/overlay_canvas/vm/tool_handler.h"

#include <optional>

// Notes typed on a page: a click opens an editor there, and its trimmed text becomes a text
// stroke (black, 14 page units) anchored at the click. The editor belongs to the page and the
// scale of the overlay that took the click. An open non-empty text is saved, never dropped:
// by a click elsewhere, a tool switch, or when the handler is disposed (the tab closes).
//
// The editing buffer lives here; the editor widget mirrors it (including an input-method
// composition not yet committed, so a switch in the middle of one loses nothing).
class TextHandler : public ToolHandler {
public:
    static constexpr double kFontSize = 14.0;
    static constexpr QRgb kColor = 0xFF000000;

    using ToolHandler::ToolHandler;
    ToolType toolType() const override { return ToolType::text; }

    void onActivate() override;
    void onPanStart(const DragDetails& details, int pageNumber, double scale) override;
    void onPointerDown(const PointerEvent& event) override;
    void onDeactivate() override;
    void dispose() override;

    // Opens an editor at `p` (page units) on the page and at the scale last taken from a
    // pointer-down, saving an open one first.
    void createNewTextInput(QPointF p);
    void saveText();
    void cancelEditing();

    bool isEditing() const { return _isEditing; }
    const std::optional<QPointF>& textPosition() const { return _textPosition; }
    int panPageNumber() const { return _panPageNumber; }
    double panScale() const { return _panScale; }
    const QString& text() const { return _text; }
    void setText(const QString& text) { _text = text; }
    // The input method's uncommitted text, saved with the rest if the editor closes meanwhile.
    void setComposition(const QString& composition) { _composition = composition; }

private:
    void _closeEditor();
    void _notify() const;

    QString _text;
    QString _composition;
    std::optional<QPointF> _textPosition;
    bool _isEditing = false;
    int _panPageNumber = 0;
    double _panScale = 1.0;
};
