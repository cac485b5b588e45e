/*
 * Holds the marks of one reader tab's document and turns user actions into changes of its archive.
 * loadArchive() comes first: it acquires the annotations, which tabs on the same document share,
 * and relays their signals. Until an archive is there, edits do nothing and markers() gives null.
 * An edit changes the archive, records the step in the history and then calls _archiveChanged().
 * Notes found by the background search are held back until the archive is loaded, then offered
 * once and adopted on request.
 */
#include "ui/overlay_marker/marker_view_model.h"

#include "data/older_notes.h"
#include "domain/models/opacity.h"
#include "pdf/pdf_page_text.h"
#include "utils/logger.h"
#include "utils/work_pool.h"

#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

namespace {

// Highlights are see-through whatever the alpha of the chosen colour.
constexpr double kHighlightOpacity = 0.7;

// One (left, top), (right, bottom) pair in page space per line that the ranges touch.
QList<QPointF> lineRectPoints(const PageTextRanges& selected) {
    // Corners come in pairs, so a selection over two lines gives four points. Ranges without text
    // give none, which makes applyMark() skip them.
    QList<QPointF> points;
    if (!selected.text)
        return points;
    for (const TextRange& range : selected.ranges)
        for (const QRectF& line : selected.text->rangeRects(range)) {
            const PageSpaceRect r = selected.text->geometry().toPageSpace(line);
            points << QPointF(r.left, r.top) << QPointF(r.right, r.bottom);
        }
    return points;
}

// Whether the page already carries this kind of mark over these rectangles, the same characters:
// a second one would look the same and take a second delete to go. Stored rectangles come back
// from the file exactly; the margin only absorbs rounding.
bool isMarkedAlready(const QList<MarkerPtr>* markers, MarkerType kind,
                     const QList<QPointF>& points) {
    if (!markers)
        return false;
    auto samePoints = [&points](const Marker& marker) {
        // Comparing the counts first also keeps the index below within both lists. Colour and
        // width play no part: marking the same text again in another colour adds nothing.
        if (marker.points.size() != points.size())
            return false;
        for (qsizetype i = 0; i < points.size(); ++i) {
            const QPointF d = marker.points[i] - points[i];
            if (std::abs(d.x()) > 1e-3 || std::abs(d.y()) > 1e-3)
                return false;
        }
        return true;
    };
    return std::any_of(markers->begin(), markers->end(), [&](const MarkerPtr& marker) {
        return marker->tool && marker->tool->type() == kind && samePoints(*marker);
    });
}

} // namespace

MarkerViewModel::MarkerViewModel(ArchiveRepository archiveRepository, QObject* parent)
    : QObject(parent)
    , _archiveRepository(archiveRepository) {}

MarkerViewModel::~MarkerViewModel() = default;

void MarkerViewModel::loadArchive(const BookPtr& book) {
    if (_loadRequested)
        return;
    // Set before anything can fail, so later calls return at once, even after a failed attempt.
    _loadRequested = true;
    _md5 = book->md5;
    QString path;
    try {
        path = ArchiveRepository::archivePath(book->md5);
    } catch (const std::exception& e) {
        const QString error = QString::fromUtf8(e.what());
        logger().error(QStringLiteral("The annotation archive could not be loaded"), error);
        // Emitted from the event loop, so that loadArchive() has returned before any slot hears of
        // the failure.
        QTimer::singleShot(0, this, [this, error] { Q_EMIT loadFailed(error); });
        return;
    }
    _document = DocumentAnnotations::acquire(path);
    // Connected before load() is called, so that no signal of the load is missed.
    connect(_document.get(), &DocumentAnnotations::changed, this, &MarkerViewModel::changed);
    connect(_document.get(), &DocumentAnnotations::loadFailed, this, &MarkerViewModel::loadFailed);
    connect(_document.get(), &DocumentAnnotations::messageForUser, this,
            &MarkerViewModel::messageForUser);
    if (_document->archive())
        // Another tab loaded it already; completes like a load, from the event loop.
        QTimer::singleShot(0, this, [this] { Q_EMIT changed(); });
    else
        _document->load(_archiveRepository, *book);
}

void MarkerViewModel::addStroke(const StrokePtr& stroke, int pageNumber) {
    Archive* archive = this->archive();
    if (!archive)
        return;
    archive->strokes.append(pageNumber, stroke);
    history().record({DrawActionType::addStroke, pageNumber, stroke, nullptr});
    _archiveChanged();
}

