// How drawing feels on a heavily annotated page.
//
//   lekto-drawing-bench [--json]
//
// A page overlay of a US-letter page at 150 % (918 x 1188 pixels, offscreen) in a view of
// 1000 x 800, with the document's real view models, measures the UI time per pointer move
// (the event, the tool, and the repaint it asks for):
//   - a pen stroke of 200 moves on a page that already holds 1 000 strokes of 50 points;
//   - the last 1 000 moves of one pen stroke of 10 000 points on an empty page.
// For scale, it also times drawing the 1 000 strokes once from their points, which is what a
// move would cost without the page's cached image.
//   - the eraser dragged across a page of 1 000 strokes / 100 000 points: UI time per drag step,
//     apart for the steps that removed a stroke (the page's image is then drawn again), and the
//     hit test alone;
//   - on that page, adding pen strokes (the release of each) and a lasso move of a few strokes
//     (selecting, each move, the release), each step with its repaint; the page's image drawn off
//     the UI thread is let finish between steps, and only the UI thread's time counts;
//   - the lasso: an outline around 1 000 strokes, then a move of the selection: time per step;
//   - a heavy selection: 20 strokes of 190 points (3 800 points) selected, scaled by a corner and
//     rotated by the handle: UI time of each release and of each drag step, with its repaint;
//   - the lasso's hit test on one stroke of a million points lying in the notch of a concave
//     outline of 1 600 points (inside its bounds, outside it): UI time of the release that
//     selects, and of the selection alone.
#include "ui/overlay_canvas/drawing_overlay.h"
#include "ui/overlay_canvas/vm/eraser_handler.h"
#include "ui/overlay_canvas/vm/lasso_handler.h"
#include "ui/overlay_canvas/vm/lasso_selection.h"
#include "ui/overlay_marker/marker_view_model.h"
#include "ui/viewer/vm/drawing_view_model.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace {

constexpr QSizeF kPage(612, 792);
constexpr double kScale = 1.5;

struct Figures {
    double medianMs;
    double p95Ms;
    double maxMs;
};

Figures figures(QList<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[qsizetype(ms.size() * 0.95)], ms.last()};
}

