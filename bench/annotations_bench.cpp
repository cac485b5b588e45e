// How a reader tab feels on a heavily annotated book.
//
//   lekto-annotations-bench [FILE] [--json]
//
// FILE (default pgfmanual.pdf) gets an archive, in a private home, holding one pen stroke of
// 1 000 000 points on page 1 (a scribble across the page, 0.05 pt between points) and, on each of
// pages 2-201, 20 pen strokes of 50 points and three highlights. In a reader tab (1100 x 700,
// offscreen) it measures:
//   opening: from making the tab to page 1 showing the stroke, and the longest UI-thread stall
//     (gap between ticks of a 1 ms timer) meanwhile; for scale, the longest stall of opening the
//     same file without annotations until its first page is sharp;
//   thumbnails: the panel opened at page 1 and flung to page 201 in two seconds, the longest
//     stall.
#include "app/my_app.h"
#include "data/repositories/archive_repository.h"
#include "reader_bench_support.h"
#include "ui/overlay_canvas/drawing_overlay.h"
#include "ui/viewer/vm/side_view_model.h"
#include "ui/viewer/vm/thumbnail_list_model.h"
#include "ui/viewer/widgets/custom_pdf_viewer.h"
#include "ui/viewer/widgets/lsb/thumbnail_tile.h"
#include "ui/viewer/widgets/lsb/thumbnail_view.h"
#include "ui/viewer/widgets/reader_screen.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cmath>