// The stroke is taken by value: a reference into the archive's own list would not outlast the
// removal, and the history still needs the pointer afterwards.
void MarkerViewModel::removeStroke(int pageNumber, StrokePtr stroke) {
    Archive* archive = this->archive();
    if (!archive)
        return;
    const QList<StrokePtr>* strokes = archive->strokes.list(pageNumber);
    // A stroke that is no longer on the page, such as one removed twice, must not leave a history
    // entry.
    if (!strokes || !strokes->contains(stroke))
        return;
    archive->strokes.take(pageNumber, stroke);
    history().record({DrawActionType::removeStroke, pageNumber, stroke, nullptr});
    _archiveChanged();
}

// Makes one marker for each entry of the selection, with the current colour, width and style
// copied into it, so that later changes of the settings leave it alone. Entries without
// rectangles, or already marked in this way, are passed over.
void MarkerViewModel::applyMark(MarkerType kind) {
    if (_selectedRanges.isEmpty() || !archive())
        return;
    const Annotation& settings = _settings(kind);
    QList<MarkerPtr> added;
    for (const PageTextRanges& selected : std::as_const(_selectedRanges)) {
        QList<QPointF> points = lineRectPoints(selected);
        if (points.isEmpty())
            continue; // nothing to see, nothing to click: such a marker could never be removed
        if (isMarkedAlready(markers(selected.pageNumber), kind, points))
            continue;
        auto marker = std::make_shared<Marker>();
        marker->timestamp = DateTime::now();
        marker->pageNumber = selected.pageNumber;
        marker->points = std::move(points);
        marker->textRanges = selected;
        switch (kind) {
        case MarkerType::highlight:
            marker->paint = {withOpacity(settings.color, kHighlightOpacity), PaintingStyle::fill,
                             0.0f};
            marker->tool = std::make_shared<HighlightMarkerTool>();
            break;
        case MarkerType::underline:
            marker->paint = {settings.color, PaintingStyle::stroke, float(settings.width)};
            marker->tool = std::make_shared<UnderlineMarkerTool>(_underline.style);
            break;
        case MarkerType::strikethrough:
            marker->paint = {settings.color, PaintingStyle::fill, float(settings.width)};
            marker->tool = std::make_shared<StrikethroughMarkerTool>();
            break;
        }
        // Appended inside the loop, so the duplicate check also sees the markers made from earlier
        // entries of the same selection.
        archive()->markers.append(marker->pageNumber, marker);
        added.append(std::move(marker));
    }
    if (added.isEmpty())
        return;
    // One history entry covers the whole selection, even over several pages. Its page number is 0
    // because each marker carries its own.
    history().record({DrawActionType::addMarkers, 0, nullptr, nullptr, {}, std::move(added)});
    _archiveChanged();
}

void MarkerViewModel::addMarker(const MarkerPtr& marker) {
    if (!archive() || !marker)
        return;
    archive()->markers.append(marker->pageNumber, marker);
    history().record({DrawActionType::addMarker, marker->pageNumber, nullptr, marker});
    _archiveChanged();
}

// Adds a batch of finished marks as a single history entry, each on the page it names itself. The
// imported keys are only passed on to that entry. An empty batch is not recorded, whatever keys
// come with it.
void MarkerViewModel::addMarks(const QList<MarkerPtr>& markers, const QList<StrokePtr>& strokes,
                               const QStringList& importedKeys) {
    if (!archive() || (markers.isEmpty() && strokes.isEmpty()))
        return;
    for (const MarkerPtr& marker : markers)
        archive()->markers.append(marker->pageNumber, marker);
    for (const StrokePtr& stroke : strokes)
        archive()->strokes.append(stroke->pageNumber, stroke);
    history().record(
        {DrawActionType::addMarkers, 0, nullptr, nullptr, {}, markers, strokes, importedKeys});
    _archiveChanged();
}

// Goes by the caller's page number, not the marker's own, both for the lookup and in the history.
// The marker is taken by value so that it outlives its removal from the list.
void MarkerViewModel::removeMarker(int pageNumber, MarkerPtr marker) {
    if (!archive())
        return;
    const QList<MarkerPtr>* markers = archive()->markers.list(pageNumber);
    if (!markers || !markers->contains(marker))
        return;
    archive()->markers.take(pageNumber, marker);
    history().record({DrawActionType::removeMarker, pageNumber, nullptr, marker});
    _archiveChanged();
}

// The list still belongs to the archive, so callers should read it at once or copy it, as
// MarkerOverlayBuilder does.
const QList<MarkerPtr>* MarkerViewModel::markers(int pageNumber) const {
    return archive() ? archive()->markers.list(pageNumber) : nullptr;
}

