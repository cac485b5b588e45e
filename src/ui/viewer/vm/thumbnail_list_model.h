#pragma once

#include "pdf/pdf_render_service.h"

#include <QAbstractListModel>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QSizeF>

#include <array>

class PageSizeLoader;
class ReaderViewModel;

// The pages of the reader's document as a list of thumbnails, one row per page, on the main
// view's document and render service (the file is not opened again). Only the rows the view
// asks for (those on screen and one screen ahead) are rendered, fitted into the thumbnail box at
// the screen's pixel density and below the main view's priority; rows that leave are cancelled
// and their bitmaps dropped. The current page, and in double-page mode its partner in the same
// row of the reader, are highlighted; a page change touches the highlight only. Page sizes
// are those the main view lays out with, never read here: a page not read yet stands in with
// page 1's size until the view's sizes arrive, and its tile is then redrawn at its own.
//
// The reader model outlives the list. UI thread only.
class ThumbnailListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        PageRole = Qt::UserRole + 1, // the row's page number
        HighlightedRole,             // the page is the one read (or its partner)
        ImageRole,                   // the rendered page (QImage), null until it is there
        PageSizeRole,                // the page's size in points (QSizeF)
    };

    explicit ThumbnailListModel(ReaderViewModel* reader, QObject* parent = nullptr);
    ~ThumbnailListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The pages marked for the reading position: the page and, in double-page mode, the other
    // page of its row, (1,2), (3,4), … when the document has it.
    static QList<int> highlightedPagesFor(int page, bool doublePage, int pageCount);
    const QList<int>& highlightedPages() const { return _highlighted; }

    // The box a page is fitted into, in view pixels, and the screen's device pixel ratio.
    void setBox(QSizeF box, double devicePixelRatio);
    // Renders rows first..last (0-based), the visible ones first; cancels and drops the others.
    void setWantedRows(int firstVisible, int lastVisible, int first, int last);

    // Bytes of the bitmaps the list holds now.
    qint64 imageBytes() const;
    int pendingCount() const { return int(_pending.size()); }

private:
    void _documentReady();
    void _sizesLoaded();
    QSizeF _pageSize(int page) const;
    void _updateHighlight();
    void _rendered(const PdfRenderResult& result);
    // Drops what was rendered or asked for, which no longer fits.
    void _forgetImages();
    PdfRenderRequest _requestFor(int page) const;

    ReaderViewModel* _reader;
    std::shared_ptr<PdfDocument> _document;
    QPointer<PdfRenderService> _service;
    int _pageCount = 0;
    QList<int> _highlighted;
    QPointer<PageSizeLoader> _sizes;
    QSizeF _box;
    double _dpr = 1.0;
    QHash<int, quint64> _pending;                 // page -> request id
    std::array<int, 4> _wantedRows{0, -1, 0, -1}; // as last given to setWantedRows
    QHash<int, QImage> _images;                   // page -> bitmap
};
