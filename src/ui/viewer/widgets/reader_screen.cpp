#include "ui/viewer/widgets/reader_screen.h"

#include "ui/viewer/vm/outline_view_model.h"
#include "ui/viewer/vm/reader_view_model.h"
#include "ui/viewer/vm/side_view_model.h"
#include "ui/viewer/widgets/custom_pdf_viewer.h"
#include "utils/logger.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QtConcurrent>

ReaderScreen::ReaderScreen(BookPtr book, QWidget* parent)
    : QWidget(parent)
    , _book(std::move(book))
    , _reader(new ReaderViewModel(_book, this))
    , _side(new SideViewModel(this))
    , _outline(new OutlineViewModel(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _inner = new ReaderScreeninner(this, this);
    layout->addWidget(_inner);
}

ReaderScreen::~ReaderScreen() {
    // The body goes first: its views still refer to the models.
    delete _inner;
    _reader->dispose();
}

CustomPdfViewer* ReaderScreen::pdfViewer() const {
    return _inner->pdfViewer();
}

ReaderScreeninner::ReaderScreeninner(ReaderScreen* screen, QWidget* parent)
    : QWidget(parent)
    , _screen(screen)
    , _viewer(new CustomPdfViewer(screen->readerViewModel(), this)) {
    logger().info(QStringLiteral("ReaderScreeninner start: ") + screen->book()->name);
    logger().info(QStringLiteral("currentPage: ") + QString::number(screen->book()->lastReadPage));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(_viewer, 1);
    connect(screen->readerViewModel()->controller(), &PdfViewController::ready, this,
            &ReaderScreeninner::_loadOutline);
}

ReaderScreeninner::~ReaderScreeninner() {
    logger().info(QStringLiteral("ReaderScreeninner dispose: ") + _screen->book()->name);
}

void ReaderScreeninner::_loadOutline() {
    auto* watcher = new QFutureWatcher<QList<PdfOutlineNode>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        _screen->outlineViewModel()->setOutline(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(
        QtConcurrent::run([document = _viewer->document()] { return document->outline(); }));
}
