#pragma once

// What the reader benchmarks share: the book they open, when a page counts as sharp, and how the
// UI thread's stalls are measured.

#include "domain/models/book.h"
#include "pdf/pdf_render_service.h"
#include "ui/viewer/vm/thumbnail_list_model.h"
#include "ui/viewer/widgets/lsb/thumbnail_tile.h"
#include "ui/viewer/widgets/lsb/thumbnail_view.h"
#include "ui/viewer/widgets/pdf_view.h"
#include "utils/file_utils.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

// The first *.pdf among the arguments, else the pgf manual of the corpus, as a book at page 1
// with its digest.
inline std::shared_ptr<Book> benchBook(const QStringList& args) {
    QString file = QStringLiteral(LEKTO_CORPUS_DIR "/real/pgfmanual.pdf");
    for (int i = 1; i < args.size(); ++i)
        if (args[i].endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
            file = args[i];
    auto book = std::make_shared<Book>();
    book->path = file;
    book->name = file.section('/', -1);
    book->lastReadPage = 1;
    // As on the shelf: the digest names the book's annotations, which the tab loads as it opens.
    book->md5 = FileUtils::md5OfFile(file).value_or(QString());
    return book;
}

// The page's bitmap at the view's zoom is there to be painted.
inline bool pageSharp(PdfView* view, int page) {
    PdfRenderRequest request;
    request.pageNumber = page;
    request.scale = view->zoom();
    request.devicePixelRatio = view->devicePixelRatioF();
    return !view->renderService()->cachedImage(request).isNull();
}

// The longest time the UI thread was busy between two ticks of a 1 ms timer.
class StallMeter : public QObject {
public:
    StallMeter() {
        _timer.setTimerType(Qt::PreciseTimer);
        _timer.setInterval(1);
        connect(&_timer, &QTimer::timeout, this, [this] {
            const double now = _clock.nsecsElapsed() / 1e6;
            _longest = std::max(_longest, now - _last - 1.0);
            _last = now;
        });
    }
    void start() {
        _longest = 0;
        _clock.start();
        _last = 0;
        _timer.start();
    }
    double stop() {
        _timer.stop();
        return std::max(0.0, _longest);
    }

private:
    QTimer _timer;
    QElapsedTimer _clock;
    double _last = 0;
    double _longest = 0;
};

inline void runUntil(const std::function<bool()>& done, int timeoutMs = 120000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

// Moves a scroll bar from the top to `to` (its bottom when negative) in `frames` steps of one
// 60 Hz frame each, calling `perFrame` after every frame.
inline void scrollThrough(QScrollBar* scroll, int frames,
                          const std::function<void()>& perFrame = {}, int to = -1) {
    const qint64 end = to < 0 ? scroll->maximum() : std::min(to, scroll->maximum());
    for (int i = 1; i <= frames; ++i) {
        scroll->setValue(int(end * i / frames));
        QElapsedTimer frame;
        frame.start();
        while (frame.elapsed() < 16)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 4);
        if (perFrame)
            perFrame();
    }
}

// Every thumbnail row on screen has its bitmap.
inline bool visibleRendered(ThumbnailView* view) {
    const int h = ThumbnailTile::kRowHeight;
    const int top = view->verticalScrollBar()->value();
    const int last =
        std::min(view->thumbnails()->rowCount() - 1, (top + view->viewport()->height() - 1) / h);
    for (int row = top / h; row <= last; ++row)
        if (view->thumbnails()
                ->index(row)
                .data(ThumbnailListModel::ImageRole)
                .value<QImage>()
                .isNull())
            return false;
    return true;
}
