/*
 * Keeps a picture of a list of strokes for one view size, area and pixel ratio, and repairs just
 * the parts that changed. update compares the strokes with the entries of what was last drawn,
 * collects the dirty region and hands it to _redraw; a new geometry goes through _rebuild instead.
 * _redraw paints small amounts at once and larger ones on a worker, whose result is adopted on the
 * UI thread. Until then draw shows the former image, shifted or scaled to fit, so update comes
 * before draw in a paint and another paint must follow the arrival.
 */
#include "ui/overlay_canvas/stroke_image.h"

#include "utils/work_pool.h"

#include <QHash>
#include <QPainter>
#include <QtConcurrent>

namespace {

// Points a stroke image draws on the UI thread at most; more go to a worker (about a frame).
constexpr qsizetype kInlinePoints = 600;
// Freehand points closer than this to the last one drawn add nothing visible.
constexpr double kThinningPixels = 0.35;
// Points of one piece of a long opaque line.
constexpr qsizetype kPiecePoints = 200;

bool isFreehand(const Stroke& stroke) {
    const ToolType type = stroke.tool->type();
    return type == ToolType::pen || type == ToolType::marker || type == ToolType::lasso;
}

// Distance is measured from the last point kept, not from the neighbour, so slow drawing does not
// lose its whole path. With a minimum of 1 and points at x = 0, 0.4, 0.8, 1.2 and 1.5, those at 0,
// 1.2 and 1.5 stay. Both ends are kept whatever their distance; the list must not be empty.
QList<QPointF> thinned(const QList<QPointF>& points, double minDistance) {
    const double d2 = minDistance * minDistance;
    QList<QPointF> kept;
    kept << points.first();
    for (qsizetype i = 1; i + 1 < points.size(); ++i) {
        const QPointF d = points[i] - kept.last();
        if (d.x() * d.x() + d.y() * d.y() >= d2)
            kept << points[i];
    }
    kept << points.last();
    return kept;
}

// How far a stroke's marks reach beyond its points, in page units.
QSizeF reachOf(const Stroke& stroke) {
    const double half = stroke.paint.strokeWidth / 2.0;
    switch (stroke.tool->type()) {
    case ToolType::shape:
        return {half + Shape::kArrowHeadLength, half + Shape::kArrowHeadLength};
    case ToolType::text: {
        // A generous box: a full-width character per character of the longest line.
        const auto& text = static_cast<const TextTool&>(*stroke.tool);
        // "ab" above "abcd" at font size 10: the longest line has 4 characters, giving a width of
        // 10 × 5 = 50 and a height of 10 × 1.6 × 2 = 32.
        qsizetype longest = 0;
        const QStringList lines = text.text.split(QLatin1Char('\n'));
        for (const QString& line : lines)
            longest = std::max(longest, line.size());
        return {text.fontSize * (longest + 1), text.fontSize * 1.6 * lines.size()};
    }
    case ToolType::image:
        return static_cast<const ImageTool&>(*stroke.tool).imageSize;
    default:
        return {half, half};
    }
}

// Whether a worker may draw the stroke: an image mark reads its file on first draw, on the UI
// thread.
bool drawableOffThread(const Stroke& stroke) {
    return stroke.tool->type() != ToolType::image;
}

// Draws the strokes in list order onto `image`, or onto a new transparent one when it is null. It
// works just on its arguments, so the UI thread and a worker can both run it. A cancelled run
// returns a partly drawn image, which nobody adopts.
QImage paintStrokes(QImage image, QSizeF pageSize, QSizeF viewSize, const QRect& area, qreal dpr,
                    const QRegion& dirty, bool clear, const QList<Stroke>& strokes,
                    const std::atomic_bool* cancelled) {
    if (image.isNull()) {
        image = QImage(area.size() * dpr, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::transparent);
        clear = false;
    }
    QPainter p(&image);
    p.translate(-area.topLeft());
    // Set before the page transform, while coordinates are still overlay pixels. The clip keeps
    // strokes that reach past the dirty region from being painted a second time outside it, which
    // would darken translucent ones.
    p.setClipRegion(dirty);
    if (clear) {
        // Source mode replaces pixels; painting transparent in the normal mode would leave the old
        // ones. The bounding rectangle may be larger than the region, but the clip holds the
        // erasing to it.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(dirty.boundingRect(), Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    p.setRenderHint(QPainter::Antialiasing);
    const QTransform toView = pageToView(pageSize, viewSize);
    p.setTransform(toView, true);
    // Counted in device pixels, so a screen with ratio 2 keeps points half as far apart.
    const double devicePixelsPerUnit = std::min(toView.m11(), toView.m22()) * dpr;
    for (const Stroke& stroke : strokes) {
        if (cancelled && *cancelled)
            break;
        drawStrokeAtZoom(p, stroke, devicePixelsPerUnit, cancelled);
    }
    return image;
}

} // namespace

QTransform pageToView(QSizeF pageSize, QSizeF viewSize) {
    // Identity for a page without area, which avoids dividing by zero.
    if (pageSize.isEmpty())
        return {};
    return QTransform::fromScale(viewSize.width() / pageSize.width(),
                                 viewSize.height() / pageSize.height());
}

void drawStrokeAtZoom(QPainter& canvas, const Stroke& stroke, double pixelsPerUnit,
                      const std::atomic_bool* cancelled) {
    // Written as a negated comparison so that a NaN scale is caught too and the stroke is drawn
    // unthinned.
    if (!isFreehand(stroke) || stroke.points.size() < 3 || !(pixelsPerUnit > 0)) {
        stroke.draw(canvas);
        return;
    }
    // The pixel threshold is turned into page units: at 2 pixels per unit, 0.35 pixels become
    // 0.175 units.
    const QList<QPointF> kept = thinned(stroke.points, kThinningPixels / pixelsPerUnit);
    // Thinning changes this copy; the stroke passed in keeps its full points.
    Stroke shown = stroke;
    // Pieces of a translucent line would overlap where they meet and show darker there.
    if (kept.size() <= kPiecePoints || qAlpha(stroke.paint.color) < 255) {
        shown.points = kept;
        shown.draw(canvas);
        return;
    }
    // Each piece starts where the last ended: round caps make the joints seamless.
    for (qsizetype from = 0; from + 1 < kept.size(); from += kPiecePoints) {
        // Checked between pieces, so that one very long stroke can be abandoned midway. With 450
        // points the pieces cover 0–200, 200–400 and 400–449; with 401 the loop ends after two, so
        // no piece has a single point.
        if (cancelled && *cancelled)
            return;
        shown.points = kept.mid(from, kPiecePoints + 1);
        shown.draw(canvas);
    }
}

StrokeImage::StrokeImage(QSizeF pageSize, std::function<void()> arrived)
    : _pageSize(pageSize)
    , _arrived(std::move(arrived)) {}

StrokeImage::~StrokeImage() {
    // The worker is not waited for: it holds its own copies and shares ownership of this flag, so
    // it can outlive the image object.
    if (_cancel)
        *_cancel = true;
}

StrokeImage::Entry StrokeImage::_entryFor(const StrokePtr& stroke, const QTransform& toView) const {
    const QList<QPointF>& points = stroke->points;
    Entry entry{stroke, QRect(), 0.0, points.size()};
    // A stroke without points keeps an empty rectangle, so it adds nothing to a dirty region and
    // is not picked for redrawing by its bounds.
    if (points.isEmpty())
        return entry;
    double left = points[0].x(), right = left, top = points[0].y(), bottom = top;
    // Stands in for comparing the points one by one. The factor on x tells the two coordinates
    // apart: a first point (1, 2) gives about 3.62, while (2, 1) gives about 4.24.
    double checksum = 0;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QPointF& p = points[i];
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
        // Weighted by position, so that points trading places change it too.
        checksum += double((i & 1023) + 1) * (p.x() * 1.6180339887 + p.y());
    }
    const QSizeF reach = reachOf(*stroke);
    // Text and images extend right and down from their point, so their reach is added on those
    // sides; other marks spread around their points.
    const bool fromCorner =
        stroke->tool->type() == ToolType::text || stroke->tool->type() == ToolType::image;
    const QRectF marks =
        fromCorner ? QRectF(QPointF(left, top), QPointF(right, bottom))
                         .adjusted(0, 0, reach.width(), reach.height())
                   : QRectF(QPointF(left, top), QPointF(right, bottom))
                         .adjusted(-reach.width(), -reach.height(), reach.width(), reach.height());
    // Rounded outwards and widened by 2 pixels, so soft edges fall inside the area that gets
    // erased and redrawn.
    entry.viewBounds = toView.mapRect(marks).toAlignedRect().adjusted(-2, -2, 2, 2);
    entry.checksum = checksum;
    return entry;
}

