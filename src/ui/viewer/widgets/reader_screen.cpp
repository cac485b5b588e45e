#include "ui/viewer/widgets/reader_screen.h"

#include "ui/common/short_message.h"
#include "ui/overlay_marker/marker_view_model.h"
#include "ui/viewer/vm/outline_view_model.h"
#include "ui/viewer/vm/reader_view_model.h"
#include "ui/viewer/vm/side_view_model.h"
#include "ui/viewer/widgets/custom_pdf_viewer.h"
#include "ui/viewer/widgets/lsb/left_expanded_side_bar.h"
#include "ui/viewer/widgets/lsb/left_folded_sidebar.h"
#include "ui/viewer/widgets/rsb/r_side_bar.h"
#include "ui/viewer/widgets/rsb/right_sidebar.h"
#include "ui/viewer/widgets/top_bar.h"
#include "utils/logger.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QtConcurrent>

ReaderScreen::ReaderScreen(BookPtr book, QWidget* parent)
    : QWidget(parent)
    , _book(std::move(book))
    , _reader(new ReaderViewModel(_book, this))
    , _marker(new MarkerViewModel(ArchiveRepository(), this))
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
    // Writes what is not on disk yet: closing the tab never loses an annotation.
    _marker->dispose();
}

CustomPdfViewer* ReaderScreen::pdfViewer() const {
    return _inner->pdfViewer();
}

RSideBar* ReaderScreen::rightPanel() const {
    return _inner->rightPanel();
}

ReaderScreeninner::ReaderScreeninner(ReaderScreen* screen, QWidget* parent)
    : QWidget(parent)
    , _screen(screen)
    , _viewer(new CustomPdfViewer(screen->readerViewModel(), this))
    , _rightPanel(new RSideBar(screen->sideViewModel(), this)) {
    logger().info(QStringLiteral("ReaderScreeninner start: ") + screen->book()->name);
    logger().info(QStringLiteral("currentPage: ") + QString::number(screen->book()->lastReadPage));
    ReaderViewModel* reader = screen->readerViewModel();
    SideViewModel* side = screen->sideViewModel();
    // The panels show and hide themselves as the side model says.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new LeftFoldedSidebar(reader, side, this));
    row->addWidget(new LeftExpandedSideBar(reader, side, screen->outlineViewModel(), this));
    row->addWidget(_viewer, 1);
    _rightPanel->setDocumentTextSource(
        [this](QObject* context, std::function<void(const QString&)> done) {
            _documentText(context, std::move(done));
        });
    row->addWidget(_rightPanel);
    row->addWidget(new RightSidebar(side, this));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new TopBar(reader, this));
    column->addLayout(row, 1);
    connect(screen->readerViewModel()->controller(), &PdfViewController::ready, this,
            &ReaderScreeninner::_loadOutline);

    MarkerViewModel* marker = screen->markerViewModel();
    marker->loadArchive(screen->book());
    connect(_viewer, &PdfView::selectionChanged, marker, &MarkerViewModel::setSelectedRanges);
    connect(marker, &MarkerViewModel::messageForUser, this,
            [this](const QString& message) { ShortMessage::showMessage(this, message); });
}

ReaderScreeninner::~ReaderScreeninner() {
    logger().info(QStringLiteral("ReaderScreeninner dispose: ") + _screen->book()->name);
}

void ReaderScreeninner::_documentText(QObject* context,
                                      std::function<void(const QString&)> done) const {
    const QString selected = _viewer->selectedText();
    const std::optional<int> page = _viewer->currentPage();
    const std::shared_ptr<PdfDocument> document = _viewer->document();
    if (!selected.trimmed().isEmpty() || !page || !document) {
        done(selected);
        return;
    }
    // Page text comes from the engine, off the UI thread; the watcher goes with `context`.
    auto* watcher = new QFutureWatcher<QString>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, done = std::move(done)] {
                         done(watcher->result());
                         watcher->deleteLater();
                     });
    watcher->setFuture(QtConcurrent::run([document, page = *page] {
        const auto text = document->pageText(page);
        return text ? text->text() : QString();
    }));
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
