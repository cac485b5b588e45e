/*
 * Assembles the reader tab of one book: an outer widget creates the models and the session, and an
 * inner body builds the visible widgets and connects them to those models. The models get the
 * saved settings before the body exists, so its widgets start from the right values. Later work
 * hangs on the viewer's signals, with the import, the outline and the search for older notes
 * waiting for the first pages shown. The outline and the page text for the side panel are read on
 * a worker pool and return through future watchers. Teardown runs from the body back to the
 * models.
 */
#include "ui/viewer/widgets/reader_screen.h"

#include "data/app_settings.h"

#include "ui/common/bound_shortcut.h"
#include "ui/common/short_message.h"
#include "ui/overlay_canvas/drawing_overlay.h"
#include "ui/overlay_marker/marker_overlay_builder.h"
#include "ui/overlay_marker/marker_painter.h"
#include "ui/overlay_marker/marker_view_model.h"
#include "ui/overlay_marker/older_notes_offer.h"
#include "ui/viewer/vm/annotation_importer.h"
#include "ui/viewer/vm/document_session.h"
#include "ui/viewer/vm/drawing_view_model.h"
#include "ui/viewer/vm/outline_view_model.h"
#include "ui/viewer/vm/reader_view_model.h"
#include "ui/viewer/vm/side_view_model.h"
#include "ui/viewer/widgets/annotation_menu_button.h"
#include "ui/viewer/widgets/custom_pdf_viewer.h"
#include "ui/viewer/widgets/custom_text_selection_controls.h"
#include "ui/viewer/widgets/drawing_tool_group.h"
#include "ui/viewer/widgets/lsb/left_expanded_side_bar.h"
#include "ui/viewer/widgets/lsb/left_folded_sidebar.h"
#include "ui/viewer/widgets/markup_button.h"
#include "ui/viewer/widgets/panel_focus.h"
#include "ui/viewer/widgets/reader_recognition.h"
#include "ui/viewer/widgets/rsb/r_side_bar.h"
#include "ui/viewer/widgets/rsb/right_sidebar.h"
#include "ui/viewer/widgets/split/split_pdf_viewer.h"
#include "ui/viewer/widgets/top_bar.h"
#include "ui/viewer/widgets/top_bar_button.h"
#include "utils/logger.h"
#include "utils/work_pool.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QShortcut>
#include <QVBoxLayout>
#include <QtConcurrent>

ReaderScreen::ReaderScreen(BookPtr book, QWidget* parent)
    : QWidget(parent)
    , _book(std::move(book))
    , _reader(new ReaderViewModel(_book, this))
    , _marker(new MarkerViewModel(ArchiveRepository(), this))
    , _drawing(new DrawingViewModel(this))
    , _side(new SideViewModel(this))
    , _outline(new OutlineViewModel(this))
    , _session(new DocumentSession(this)) {
    _drawing->initToolManager(_marker);
    // A newly opened book starts from the saved settings.
    const AppSettings settings = AppSettings::load();
    // A stored mode that matches neither text switches both modes off.
    _reader->setDoublePageMode(settings.readingMode == QStringLiteral("双页"));
    _reader->setSinglePageMode(settings.readingMode == QStringLiteral("单页"));
    // One saved colour sets the pen, the marker tool and the highlights; underline and
    // strikethrough are not given it here.
    const QRgb color = settings.annotationColor.rgba();
    _drawing->setPenColor(color);
    _drawing->setMarkerColor(color);
    _marker->setMarkupColor(MarkerType::highlight, color);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Made last, because its constructor asks the screen for the models and the session set up
    // above.
    _inner = new ReaderScreeninner(this, this);
    layout->addWidget(_inner);
}

// The child widgets and models would otherwise be deleted by the base class after this body has
// run, in an order not chosen here, so the teardown is spelled out by hand. Deleting a child early
// also takes it off its parent's list, so it is not deleted twice.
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

RSideBar* ReaderScreen::rightPanel() const {
    return _inner->rightPanel();
}