void send(QWidget* w, QEvent::Type type, QPointF pos) {
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// A pen-like wiggle of `count` points across the page, in page units.
QList<QPointF> wiggle(int count, int seed) {
    QList<QPointF> points;
    for (int i = 0; i < count; ++i) {
        const double t = (i + seed * 7) * 0.37;
        points << QPointF(40 + std::fmod(seed * 53.0 + i * 3.1, 530) + 8 * std::sin(t),
                          40 + std::fmod(seed * 29.0, 700) + 10 * std::cos(t * 1.3));
    }
    return points;
}

struct Bench;
void settle(Bench& b);

struct Bench {
    explicit Bench(const QString& md5)
        : view(new QWidget) {
        QEventLoop loaded;
        QObject::connect(&marker, &MarkerViewModel::changed, &loaded, &QEventLoop::quit);
        auto book = std::make_shared<Book>();
        book->md5 = md5;
        marker.loadArchive(book);
        if (!marker.archive())
            loaded.exec();
        drawing.initToolManager(&marker);
        drawing.setArchiveState(DrawingViewModel::ArchiveState::ready);
        drawing.switchTool(ToolType::pen);
        view->resize(1000, 800);
        overlay = new DrawingOverlay(1, kPage, &drawing, &marker, view.get());
        overlay->setGeometry(40, 0, int(kPage.width() * kScale), int(kPage.height() * kScale));
        view->show();
        QApplication::processEvents();
    }

    // The UI time of each move of one drag through `points` (overlay pixels).
    QList<double> drag(const QList<QPointF>& points) {
        QList<double> ms;
        QElapsedTimer clock;
        send(overlay, QEvent::MouseButtonPress, points.first());
        QApplication::processEvents();
        for (const QPointF& p : points.mid(1)) {
            clock.start();
            send(overlay, QEvent::MouseMove, p);
            QApplication::processEvents();
            ms << clock.nsecsElapsed() / 1e6;
        }
        send(overlay, QEvent::MouseButtonRelease, points.last());
        QApplication::processEvents();
        return ms;
    }

    MarkerViewModel marker;
    DrawingViewModel drawing;
    std::unique_ptr<QWidget> view;
    DrawingOverlay* overlay;
};

// Lets the page's image drawn off the UI thread arrive.
void settle(Bench& b) {
    QElapsedTimer clock;
    clock.start();
    while (b.overlay->strokesPending() && clock.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    b.overlay->repaint();
}

// One step as the screen shows it: the event, what it posts and the repaint, on the UI thread;
// then the page's image is let finish off the UI thread before the next step.
double shownStep(Bench& b, QEvent::Type type, QPointF at) {
    QElapsedTimer clock;
    clock.start();
    send(b.overlay, type, at);
    QApplication::processEvents();
    b.overlay->repaint();
    const double ms = clock.nsecsElapsed() / 1e6;
    settle(b);
    return ms;
}

struct HeavySelection {
    double selectMs;
    Figures scaleStep;
    double scaleEndMs;
    Figures rotateStep;
    double rotateEndMs;
    qsizetype points;
};

// 20 strokes of 190 points selected, scaled by the bottom right corner, rotated by the handle.
HeavySelection heavySelection(const Paint& ink) {
    Bench b(QStringLiteral("0000000000000000000000000000a3c8"));
    for (int i = 0; i < 20; ++i) {
        QList<QPointF> points;
        for (int k = 0; k < 190; ++k)
            points << QPointF(150 + k + 5 * std::sin(k * 0.4 + i),
                              150 + i * 9 + 6 * std::cos(k * 0.3));
        b.marker.archive()->strokes.append(
            1, std::make_shared<Stroke>(points, 1, ink, std::make_shared<Pen>()));
    }
    b.marker.undo();
    b.drawing.switchTool(ToolType::lasso);
    b.drawing.setDrawingMode(true);
    b.overlay->repaint();
    settle(b);
    HeavySelection out{};
    const QList<QPointF> around = {{120, 120}, {380, 120}, {380, 360}, {120, 360}, {120, 121}};
    send(b.overlay, QEvent::MouseButtonPress, around.first() * kScale);
    for (const QPointF& p : around.mid(1))
        send(b.overlay, QEvent::MouseMove, p * kScale);
    out.selectMs = shownStep(b, QEvent::MouseButtonRelease, around.last() * kScale);
    auto* handler = static_cast<LassoHandler*>(b.drawing.toolManager()->currentHandler());
    for (const StrokePtr& s : *handler->heldStrokes())
        out.points += s->points.size();
    // Drags a handle by 30 steps of (dx, dy) page units; the steps and the release.
    const auto dragHandle = [&](ControlPoint handle, QPointF step, double* endMs) {
        const QPointF from =
            LassoSelection::handlePosition(*handler->selection().selectionRect, handle) * kScale;
        send(b.overlay, QEvent::MouseButtonPress, from);
        QList<double> steps;
        for (int i = 1; i <= 30; ++i)
            steps << shownStep(b, QEvent::MouseMove, from + step * i * kScale);
        *endMs = shownStep(b, QEvent::MouseButtonRelease, from + step * 30 * kScale);
        return figures(steps);
    };
    out.scaleStep = dragHandle(ControlPoint::bottomRight, {2, 1.5}, &out.scaleEndMs);
    out.rotateStep = dragHandle(ControlPoint::rotate, {3, 1}, &out.rotateEndMs);
    return out;
}

struct MillionPointLasso {
    double releaseMs;
    double selectionMs;
    bool selected;
};

// One stroke of a million points in the notch of a "C" outline: inside its bounds, outside it.
// The outline is traced as a hand does, a point every page unit (1 600 points).
MillionPointLasso millionPointLasso(const Paint& ink) {
    const QList<QPointF> corners = {{100, 100}, {400, 100}, {400, 200}, {200, 200}, {200, 300},
                                    {400, 300}, {400, 400}, {100, 400}, {100, 101}};
    QList<QPointF> letterC;
    for (qsizetype i = 0; i + 1 < corners.size(); ++i) {
        const QPointF d = corners[i + 1] - corners[i];
        const int steps = int(std::max(std::abs(d.x()), std::abs(d.y())));
        for (int k = 0; k < steps; ++k)
            letterC << corners[i] + d * (double(k) / steps);
    }
    letterC << corners.last();
    QList<QPointF> points;
    points.reserve(1'000'000);
    for (int i = 0; i < 1'000'000; ++i) {
        const double t = i / 1e6;
        points << QPointF(210 + 180 * t, 250 + 40 * std::sin(t * 300));
    }
    const auto stroke = std::make_shared<Stroke>(points, 1, ink, std::make_shared<Pen>());
    MillionPointLasso out{};
    {
        LassoSelection selection;
        selection.startLassoPath(letterC.first());
        for (const QPointF& p : letterC.mid(1))
            selection.updateLassoPath(p);
        QElapsedTimer clock;
        clock.start();
        selection.handleLassoEnd({stroke});
        out.selectionMs = clock.nsecsElapsed() / 1e6;
        out.selected = !selection.selectedStrokes.isEmpty();
    }
    Bench b(QStringLiteral("0000000000000000000000000000c1c1"));
    b.marker.archive()->strokes.append(1, stroke);
    b.marker.undo();
    b.drawing.switchTool(ToolType::lasso);
    b.drawing.setDrawingMode(true);
    b.overlay->repaint();
    settle(b);
    send(b.overlay, QEvent::MouseButtonPress, letterC.first() * kScale);
    for (const QPointF& p : letterC.mid(1))
        send(b.overlay, QEvent::MouseMove, p * kScale);
    out.releaseMs = shownStep(b, QEvent::MouseButtonRelease, letterC.last() * kScale);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool json = app.arguments().contains(QStringLiteral("--json"));

    Bench bench(QStringLiteral("0000000000000000000000000000beef"));
    // 1 000 finished strokes of 50 points on the page.
    const Paint ink = DrawingSettings::freehandPaint(0xFF2196F3, 2, 1.0);
    for (int i = 0; i < 1000; ++i)
        bench.marker.archive()->strokes.append(
            1, std::make_shared<Stroke>(wiggle(50, i), 1, ink, std::make_shared<Pen>()));
    // An undo with nothing to undo only notifies: the overlay picks the strokes up.
    bench.marker.undo();
    bench.overlay->repaint();

    QImage scratch(bench.overlay->size(), QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer clock;
    clock.start();
    {
        QPainter p(&scratch);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(kScale, kScale);
        for (const StrokePtr& s : *bench.marker.archive()->strokes.list(1))
            s->draw(p);
    }
    const double fullRedrawMs = clock.nsecsElapsed() / 1e6;

    QList<QPointF> path;
    for (int i = 0; i <= 200; ++i)
        path << QPointF(100 + i * 3, 300 + 40 * std::sin(i / 8.0));
    const Figures busy = figures(bench.drag(path));

    Bench empty(QStringLiteral("0000000000000000000000000000cafe"));
    QList<QPointF> long10k;
    for (int i = 0; i < 10000; ++i)
        long10k << QPointF(60 + std::fmod(i * 0.9, 800),
                           60 + (i / 900) * 90 + 30 * std::sin(i / 9.0));
    const QList<double> all = empty.drag(long10k);
    const Figures longStroke = figures(all.mid(all.size() - 1000));

    // The eraser on 1 000 strokes of 100 points.
    Bench erasing(QStringLiteral("0000000000000000000000000000e4a5"));
    for (int i = 0; i < 1000; ++i)
        erasing.marker.archive()->strokes.append(
            1, std::make_shared<Stroke>(wiggle(100, i), 1, ink, std::make_shared<Pen>()));
    erasing.marker.undo();
    erasing.overlay->repaint();
    settle(erasing);
    // Adding: 20 pen strokes on that page, the release of each (the stroke joins the image).
    QList<double> adding;
    for (int k = 0; k < 20; ++k) {
        send(erasing.overlay, QEvent::MouseButtonPress, QPointF(80 + k * 35, 100));
        for (int i = 1; i <= 20; ++i)
            send(erasing.overlay, QEvent::MouseMove, QPointF(80 + k * 35 + i, 100 + i * 30));
        adding << shownStep(erasing, QEvent::MouseButtonRelease, QPointF(100 + k * 35, 700));
    }
    // Moving: the lasso round a small patch of the page, then a move of what it caught, each
    // step and the release (the strokes go back into the image at their new place).
    erasing.drawing.switchTool(ToolType::lasso);
    erasing.drawing.setDrawingMode(true);
    QList<double> moving;
    {
        const QList<QPointF> patch = {{300, 300}, {360, 300}, {360, 340}, {300, 340}, {300, 301}};
        send(erasing.overlay, QEvent::MouseButtonPress, patch.first());
        for (const QPointF& p : patch.mid(1))
            send(erasing.overlay, QEvent::MouseMove, p);
        moving << shownStep(erasing, QEvent::MouseButtonRelease, patch.last());
        send(erasing.overlay, QEvent::MouseButtonPress, QPointF(330, 320));
        for (int i = 1; i <= 30; ++i)
            moving << shownStep(erasing, QEvent::MouseMove, QPointF(330 + i * 4, 320 + i * 3));
        moving << shownStep(erasing, QEvent::MouseButtonRelease, QPointF(450, 410));
    }
    const auto* mover = static_cast<LassoHandler*>(erasing.drawing.toolManager()->currentHandler());
    const qsizetype moved = mover->heldStrokes() ? mover->heldStrokes()->size() : 0;
    erasing.drawing.switchTool(ToolType::pen);
    erasing.overlay->repaint();
    settle(erasing);
    const Figures addStep = figures(adding);
    const Figures moveStep = figures(moving);
    erasing.drawing.setEraserSize(4);
    erasing.drawing.switchTool(ToolType::eraser);
    erasing.overlay->repaint();
    QList<QPointF> sweep;
    for (int i = 0; i <= 300; ++i)
        sweep << QPointF(60 + i * 2.5, 200 + 300 * std::sin(i / 40.0));
    QList<double> quiet, removing;
    {
        send(erasing.overlay, QEvent::MouseButtonPress, sweep.first());
        QApplication::processEvents();
        for (const QPointF& p : sweep.mid(1)) {
            const qsizetype before = erasing.marker.history().undoStack.size();
            const double ms = shownStep(erasing, QEvent::MouseMove, p);
            (erasing.marker.history().undoStack.size() == before ? quiet : removing) << ms;
        }
        send(erasing.overlay, QEvent::MouseButtonRelease, sweep.last());
    }
    const Figures eraserQuiet = figures(quiet);
    const Figures eraserRemoving = removing.isEmpty() ? Figures{0, 0, 0} : figures(removing);
    // The hit test alone, on the page as it is now, at 300 points.
    const QList<StrokePtr> left = *erasing.marker.archive()->strokes.list(1);
    clock.start();
    int hit = 0;
    for (const QPointF& p : sweep)
        for (const StrokePtr& s : left)
            hit += EraserHandler::hits(*s, p / kScale, 4) ? 1 : 0;
    const double hitTestMs = clock.nsecsElapsed() / 1e6 / sweep.size();

    // The lasso round 1 000 strokes, then a move.
    Bench lasso(QStringLiteral("00000000000000000000000000001a55"));
    for (int i = 0; i < 1000; ++i)
        lasso.marker.archive()->strokes.append(
            1, std::make_shared<Stroke>(wiggle(50, i), 1, ink, std::make_shared<Pen>()));
    lasso.marker.undo();
    lasso.drawing.switchTool(ToolType::lasso);
    lasso.drawing.setDrawingMode(true);
    const QSizeF full = kPage * kScale;
    lasso.drag({{2, 2},
                {full.width() - 2, 2},
                {full.width() - 2, full.height() - 2},
                {2, full.height() - 2},
                {2, 3}});
    const auto* handler = static_cast<LassoHandler*>(lasso.drawing.toolManager()->currentHandler());
    const qsizetype selected = handler->heldStrokes() ? handler->heldStrokes()->size() : 0;
    QList<QPointF> move;
    const QPointF grab = handler->heldStrokes() ? QPointF(300, 400) : QPointF();
    for (int i = 0; i <= 100; ++i)
        move << grab + QPointF(i ? 12 + i * 1.5 : 0, i);
    const Figures lassoMove = figures(lasso.drag(move));
    const HeavySelection heavy = heavySelection(ink);
    const MillionPointLasso million = millionPointLasso(ink);

    QTextStream out(stdout);
    if (json) {
        out << QStringLiteral(
                   "{\"fullRedraw1000StrokesMs\": %1, \"moveOn1000StrokesMs\": {\"median\": %2, "
                   "\"p95\": %3, \"max\": %4}, \"moveOn10000PointStrokeMs\": {\"median\": %5, "
                   "\"p95\": %6, \"max\": %7}, \"eraserStepMs\": {\"median\": %8, \"p95\": %9, "
                   "\"max\": %10}, \"eraserStepRemovingMs\": {\"median\": %11, \"count\": %12}, "
                   "\"eraserHitTestMs\": %13, \"lassoMoveStepMs\": {\"median\": %14, \"p95\": %15, "
                   "\"max\": %16, \"selected\": %17}, \"addStepMs\": {\"median\": %18, "
                   "\"max\": %19}, \"moveStepMs\": {\"median\": %20, \"max\": %21, "
                   "\"selected\": %22}, \"heavySelection\": {\"points\": %23, \"selectMs\": %24, "
                   "\"scaleStepMs\": {\"median\": %25, \"max\": %26}, \"scaleEndMs\": %27, "
                   "\"rotateStepMs\": {\"median\": %28, \"max\": %29}, \"rotateEndMs\": %30}, "
                   "\"millionPointLasso\": {\"releaseMs\": %31, \"selectionMs\": %32, "
                   "\"selected\": %33}}")
                   .arg(fullRedrawMs)
                   .arg(busy.medianMs)
                   .arg(busy.p95Ms)
                   .arg(busy.maxMs)
                   .arg(longStroke.medianMs)
                   .arg(longStroke.p95Ms)
                   .arg(longStroke.maxMs)
                   .arg(eraserQuiet.medianMs)
                   .arg(eraserQuiet.p95Ms)
                   .arg(eraserQuiet.maxMs)
                   .arg(eraserRemoving.medianMs)
                   .arg(removing.size())
                   .arg(hitTestMs)
                   .arg(lassoMove.medianMs)
                   .arg(lassoMove.p95Ms)
                   .arg(lassoMove.maxMs)
                   .arg(selected)
                   .arg(addStep.medianMs)
                   .arg(addStep.maxMs)
                   .arg(moveStep.medianMs)
                   .arg(moveStep.maxMs)
                   .arg(moved)
                   .arg(heavy.points)
                   .arg(heavy.selectMs)
                   .arg(heavy.scaleStep.medianMs)
                   .arg(heavy.scaleStep.maxMs)
                   .arg(heavy.scaleEndMs)
                   .arg(heavy.rotateStep.medianMs)
                   .arg(heavy.rotateStep.maxMs)
                   .arg(heavy.rotateEndMs)
                   .arg(million.releaseMs)
                   .arg(million.selectionMs)
                   .arg(million.selected ? QStringLiteral("true") : QStringLiteral("false"))
            << Qt::endl;
        return 0;
    }
    out << "drawing 1 000 strokes / 50 000 points once from their points: " << fullRedrawMs
        << " ms\n";
    out << "pointer move on that page: median " << busy.medianMs << " ms, p95 " << busy.p95Ms
        << " ms, max " << busy.maxMs << " ms (goal <= 4 ms)\n";
    out << "pointer move, one stroke of 10 000 points (last 1 000 moves): median "
        << longStroke.medianMs << " ms, p95 " << longStroke.p95Ms << " ms, max " << longStroke.maxMs
        << " ms (goal <= 4 ms)\n";
    out << "eraser drag step on 1 000 strokes / 100 000 points: median " << eraserQuiet.medianMs
        << " ms, p95 " << eraserQuiet.p95Ms << " ms, max " << eraserQuiet.maxMs
        << " ms (goal <= 2 ms); " << removing.size() << " steps removed strokes, median "
        << eraserRemoving.medianMs << " ms; hit test alone " << hitTestMs << " ms per step (" << hit
        << " hits)\n";
    out << "on that page, UI time per step with its repaint: adding a pen stroke: median "
        << addStep.medianMs << " ms, max " << addStep.maxMs << " ms; a lasso move of " << moved
        << " strokes (selecting, 30 moves, the release): median " << moveStep.medianMs
        << " ms, max " << moveStep.maxMs << " ms (goal <= 16 ms)\n";
    out << "lasso move step, " << selected << " strokes selected: median " << lassoMove.medianMs
        << " ms, p95 " << lassoMove.p95Ms << " ms, max " << lassoMove.maxMs
        << " ms (goal <= 8 ms)\n";
    out << "heavy selection of " << heavy.points << " points, UI time with its repaint: select "
        << heavy.selectMs << " ms; scale step median " << heavy.scaleStep.medianMs << " ms, max "
        << heavy.scaleStep.maxMs << " ms, its release " << heavy.scaleEndMs
        << " ms; rotation step median " << heavy.rotateStep.medianMs << " ms, max "
        << heavy.rotateStep.maxMs << " ms, its release " << heavy.rotateEndMs
        << " ms (goal <= 16 ms)\n";
    out << "lasso round a stroke of 1 000 000 points in its notch: the release "
        << million.releaseMs << " ms, the selection alone " << million.selectionMs << " ms ("
        << (million.selected ? "selected" : "not selected") << "; goal <= 16 ms)" << Qt::endl;
    return 0;
}
