/*
 * Shows or hides the results with the reader's search state and creates the result view the first
 * time a searcher is available.
 */
#include "ui/viewer/widgets/lsb/search_section.h"

#include "ui/viewer/vm/reader_view_model.h"
#include "ui/viewer/widgets/lsb/text_search_view.h"

#include <QVBoxLayout>

SearchSection::SearchSection(ReaderViewModel* reader, QWidget* parent)
    : QWidget(parent)
    , _reader(reader) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(reader, &ReaderViewModel::changed, this, &SearchSection::_refresh);
    _refresh();
}

void SearchSection::_refresh() {
    setVisible(_reader->isSearchActive());
    // The view is built once and then kept. Without a searcher nothing is created, and the next
    // change signal tries again.
    if (_view || !_reader->isSearchActive())
        return;
    if (PdfTextSearcher* searcher = _reader->textSearcher()) {
        _view = new TextSearchView(searcher, this);
        layout()->addWidget(_view);
    }
}