ReaderScreeninner::ReaderScreeninner(ReaderScreen* screen, QWidget* parent)
    : QWidget(parent)
    , _screen(screen)
    , _viewer(new CustomPdfViewer(screen->readerViewModel(), screen->documentSession(), this))
    , _rightPanel(new RSideBar(screen->sideViewModel(), this)) {
    logger().info(QStringLiteral("ReaderScreeninner start: ") + screen->book()->name);
    logger().info(QStringLiteral("currentPage: ") + QString::number(screen->book()->lastReadPage));
    ReaderViewModel* reader = screen->readerViewModel();
    SideViewModel* side = screen->sideViewModel();
    // The panels show and hide themselves as the side model says.
    auto* row = _row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The rails unfold over the page rather than pushing it sideways; over an open panel they
    // lie on an edge the panel keeps free.
    row->addWidget((new LeftFoldedSidebar(reader, side, this))->makeFloating(Qt::LeftEdge));
    auto* leftPanel = new LeftExpandedSideBar(reader, side, screen->outlineViewModel(),
                                              screen->markerViewModel(), this);
    // The covered edge is what the rail gains when it unfolds: a rail of 40 pixels that grew to
    // 160 would cover 120.
    leftPanel->setCoveredEdge(LeftFoldedSidebar::kExpandedWidth -
                              LeftFoldedSidebar::kCollapsedWidth);
    row->addWidget(leftPanel);
    // Only the viewer has a stretch factor, so it takes the width the panels leave. The split view
    // is inserted with the same factor.
    row->addWidget(_viewer, 1);
    // The panel asks for the text when it needs it, and the answer comes through the callback,
    // possibly later.
    _rightPanel->setDocumentTextSource(
        [this](QObject* context, std::function<void(const QString&)> done) {
            _documentText(context, std::move(done));
        });
    _rightPanel->setCoveredEdge(RightSidebar::kExpandedWidth - RightSidebar::kCollapsedWidth);
    row->addWidget(_rightPanel);
    row->addWidget((new RightSidebar(side, this))->makeFloating(Qt::RightEdge));
    new PanelFocus(side, this, leftPanel, _rightPanel, _viewer);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new TopBar(reader, this);
    auto* tools = new DrawingToolGroup(screen->drawingViewModel(), screen->markerViewModel(), bar);
    // The markup buttons, with their menus, take the places the tool group keeps for them.
    const std::pair<QWidget*, MarkerType> markup[] = {
        {tools->highlightButton(), MarkerType::highlight},
        {tools->underlineButton(), MarkerType::underline},
        {tools->strikethroughButton(), MarkerType::strikethrough}};
    for (const auto& [placeholder, kind] : markup) {
        // replaceWidget hands back the layout item of the replaced widget, which the caller owns,
        // so only that item is deleted. The placeholder itself stays a child of the tool group,
        // which is why it is hidden and loses its accessible name below.
        delete tools->layout()->replaceWidget(
            placeholder, new MarkupButton(kind, screen->markerViewModel(), tools));
        placeholder->hide();
        placeholder->setAccessibleName(QString());
    }
    bar->toolArea()->layout()->addWidget(tools);
    // The same importer serves the start after the first pages and the annotation menu.
    auto* importer =
        new AnnotationImporter(screen->markerViewModel(), screen->documentSession(), this);
    connect(_viewer, &PdfView::firstPagesShown, importer, &AnnotationImporter::documentShown);
    bar->addTrailing(new AnnotationMenuButton(screen->book()->path, screen->markerViewModel(),
                                              screen->documentSession(), importer, bar));
    column->addWidget(bar);
    column->addLayout(row, 1);
    // Index 1 puts the notice bar between the top bar at 0 and the row of panels, which moves down
    // to 2.
    _recognition = new ReaderRecognition(screen->documentSession(), _viewer, reader,
                                         screen->book()->md5, column, 1, this);
    // The outline waits for the first page: it would compete with it for the engine.
    connect(_viewer, &PdfView::firstPagesShown, this, &ReaderScreeninner::_loadOutline);
    connect(reader, &ReaderViewModel::changed, this, &ReaderScreeninner::_followSplitMode);

    MarkerViewModel* marker = screen->markerViewModel();
    DrawingViewModel* drawing = screen->drawingViewModel();
    // Drawing starts once the archive is there to take the strokes.
    connect(marker, &MarkerViewModel::changed, drawing, [marker, drawing] {
        // The model's changed signal can come many times, so the state is set only while it is not
        // ready yet. A load that failed earlier can still become ready this way once there is an
        // archive.
        if (marker->archive() && drawing->archiveState() != DrawingViewModel::ArchiveState::ready)
            drawing->setArchiveState(DrawingViewModel::ArchiveState::ready);
    });
    connect(marker, &MarkerViewModel::loadFailed, drawing,
            [drawing] { drawing->setArchiveState(DrawingViewModel::ArchiveState::failed); });
    // The document is read each time an overlay is made, not when the factory is registered, so
    // the page size comes from the document open at that moment.
    _viewer->addPageOverlay([this, marker, drawing](int page, QWidget* pageWidget) {
        return new DrawingOverlay(page, _viewer->document()->page(page).size, drawing, marker,
                                  pageWidget);
    });
    // Loading starts after the two connections above, so drawing learns of the outcome even if it
    // is reported during this call.
    marker->loadArchive(screen->book());
    new OlderNotesOffer(marker, this);
    // The first pages' text is read for it: after they are shown, not in their way.
    connect(_viewer, &PdfView::firstPagesShown, marker, [this, marker] {
        marker->lookForOlderNotes(_viewer->document(), _screen->book()->md5);
    });
    connect(_viewer, &PdfView::selectionChanged, marker, &MarkerViewModel::setSelectedRanges);
    // Markers lie over the search matches, which the viewer paints first.
    auto* markerPainter = new MarkerPainter(marker, this);
    // Paint callbacks run in the order they were added, so the moment of this call decides what
    // the markers cover.
    connect(_viewer, &PdfView::documentOpened, this,
            [this, markerPainter] { _viewer->addPagePainter(markerPainter->pagePainter()); });
    // Any change of the markers repaints the whole viewport. update has several overloads, and
    // qOverload picks the one without arguments.
    connect(marker, &MarkerViewModel::changed, _viewer->viewport(), qOverload<>(&QWidget::update));
    // Registered after the drawing overlay, so on each page it is stacked above it.
    _viewer->addPageOverlay([this, marker](int page, QWidget* pageWidget) {
        return new MarkerOverlayBuilder(marker, _viewer->document()->page(page), pageWidget);
    });
    // Undo and redo go through the tab's annotation history; a text field keeps them for its text.
    for (const auto& [id, step] :
         {std::pair{"undo", &MarkerViewModel::undo}, std::pair{"redo", &MarkerViewModel::redo},
          std::pair{"redoAlternative", &MarkerViewModel::redo}})
        connect(boundShortcut(QString::fromLatin1(id), this, Qt::WidgetWithChildrenShortcut),
                &QShortcut::activated, marker, step);
    auto* selectionControls = new CustomTextSelectionControls(_viewer, marker);
    connect(selectionControls, &CustomTextSelectionControls::translationRequested, side,
            [side] { side->showRightPanel(SideViewModel::kTranslationPanel); });
    connect(marker, &MarkerViewModel::messageForUser, this,
            [this](const QString& message) { ShortMessage::showMessage(this, message); });
}

