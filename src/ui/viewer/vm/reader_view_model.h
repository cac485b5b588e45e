#pragma once

#include "domain/models/book.h"
#include "ui/viewer/vm/pdf_view_controller.h"

#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>

class PdfTextSearcher;

enum class SecondDocumentType { none, pdf, markdown, unsupported };

// The reading state of one open document: the book, the main view's controller, the layout
// mode, the search and the split view's second document. One per reader tab. UI thread only.
class ReaderViewModel : public QObject {
    Q_OBJECT
public:
    // Opening a book counts as reading it: its lastReadTime becomes now.
    explicit ReaderViewModel(BookPtr book, QObject* parent = nullptr);
    ~ReaderViewModel() override;

    BookPtr currentBook;
    PdfViewController* controller() const { return _controller; }
    PdfViewController* secondController() const { return _secondController; }
    // The search over the main document; made on first use, once the document is shown (null
    // before that).
    PdfTextSearcher* textSearcher();

    bool isSearchActive() const { return _isSearchActive; }
    bool isDoublePageMode() const { return _isDoublePageMode; }
    void setDoublePageMode(bool on);
    // One page at a time, fitted to the view (double-page mode, when on, takes precedence).
    bool isSinglePageMode() const { return _isSinglePageMode; }
    void setSinglePageMode(bool on);
    bool isSplitViewMode() const { return _isSplitViewMode; }
    const std::optional<QString>& secondDocumentPath() const { return _secondDocumentPath; }

    // A new page also sets the book's lastReadTime and announces readingPositionChanged.
    void setCurrentPage(int page);
    void zoomUp();
    void zoomDown();
    void goToNextPage();
    void goToPreviousPage();
    void toggleSearch(const QString& text);
    void toggleSplitViewMode();
    void setSecondDocument(const QString& path);
    std::optional<QString> getSecondDocumentName() const;
    SecondDocumentType getSecondDocumentType() const;
    void dispose();

Q_SIGNALS:
    void changed();
    // The book's lastReadPage changed; the shelf stores it.
    void readingPositionChanged();

private:
    void _performSearch(const QString& text);
    void _goToPageBy(int step);

    PdfViewController* _controller;
    PdfViewController* _secondController;
    PdfTextSearcher* _textSearcher = nullptr;
    // A search reports after every page; listeners hear of it at most once per frame.
    QTimer _searchNotify;
    bool _isSearchActive = false;
    bool _isDoublePageMode = false;
    bool _isSinglePageMode = false;
    bool _isSplitViewMode = false;
    std::optional<QString> _secondDocumentPath;
    bool _disposed = false;
};
