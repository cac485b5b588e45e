#pragma once

#include "ui/common/hover_strip.h"

class QLabel;
class QToolButton;
class ReaderViewModel;
class SideViewModel;

// The reader's left rail: panel buttons at the top; page navigation, zoom and the page layout
// switch at the bottom. Redraws on every notification of the reader model and on every zoom
// change of its view; chooses panels in the side model without listening to it.
class LeftFoldedSidebar : public HoverStrip {
    Q_OBJECT
public:
    static constexpr int kCollapsedWidth = 8;
    static constexpr int kExpandedWidth = 37;

    // Both models belong to the reader tab and outlive the rail.
    LeftFoldedSidebar(ReaderViewModel* reader, SideViewModel* side, QWidget* parent = nullptr);

private:
    QToolButton* _addButton(char16_t glyph, const QString& name);
    void _refresh();

    ReaderViewModel* _reader;
    SideViewModel* _side;
    QLabel* _page;
    QLabel* _zoom;
    QToolButton* _layout;
};
