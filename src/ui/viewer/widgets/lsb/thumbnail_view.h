#pragma once

#include <QListView>
#include <QTimer>

class MarkerViewModel;
class QVariantAnimation;
class ReaderViewModel;
class ThumbnailAnnotations;
class ThumbnailListModel;

// The thumbnail panel: a virtual list with a picture of every page of the reader's document;
// pressing one (or Enter on it) takes the main view there. The list follows the reading position
// with a short animation; only the rows on screen and one screen ahead are rendered. Each page
// shows the document's strokes and markers over it.
class ThumbnailView : public QListView {
    Q_OBJECT
public:
    // The models belong to the reader tab and outlive the view; without `marker` the pages show
    // no annotations.
    ThumbnailView(ReaderViewModel* reader, const MarkerViewModel* marker,
                  QWidget* parent = nullptr);

    ThumbnailListModel* thumbnails() const { return _model; }
    // The page the list last scrolled to.
    int lastScrolledPage() const { return _lastScrolledPage; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void _scrollToCurrentPage(int page, int total);
    void _scheduleRendering();
    void _render();

    ReaderViewModel* _reader;
    ThumbnailListModel* _model;
    ThumbnailAnnotations* _annotations;
    QVariantAnimation* _scroll;
    QTimer _renderTimer;
    int _lastScrolledPage = 0;
    int _lastValue = 0;
    bool _scrollingUp = false;
};
