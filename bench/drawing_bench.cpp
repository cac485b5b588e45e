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
#include "ui/overlay_canvas/drawing_overlay.h"
#include "ui/overlay_marker/marker_view_model.h"
#include "ui/viewer/vm/drawing_view_model.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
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

struct Bench {
    explicit Bench(const QString& md5)
        : view(new QWidget) {
        QSignalSpy loaded(&marker, &MarkerViewModel::changed);
        auto book = std::make_shared<Book>();
        book->md5 = md5;
        marker.loadArchive(book);
        loaded.wait(10000);
        drawing.initToolManager(ToolContext{&marker, &drawing});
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

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool json = app.arguments().contains(QStringLiteral("--json"));

    Bench bench(QStringLiteral("0000000000000000000000000000beef"));
    // 1 000 finished strokes of 50 points on the page.
    const Paint ink = DrawingViewModel::freehandPaint(0xFF2196F3, 2, 1.0);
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

    QTextStream out(stdout);
    if (json) {
        out << QStringLiteral(
                   "{\"fullRedraw1000StrokesMs\": %1, \"moveOn1000StrokesMs\": {\"median\": %2, "
                   "\"p95\": %3, \"max\": %4}, \"moveOn10000PointStrokeMs\": {\"median\": %5, "
                   "\"p95\": %6, \"max\": %7}}")
                   .arg(fullRedrawMs)
                   .arg(busy.medianMs)
                   .arg(busy.p95Ms)
                   .arg(busy.maxMs)
                   .arg(longStroke.medianMs)
                   .arg(longStroke.p95Ms)
                   .arg(longStroke.maxMs)
            << Qt::endl;
        return 0;
    }
    out << "drawing 1 000 strokes / 50 000 points once from their points: " << fullRedrawMs
        << " ms\n";
    out << "pointer move on that page: median " << busy.medianMs << " ms, p95 " << busy.p95Ms
        << " ms, max " << busy.maxMs << " ms (goal <= 4 ms)\n";
    out << "pointer move, one stroke of 10 000 points (last 1 000 moves): median "
        << longStroke.medianMs << " ms, p95 " << longStroke.p95Ms << " ms, max " << longStroke.maxMs
        << " ms (goal <= 4 ms)" << Qt::endl;
    return 0;
}
