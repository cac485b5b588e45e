// What text markers cost a page paint.
//
//   lekto-marker-bench [FILE] [--page N] [--markers N] [--zoom Z]
//
// Makes N markers (default 200) on one page of the file (default pgfmanual.pdf, page 12)
// through MarkerViewModel::applyMark, over the page's lines in turn, each pass a character
// shorter: highlights, underlines in the four styles and strikethroughs. Then paints the page as
// the reader does, into an image of the page at the zoom (default 1.5): the page bitmap alone, and
// the bitmap with the markers over it through the reader's MarkerPainter. Prints the median and
// mean UI time per paint of each and the difference, the markers' cost, and the time to draw the
// markers afresh (what the first paint after a change or a zoom costs).
#include "pdf/pdf_document.h"
#include "ui/overlay_marker/marker_painter.h"
#include "ui/overlay_marker/marker_view_model.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

struct Figures {
    double median = 0;
    double mean = 0;
};

Figures time(int runs, const std::function<void()>& paint) {
    QList<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        paint();
        ms << clock.nsecsElapsed() / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double m : ms)
        sum += m;
    return {ms[ms.size() / 2], sum / ms.size()};
}

int option(const QStringList& args, const QString& name, int fallback) {
    const qsizetype at = args.indexOf(name);
    return at > 0 ? args.value(at + 1).toInt() : fallback;
}

} // namespace

int main(int argc, char** argv) {
    // The markers are saved like any others: into a home of the bench's own.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString file = QStringLiteral(LEKTO_CORPUS_DIR "/real/pgfmanual.pdf");
    for (int i = 1; i < args.size(); ++i)
        if (args[i].endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
            file = args[i];
    const int pageNumber = option(args, QStringLiteral("--page"), 12);
    const int count = option(args, QStringLiteral("--markers"), 200);
    const qsizetype zoomAt = args.indexOf(QStringLiteral("--zoom"));
    const double zoom = zoomAt > 0 ? args.value(zoomAt + 1).toDouble() : 1.5;
    QTextStream out(stdout);

    const auto doc = PdfDocument::open(file);
    const auto text = doc->pageText(pageNumber);
    QList<PdfPageText::Line> lines;
    for (const PdfPageText::Line& line : text->lines())
        if (line.end > line.start)
            lines << line;
    if (lines.isEmpty()) {
        out << "page " << pageNumber << " has no text\n";
        return 1;
    }

    auto book = std::make_shared<Book>();
    book->md5 = QStringLiteral("0000000000000000000000000000bec4");
    MarkerViewModel model;
    QSignalSpy loaded(&model, &MarkerViewModel::changed);
    model.loadArchive(book);
    if (!loaded.wait(10000))
        return 1;
    const MarkerType kinds[] = {MarkerType::highlight, MarkerType::underline,
                                MarkerType::strikethrough};
    const UnderlineStyle styles[] = {UnderlineStyle::solid, UnderlineStyle::dashed,
                                     UnderlineStyle::dotted, UnderlineStyle::wavy};
    for (int i = 0; i < count; ++i) {
        const PdfPageText::Line& line = lines[i % lines.size()];
        // Each pass over the lines starts a character later: the same kind of mark over the same
        // characters is stored only once.
        const int start = line.start + int(i / lines.size()) % (line.end - line.start);
        model.setUnderlineStyle(styles[(i / 3) % 4]);
        model.setSelectedRanges(
            {PageTextRanges{pageNumber, text->text(), {{start, line.end}}, text}});
        model.applyMark(kinds[i % 3]);
    }
    model.flush();

    const PdfPageGeometry& page = doc->page(pageNumber);
    const QImage bitmap = doc->renderPage(pageNumber, zoom);
    const QRectF pageRect(QPointF(20, 20), page.size * zoom);
    QImage canvas((pageRect.size() + QSizeF(40, 40)).toSize(), QImage::Format_RGB32);
    const int runs = 300;
    auto paintBitmap = [&](QPainter& p) {
        p.fillRect(canvas.rect(), QColor(0xF8F8F8));
        p.drawImage(pageRect, bitmap);
    };
    const Figures bare = time(runs, [&] {
        QPainter p(&canvas);
        paintBitmap(p);
    });
    // The reader's painter: the markers drawn once into an image, then that image.
    MarkerPainter painter(&model);
    const Figures marked = time(runs, [&] {
        QPainter p(&canvas);
        paintBitmap(p);
        painter.paint(p, pageRect, page);
    });
    const Figures uncached = time(runs / 10, [&] {
        QPainter p(&canvas);
        paintMarkers(model, p, pageRect, page);
    });
    out << file.section('/', -1) << " page " << pageNumber << ", "
        << model.markers(pageNumber)->size() << " markers over " << lines.size() << " lines, zoom "
        << zoom << ", " << runs << " paints of " << canvas.width() << "x" << canvas.height()
        << "\n";
    auto row = [&](const char* name, const Figures& f) {
        out << QStringLiteral("  %1 median %2 ms, mean %3 ms\n")
                   .arg(QString::fromUtf8(name), -26)
                   .arg(f.median, 0, 'f', 3)
                   .arg(f.mean, 0, 'f', 3);
    };
    row("page bitmap", bare);
    row("page bitmap + markers", marked);
    row("markers drawn afresh", uncached);
    out << QStringLiteral("  markers beyond the bitmap: median %1 ms\n")
               .arg(marked.median - bare.median, 0, 'f', 3);
    return 0;
}