// Still reads the book through the screen, which works because the screen deletes the body in its
// own destructor, while its members are alive.
ReaderScreeninner::~ReaderScreeninner() {
    logger().info(QStringLiteral("ReaderScreeninner dispose: ") + _screen->book()->name);
}

// Swaps the plain viewer and the split view in the row when the mode changes. The _split pointer
// is itself the record of what is shown: null means the plain viewer, so a change signal about
// something else ends at the comparison.
void ReaderScreeninner::_followSplitMode() {
    const bool split = _screen->readerViewModel()->isSplitViewMode();
    if (split == (_split != nullptr))
        return;
    // The place is read while the widget is still in the row; once taken out, indexOf would give
    // -1. The cast gives both branches a common pointer type.
    const int at = _row->indexOf(split ? static_cast<QWidget*>(_viewer) : _split);
    if (split) {
        _split = new SplitPdfViewer(_screen->readerViewModel(), _viewer, this);
        _row->insertWidget(at, _split, 1);
        return;
    }
    // The viewer has to leave the split view before that is deleted, since Qt deletes child
    // widgets together with their parent. Changing the parent hides a widget, hence the explicit
    // show.
    _row->insertWidget(at, _split->takeMainView(), 1);
    _viewer->show();
    delete _split;
    _split = nullptr;
}

// Gives `done` the selected text, or the text of the current page when the selection is empty or
// only white space. With a selection of two blanks on page 7, page 7 is read.
void ReaderScreeninner::_documentText(QObject* context,
                                      std::function<void(const QString&)> done) const {
    const QString selected = _viewer->selectedText();
    const std::optional<int> page = _viewer->currentPage();
    const std::shared_ptr<PdfDocument> document = _viewer->document();
    // Here `done` runs before this method returns, while for page text it runs later, so callers
    // have to cope with both. Without a page or a document it gets the selection as it is, even if
    // blank.
    if (!selected.trimmed().isEmpty() || !page || !document) {
        done(selected);
        return;
    }
    // Page text comes from the engine, off the UI thread; the watcher goes with `context`.
    auto* watcher = new QFutureWatcher<QString>(context);
    // Connected before the future is set, so a quick result is not missed. If `context` is
    // destroyed first, `done` is never called.
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, done = std::move(done)] {
                         done(watcher->result());
                         watcher->deleteLater();
                     });
    // The lambda holds its own shared pointer and a copy of the page number, so the document stays
    // alive until the worker is finished, even if the tab closes meanwhile.
    watcher->setFuture(QtConcurrent::run(workPool(), [document, page = *page] {
        // A page that yields no text object gives an empty string.
        const auto text = document->pageText(page);
        return text ? text->text() : QString();
    }));
}

// The watcher belongs to the body, so an outline that arrives after the tab is closed is dropped.
void ReaderScreeninner::_loadOutline() {
    auto* watcher = new QFutureWatcher<QList<PdfOutlineNode>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        _screen->outlineViewModel()->setOutline(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run(workPool(), [document = _viewer->document()] {
        // A document stopped or changed under it has no outline; the reader still works.
        try {
            return document->outline();
        } catch (const PdfError&) {
            // Caught inside the worker, because an exception that left it would be thrown again by
            // result() on the UI thread.
            return QList<PdfOutlineNode>();
        }
    }));
}
