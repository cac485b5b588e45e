#pragma once

#include "ui/common/hover_strip.h"

class QLabel;
class QLineEdit;
class QToolButton;
class ReaderViewModel;
class SideViewModel;

// The reader's left rail: panel buttons at the top; page navigation, zoom and the page layout
// switch at the bottom. Redraws on every notification of the reader model and on every zoom
// change of its view; chooses panels in the side model without listening to it.
// The page number is a field with the page count under it: Ctrl+G unfolds the rail and focuses
// it, Enter goes to the typed page; a page that is not there, or Escape, brings back the current
// one. Ctrl+F opens the search panel. Ctrl+0 fits the width, Ctrl+1 shows 100 %; Alt+Left and
// Alt+Right go back and forward through the places that jumps left. The page colours button
// (and its key) moves every reader to the next page colours of the settings.
class LeftFoldedSidebar : public HoverStrip {
    Q_OBJECT
public:
    static constexpr int kCollapsedWidth = 8;
    static constexpr int kExpandedWidth = 37;

    // Both models belong to the reader tab and outlive the rail.
    LeftFoldedSidebar(ReaderViewModel* reader, SideViewModel* side, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* _addButton(char16_t glyph, const QString& name);
    void _refresh();
    void _addShortcuts();
    void _goToTypedPage();
    void _showCurrentPage();
    void _switchPageColours();
    void _showPageColours();

    ReaderViewModel* _reader;
    SideViewModel* _side;
    QLineEdit* _page;
    QLabel* _pageCount;
    QLabel* _zoom;
    QToolButton* _layout;
    QToolButton* _pageColours;
};
