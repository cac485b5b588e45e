#pragma once

#include <QWidget>

class ReaderViewModel;
class TextSearchView;

// The search panel's results: a TextSearchView over the reader's text searcher, shown while a
// search is active. Until the document is loaded there is no searcher and nothing to show.
class SearchSection : public QWidget {
    Q_OBJECT
public:
    // The model belongs to the reader tab and outlives the section.
    explicit SearchSection(ReaderViewModel* reader, QWidget* parent = nullptr);

    TextSearchView* view() const { return _view; }

private:
    void _refresh();

    ReaderViewModel* _reader;
    TextSearchView* _view = nullptr;
};
