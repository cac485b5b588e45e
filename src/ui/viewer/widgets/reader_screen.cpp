#include "ui/viewer/widgets/reader_screen.h"

#include "ui/common/short_message.h"
#include "ui/overlay_canvas/drawing_overlay.h"
#include "ui/overlay_marker/marker_view_model.h"
#include "ui/viewer/vm/drawing_view_model.h"
#include "ui/viewer/vm/outline_view_model.h"
#include "ui/viewer/vm/reader_view_model.h"
#include "ui/viewer/vm/side_view_model.h"
#include "ui/viewer/widgets/custom_pdf_viewer.h"
#include "ui/viewer/widgets/drawing_tool_group.h"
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
    , _drawing(new DrawingViewModel(this))
    , _side(new SideViewModel(this))
    , _outline(new OutlineViewModel(this)) {
    _drawing->initToolManager(ToolContext{_marker, _drawing});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _inner = new ReaderScreeninner(this, this);
    layout->addWidget(_inner);
}

ReaderScreen::~ReaderScreen() {
    // The body goes first: its views still refer to the models.
    delete _inner;
    // An open text or a drag under way is finished into the archive before it is written.
    _drawing->dispose();
    _reader->dispose();
    // Writes what is not on disk yet: closing the tab never loses an annotation.
    _marker->dispose();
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
    ReaderViewModel* reader = screen->readerViewModel();
    SideViewModel* side = screen->sideViewModel();
    // The panels show and hide themselves as the side model says.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new LeftFoldedSidebar(reader, side, this));
    row->addWidget(new LeftExpandedSideBar(reader, side, screen->outlineViewModel(), this));
    row->addWidget(_viewer, 1);
    row->addWidget(new RSideBar(side, this));
    row->addWidget(new RightSidebar(side, this));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* topBar = new TopBar(reader, this);
    topBar->toolArea()->layout()->addWidget(
        new DrawingToolGroup(screen->drawingViewModel(), screen->markerViewModel(), topBar));
    column->addWidget(topBar);
    column->addLayout(row, 1);
    connect(screen->readerViewModel()->controller(), &PdfViewController::ready, this,
            &ReaderScreeninner::_loadOutline);

    MarkerViewModel* marker = screen->markerViewModel();
    DrawingViewModel* drawing = screen->drawingViewModel();
    // Drawing starts once the archive is there to take the strokes.
    connect(marker, &MarkerViewModel::changed, drawing, [marker, drawing] {
        if (marker->archive() && drawing->archiveState() != DrawingViewModel::ArchiveState::ready)
            drawing->setArchiveState(DrawingViewModel::ArchiveState::ready);
    });
    connect(marker, &MarkerViewModel::loadFailed, drawing,
            [drawing] { drawing->setArchiveState(DrawingViewModel::ArchiveState::failed); });
    _viewer->addPageOverlay([this, marker, drawing](int page, QWidget* parent) {
        return new DrawingOverlay(page, _viewer->document()->page(page).size, drawing, marker,
                                  parent);
    });
    marker->loadArchive(screen->book());
    connect(_viewer, &PdfView::selectionChanged, marker, &MarkerViewModel::setSelectedRanges);
    connect(marker, &MarkerViewModel::messageForUser, this,
            [this](const QString& message) { ShortMessage::showMessage(this, message); });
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