const Annotation& MarkerViewModel::_settings(MarkerType kind) const {
    switch (kind) {
    case MarkerType::highlight:
        return _highlighter;
    case MarkerType::underline:
        return _underline;
    case MarkerType::strikethrough:
        break;
    }
    return _strikethrough;
}

// Affects underlines made from now on. The archive is untouched, so listeners get the plain change
// signal and nothing enters the history.
void MarkerViewModel::setUnderlineStyle(UnderlineStyle style) {
    _underline.style = style;
    Q_EMIT changed();
}

// A highlight fills its rectangle and has no line width: it reports 0 here, and setMarkupWidth()
// ignores it.
double MarkerViewModel::getMarkupWidth(MarkerType kind) const {
    return kind == MarkerType::highlight ? 0.0 : _settings(kind).width;
}

QRgb MarkerViewModel::markupColor(MarkerType kind) const {
    return _settings(kind).color;
}

void MarkerViewModel::setMarkupColor(MarkerType kind, QRgb color) {
    _settings(kind).color = color;
    Q_EMIT changed();
}

void MarkerViewModel::setMarkupWidth(MarkerType kind, double width) {
    if (kind != MarkerType::highlight)
        _settings(kind).width = width;
}

// With no archive or nothing to undo, listeners are still told to refresh, but the archive does
// not count as changed. redo() works the same way.
void MarkerViewModel::undo() {
    if (archive() && history().undo(*archive()))
        _archiveChanged();
    else
        Q_EMIT changed();
}

void MarkerViewModel::redo() {
    if (archive() && history().redo(*archive()))
        _archiveChanged();
    else
        Q_EMIT changed();
}

// Only records the reshapes and applies none of them, so the strokes must already have their new
// form when this is called.
void MarkerViewModel::reshapeStrokes(int pageNumber, QList<StrokeReshape> reshapes) {
    if (!archive())
        return;
    // A drag that ends where it began has equal states before and after. Dropping it avoids an
    // undo step that would do nothing.
    reshapes.removeIf([](const StrokeReshape& r) { return !r.stroke || r.before == r.after; });
    if (reshapes.isEmpty())
        return;
    history().record(
        {DrawActionType::reshapeStrokes, pageNumber, nullptr, nullptr, std::move(reshapes)});
    _archiveChanged();
}

void MarkerViewModel::lookForOlderNotes(std::shared_ptr<PdfDocument> document, const QString& md5) {
    // The search runs on a worker thread, and its copy of the shared pointer keeps the document
    // open until it ends. The continuation runs on this object's thread and is dropped if this
    // object is destroyed first.
    QtConcurrent::run(workPool(),
                      [document = std::move(document), md5]() -> std::shared_ptr<Archive> {
                          try {
                              return OlderNotes::find(*document, md5);
                          } catch (const std::exception& e) {
                              logger().warning(QStringLiteral("No earlier notes looked for"),
                                               QString::fromUtf8(e.what()));
                              return nullptr;
                          }
                      })
        .then(this, [this](std::shared_ptr<Archive> older) {
            if (!older)
                return;
            _olderNotes = std::move(older);
            // The archive may still be loading when the search ends, so each change signal tries
            // the offer again. Connecting comes before the direct call because a successful offer
            // removes the connection; in the other order it would stay and repeat the offer.
            connect(this, &MarkerViewModel::changed, this, &MarkerViewModel::_offerOlderNotes,
                    Qt::UniqueConnection);
            _offerOlderNotes();
        });
}

void MarkerViewModel::_offerOlderNotes() {
    if (!_olderNotes || !archive())
        return;
    // Disconnected before the signal goes out, so a slot that changes the model cannot set off a
    // second offer.
    disconnect(this, &MarkerViewModel::changed, this, &MarkerViewModel::_offerOlderNotes);
    Q_EMIT olderNotesFound();
}

void MarkerViewModel::acceptOlderNotes() {
    if (!_olderNotes || !archive())
        return;
    // The exchange empties the member first, so a second call stops at the check above. The
    // temporary pointer keeps the notes alive until adopt() returns.
    _document->adopt(*std::exchange(_olderNotes, nullptr));
}

bool MarkerViewModel::flush() {
    return _document->flush();
}

void MarkerViewModel::dispose() {
    logger().info(QStringLiteral("MarkerViewModel disposed"));
    flush();
    // Comes after the flush, so that what the document reports while saving still reaches the
    // listeners. Only this object's connections are cut, as other tabs may share the document.
    _document->disconnect(this);
    disconnect(this, nullptr, nullptr, nullptr);
}