// `moved` is how far the strokes have been shifted since their points were last changed, in page
// units. It does not cause a redraw by itself: draw makes up the difference to the offset the
// image was made for.
void StrokeImage::update(const QList<StrokePtr>& strokes, QSizeF viewSize, const QRect& area,
                         qreal dpr, QPointF moved) {
    if (_pageSize.isEmpty() || viewSize.isEmpty() || area.isEmpty())
        return;
    _moved = moved;
    const Geometry geometry{viewSize, area, dpr};
    // The target is compared, not what is shown, so a repeated paint while a worker draws this
    // same geometry does not start it over.
    if (geometry != _target || strokes.isEmpty() || (_image.isNull() && !_job)) {
        _rebuild(strokes, geometry);
        return;
    }
    if (_job)
        return; // changes meanwhile are compared once it is there
    // The quick way out for most paints: the same stroke objects in the same order. Points edited
    // in place go unnoticed here, which is why _verify forces the full comparison.
    if (!_verify && strokes.size() == _drawn.size()) {
        bool same = true;
        for (qsizetype i = 0; same && i < strokes.size(); ++i)
            same = strokes[i] == _drawn[i].stroke;
        if (same)
            return;
    }

    const QTransform toView = pageToView(_pageSize, viewSize);
    QHash<const Stroke*, qsizetype> before;
    before.reserve(_drawn.size());
    for (qsizetype j = 0; j < _drawn.size(); ++j)
        before.insert(_drawn[j].stroke.get(), j);
    QList<bool> kept(_drawn.size(), false);
    QList<Entry> entries;
    entries.reserve(strokes.size());
    QRegion dirty;
    bool appended = true;  // only new strokes after the ones drawn, in their order
    qsizetype latest = -1; // the last place on the image of the strokes met so far
    for (qsizetype i = 0; i < strokes.size(); ++i) {
        const auto found = before.constFind(strokes[i].get());
        if (found == before.constEnd()) {
            entries << _entryFor(strokes[i], toView);
            dirty += entries.last().viewBounds;
            continue;
        }
        const Entry& old = _drawn[*found];
        kept[*found] = true;
        // Walking through a stroke's points is spared unless a check was asked for.
        entries << (_verify ? _entryFor(strokes[i], toView) : old);
        const Entry& now = entries.last();
        if (now.checksum != old.checksum || now.viewBounds != old.viewBounds) {
            // The old bounds are erased and the new ones drawn; leaving out either would leave a
            // ghost or a gap.
            dirty += old.viewBounds;
            dirty += now.viewBounds;
            appended = false;
        }
        // Catches a stroke put in the middle: with A, B drawn and A, X, B given, B moved from 1 to
        // 2, so X cannot simply be painted on top.
        if (*found != i)
            appended = false;
        // Drawn before a stroke it now comes after (undo puts strokes back in their place):
        // where they overlap, the order of drawing changed.
        if (*found < latest)
            dirty += now.viewBounds;
        // With A, B, C drawn and A, C, B given, C sets this to 2; B's old place 1 lies below it,
        // so B's bounds are redrawn.
        latest = std::max(latest, *found);
    }
    for (qsizetype j = 0; j < _drawn.size(); ++j)
        if (!kept[j]) {
            dirty += _drawn[j].viewBounds;
            appended = false;
        }
    _verify = false;
    dirty &= area;
    // Changes outside the covered area need no painting, but the new entries are adopted so that
    // the next comparison starts from them.
    if (dirty.isEmpty()) {
        _drawn = entries;
        _shownMoved = moved;
        return;
    }
    QList<StrokePtr> toDraw;
    // New strokes at the end go over the existing image without erasing: with 5 drawn and 6 given,
    // one is painted.
    if (appended) {
        toDraw = strokes.mid(_drawn.size());
    } else {
        // The region is erased first, so unchanged strokes that touch it must be drawn again too,
        // in list order to keep what lies on top.
        for (qsizetype i = 0; i < strokes.size(); ++i)
            if (dirty.intersects(entries[i].viewBounds))
                toDraw << strokes[i];
    }
    _redraw(_image, geometry, dirty, !appended, toDraw, std::move(entries));
}

