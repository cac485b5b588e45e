#pragma once

#include <QWidget>

class ReaderViewModel;
class SearchBar;
class SearchSection;
class SideViewModel;

// The left panel's search: the field and, while a search is active, its results. The search
// lasts as long as the panel is open: closing it takes the matches off the pages, opening it
// again searches the field's text anew from the page in view. Whenever it opens, and whenever it
// is asked for again (Ctrl+F), the field takes the keyboard focus with its text selected.
// Keys: Enter and Shift+Enter in the field, F3 and Shift+F3 anywhere in the window go to the
// next and previous match; Escape inside the panel closes it.
class SearchPanel : public QWidget {
    Q_OBJECT
public:
    // The models belong to the reader tab and outlive the panel.
    SearchPanel(ReaderViewModel* reader, SideViewModel* side, QWidget* parent = nullptr);

    SearchBar* field() const { return _field; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void _followSide();
    void _focusField();
    void _addShortcuts();
    void _goToMatch(bool next);

    ReaderViewModel* _reader;
    SideViewModel* _side;
    SearchBar* _field;
    SearchSection* _section;
    bool _open = false;
    bool _focusWhenShown = false;
};