namespace {

constexpr QRgb kRed = 0xFFFF0000;

// A scribble across the page: rows of a wave, a hand's pace apart.
QList<QPointF> scribble(int count) {
    QList<QPointF> points;
    points.reserve(count);
    for (int i = 0; i < count; ++i) {
        const double s = i * 0.05; // page units along the stroke
        const double row = std::floor(s / 500);
        const double x = std::fmod(s, 500);
        points << QPointF(50 + (int(row) % 2 ? 500 - x : x),
                          60 + std::fmod(row * 7, 650) + 6 * std::sin(s / 3));
    }
    return points;
}

// A small loop of handwriting, placed on the page by `seed`.
QList<QPointF> loop(int count, int seed) {
    const QPointF at(60 + (seed * 97) % 480, 60 + (seed * 61) % 640);
    QList<QPointF> points;
    for (int i = 0; i < count; ++i) {
        const double a = i * 0.3;
        points << at + QPointF(i * 1.2 + 12 * std::cos(a), 14 * std::sin(a));
    }
    return points;
}

bool writeArchive(const QString& md5, const QList<QPointF>& big) {
    Archive archive = Archive::create();
    const Paint ink{kRed, PaintingStyle::stroke, 2};
    archive.strokes.append(1, std::make_shared<Stroke>(big, 1, ink, std::make_shared<Pen>()));
    for (int page = 2; page <= 201; ++page) {
        for (int i = 0; i < 20; ++i)
            archive.strokes.append(page, std::make_shared<Stroke>(loop(50, page * 20 + i), page,
                                                                  ink, std::make_shared<Pen>()));
        for (int i = 0; i < 3; ++i) {
            auto marker = std::make_shared<Marker>();
            marker->timestamp = DateTime::now();
            marker->pageNumber = page;
            marker->points = {QPointF(80, 600 - i * 40), QPointF(400, 588 - i * 40)};
            marker->tool = std::make_shared<HighlightMarkerTool>();
            marker->paint = {0xFFFFEB3B, PaintingStyle::fill, 1.0f};
            archive.markers.append(page, marker);
        }
    }
    const QString path = ArchiveRepository::archivePath(md5);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    const QByteArray text = archive.toText();
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

DrawingOverlay* overlayOf(ReaderScreen& screen, int page) {
    for (DrawingOverlay* o : screen.pdfViewer()->viewport()->findChildren<DrawingOverlay*>())
        if (o->pageNumber() == page)
            return o;
    return nullptr;
}

bool reddish(QColor c) {
    return c.alpha() > 100 && c.red() > 150 && c.green() < 110 && c.blue() < 110;
}

// Page 1 shows the big stroke at a few of its points.
bool strokeShown(ReaderScreen& screen, const QList<QPointF>& points) {
    DrawingOverlay* o = overlayOf(screen, 1);
    if (!o)
        return false;
    const QImage shown = o->grab().toImage();
    // A thin line: any pixel next to the point will do.
    const auto near = [&](QPoint at) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (reddish(shown.pixelColor(at + QPoint(dx, dy))))
                    return true;
        return false;
    };
    for (qsizetype i = 0; i < points.size(); i += points.size() / 8)
        if (!near((points[i] * o->scale()).toPoint()))
            return false;
    return true;
}

// Opens the thumbnail panel at page 1 and flings it to page 201 in two seconds: the longest stall.
double flingThumbnails(ReaderScreen& screen) {
    StallMeter stalls;
    screen.sideViewModel()->toggleOutline(SideViewModel::kThumbnailPanel);
    ThumbnailView* view = nullptr;
    runUntil([&] {
        view = screen.findChild<ThumbnailView*>();
        return view && view->thumbnails()->rowCount() > 0;
    });
    view->verticalScrollBar()->setValue(0);
    runUntil([&] { return visibleRendered(view); }, 10000);
    stalls.start();
    scrollThrough(view->verticalScrollBar(), 120, {}, 200 * ThumbnailTile::kRowHeight);
    return stalls.stop();
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MyApp::configureApplication();
    const QStringList args = app.arguments();
    const bool json = args.contains(QStringLiteral("--json"));
    const std::shared_ptr<Book> book = benchBook(args);
    const QList<QPointF> big = scribble(1'000'000);
    if (!writeArchive(book->md5, big)) {
        QTextStream(stderr) << "could not write the archive\n";
        return 1;
    }

    StallMeter stalls;
    QElapsedTimer clock;
    // For scale: the same file opened without annotations, until its first page is sharp.
    double plainStallMs = 0;
    {
        auto plain = std::make_shared<Book>(*book);
        plain->md5 = QStringLiteral("0123456789abcdef0123456789abcdef");
        plain->name = QStringLiteral("plain ") + book->name;
        stalls.start();
        ReaderScreen screen(plain);
        screen.resize(1100, 700);
        screen.show();
        runUntil(
            [&] { return screen.pdfViewer()->document() && pageSharp(screen.pdfViewer(), 1); });
        plainStallMs = stalls.stop();
    }
    QApplication::processEvents();

    clock.start();
    stalls.start();
    ReaderScreen screen(book);
    screen.resize(1100, 700);
    screen.show();
    runUntil([&] { return strokeShown(screen, big); });
    const double openMs = clock.nsecsElapsed() / 1e6;
    const double openStallMs = stalls.stop();
    const bool opened = strokeShown(screen, big);

    const double flingStallMs = flingThumbnails(screen);

    QTextStream out(stdout);
    const auto ms = [](double v) { return QString::number(v, 'f', 1); };
    if (json) {
        out << QStringLiteral(
                   "{\"file\": \"%1\", \"opening\": {\"strokeShownMs\": %2, "
                   "\"longestStallMs\": %3, \"shown\": %4, \"withoutAnnotationsStallMs\": "
                   "%5}, \"thumbnails\": {\"flingStallMs\": %6}}")
                   .arg(book->name, ms(openMs), ms(openStallMs),
                        opened ? QStringLiteral("true") : QStringLiteral("false"), ms(plainStallMs),
                        ms(flingStallMs))
            << Qt::endl;
        return 0;
    }
    out << "file                                              " << book->name << "\n"
        << "opening with a 1 000 000-point stroke on page 1\n"
        << "  until page 1 shows the stroke              ms  " << ms(openMs)
        << (opened ? "" : "  (not shown)") << "\n"
        << "  longest UI stall meanwhile                 ms  " << ms(openStallMs)
        << "   (goal <= 16)\n"
        << "  the same without annotations, until sharp  ms  " << ms(plainStallMs) << "\n"
        << "thumbnails, 200 annotated pages\n"
        << "  longest UI stall flinging pages 1-201      ms  " << ms(flingStallMs) << Qt::endl;
    return 0;
}