void StrokeImage::_rebuild(const QList<StrokePtr>& strokes, const Geometry& geometry) {
    _target = geometry;
    if (_cancel)
        *_cancel = true; // what it draws is no longer wanted
    // Destroying the watcher also drops its finished handler, so a late result cannot replace the
    // image for the new geometry.
    _job.reset();
    _verify = false;
    if (strokes.isEmpty()) {
        _image = QImage();
        _drawn.clear();
        _shown = geometry;
        _shownMoved = _moved;
        return;
    }
    const QTransform toView = pageToView(_pageSize, geometry.viewSize);
    QList<Entry> entries;
    entries.reserve(strokes.size());
    QList<StrokePtr> toDraw;
    for (const StrokePtr& stroke : strokes) {
        // Strokes outside the area get an entry as well, or the next update would take them for
        // new ones.
        entries << _entryFor(stroke, toView);
        if (entries.last().viewBounds.intersects(geometry.area))
            toDraw << stroke;
    }
    // The former _image stays in place until the new one is ready, which gives draw something to
    // scale meanwhile.
    _redraw(QImage(), geometry, QRegion(geometry.area), false, toDraw, std::move(entries));
}

void StrokeImage::_redraw(QImage base, const Geometry& geometry, const QRegion& dirty, bool clear,
                          const QList<StrokePtr>& toDraw, QList<Entry> entries) {
    qsizetype weight = 0;
    bool offThread = true;
    // Copies share the points (copied on write), so edits meanwhile leave the worker's alone.
    QList<Stroke> copies;
    copies.reserve(toDraw.size());
    for (const StrokePtr& stroke : toDraw) {
        weight += stroke->points.size();
        offThread = offThread && drawableOffThread(*stroke);
        copies << *stroke;
    }
    // 600 points are painted here and 601 go to a worker, unless an image mark is among the
    // strokes: then the amount does not matter.
    if (weight <= kInlinePoints || !offThread) {
        _image = paintStrokes(std::move(base), _pageSize, geometry.viewSize, geometry.area,
                              geometry.dpr, dirty, clear, copies, nullptr);
        _shown = geometry;
        _shownMoved = _moved;
        _drawn = std::move(entries);
        return;
    }
    // Kept apart from _drawn, which must go on describing the image still shown until the worker's
    // arrives.
    _jobEntries = std::move(entries);
    _jobMoved = _moved;
    _job = std::make_unique<QFutureWatcher<QImage>>();
    QFutureWatcher<QImage>* job = _job.get();
    // Connected before the future is set, so a quick finish is not missed. The watcher is the
    // context object, so this runs in its thread, not in the worker.
    QObject::connect(job, &QFutureWatcherBase::finished, job, [this, job] {
        _image = job->result();
        _job.release()->deleteLater(); // it is emitting
        // The target is still the geometry this job began with: a different one would have gone
        // through _rebuild and dropped the job.
        _shown = _target;
        _shownMoved = _jobMoved;
        _drawn = std::move(_jobEntries);
        // Points may have changed in place while it was drawn.
        _verify = true;
        if (_arrived)
            _arrived();
    });
    // Each job gets its own flag, so one that was cancelled stays cancelled when the next begins.
    _cancel = std::make_shared<std::atomic_bool>(false);
    // Everything is captured by value and `this` is not, so the worker touches no member.
    job->setFuture(QtConcurrent::run(workPool(), [base = std::move(base), pageSize = _pageSize,
                                                  geometry, dirty, clear,
                                                  copies = std::move(copies), cancelled = _cancel] {
        return paintStrokes(base, pageSize, geometry.viewSize, geometry.area, geometry.dpr, dirty,
                            clear, copies, cancelled.get());
    }));
}

