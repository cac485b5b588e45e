#pragma once

#include "domain/models/book.h"

#include <QWidget>

#include <functional>

class CustomPdfViewer;
class DocumentSession;
class DrawingViewModel;
class MarkerViewModel;
class OutlineViewModel;
class QHBoxLayout;
class ReaderRecognition;
class ReaderViewModel;
class RSideBar;
class SideViewModel;
class SplitPdfViewer;

// A book's reader tab. It owns the tab's view models, which live exactly as long as the tab.
class ReaderScreen : public QWidget {
    Q_OBJECT
public:
    explicit ReaderScreen(BookPtr book, QWidget* parent = nullptr);
    ~ReaderScreen() override;

    const BookPtr& book() const { return _book; }
    ReaderViewModel* readerViewModel() const { return _reader; }
    SideViewModel* sideViewModel() const { return _side; }
    OutlineViewModel* outlineViewModel() const { return _outline; }
    MarkerViewModel* markerViewModel() const { return _marker; }
    DrawingViewModel* drawingViewModel() const { return _drawing; }
    // The open book, its render service and loaders: they outlive every view and panel.
    DocumentSession* documentSession() const { return _session; }
    CustomPdfViewer* pdfViewer() const;
    RSideBar* rightPanel() const;

private:
    BookPtr _book;
    ReaderViewModel* _reader;
    MarkerViewModel* _marker;
    DrawingViewModel* _drawing;
    SideViewModel* _side;
    OutlineViewModel* _outline;
    DocumentSession* _session;
    class ReaderScreeninner* _inner;
};

// The reader's body: the top bar above one row of the left rail and panel, the document, and the
// right panel and strip.
class ReaderScreeninner : public QWidget {
    Q_OBJECT
public:
    ReaderScreeninner(ReaderScreen* screen, QWidget* parent);
    ~ReaderScreeninner() override;

    CustomPdfViewer* pdfViewer() const { return _viewer; }
    RSideBar* rightPanel() const { return _rightPanel; }
    // The split view while split mode is on, otherwise null.
    SplitPdfViewer* splitView() const { return _split; }
    // Text recognition of a scanned book: its notice bar and its link to the search.
    ReaderRecognition* recognition() const { return _recognition; }

private:
    void _loadOutline();
    // The selected text, or without a selection the current page's text, for the AI chat.
    void _documentText(QObject* context, std::function<void(const QString&)> done) const;
    // Moves the one main view between the document area and the split view's left pane.
    void _followSplitMode();

    ReaderScreen* _screen;
    CustomPdfViewer* _viewer;
    RSideBar* _rightPanel;
    QHBoxLayout* _row = nullptr;
    SplitPdfViewer* _split = nullptr;
    ReaderRecognition* _recognition = nullptr;
};