void StrokeImage::draw(QPainter& canvas, const QRect& region, QSizeF viewSize,
                       QPointF moved) const {
    // Page units become pixels: an image made at offset 10 and now held at 25 moves by 15 units,
    // which is 30 pixels at a scale of 2.
    const QPointF shift = pageToView(_pageSize, viewSize).map(moved - _shownMoved);
    if (shift.isNull()) {
        _drawUnmoved(canvas, region, viewSize);
        return;
    }
    canvas.save();
    canvas.translate(shift);
    // The canvas is shifted, so the region is shifted back to name the same pixels; the extra
    // pixel on each side covers the rounding of a fractional shift.
    _drawUnmoved(canvas, region.translated(-shift.toPoint()).adjusted(-1, -1, 1, 1), viewSize);
    canvas.restore();
}

void StrokeImage::_drawUnmoved(QPainter& canvas, const QRect& region, QSizeF viewSize) const {
    if (_image.isNull() || _shown.viewSize.isEmpty())
        return;
    if (_shown.viewSize == viewSize) {
        const QRect shown = region.intersected(_shown.area);
        if (shown.isEmpty())
            return;
        const qreal dpr = _image.devicePixelRatio();
        // The source rectangle is in the image's own pixels: a region starting 40 pixels right of
        // the area is read from column 80 at a ratio of 2.
        canvas.drawImage(shown, _image,
                         QRectF(QPointF(shown.topLeft() - _shown.area.topLeft()) * dpr,
                                QSizeF(shown.size()) * dpr));
        return;
    }
    // The image of the former zoom, scaled, until the one of this zoom is there.
    canvas.save();
    canvas.setClipRect(region);
    // An image made for a view 800 wide and shown in one 1200 wide is enlarged 1.5 times; its area
    // stays in the old pixels, which this scale converts.
    canvas.scale(viewSize.width() / _shown.viewSize.width(),
                 viewSize.height() / _shown.viewSize.height());
    canvas.drawImage(QRectF(_shown.area), _image);
    canvas.restore();
}
