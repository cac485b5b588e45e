// Opening a PDF that other readers annotated heavily.
//
//   lekto-annotated-pdf-bench [FILE] [--json]
//
// FILE (default pgfmanual.pdf) is written twice by Lekto's annotation writer: once with 5 000
// annotations (100 on each of pages 1-50: highlights, inks, squares and free texts, each with
// its appearance) and once with none, so that the two files differ in their annotations alone.
// Each is opened in a reader tab (1100 x 700, offscreen) without an archive, until its first page
// is sharp; the rounds alternate between the two, and the medians are reported.
#include "app/my_app.h"
#include "pdf/annotations/annotation_export.h"
#include "reader_bench_support.h"
#include "ui/viewer/widgets/custom_pdf_viewer.h"
#include "ui/viewer/widgets/reader_screen.h"

#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr int kPages = 50;
constexpr int kPerPage = 100;
constexpr int kRounds = 7;

QList<PdfAnnotation> manyAnnotations() {
    QList<PdfAnnotation> out;
    for (int page = 1; page <= kPages; ++page)
        for (int i = 0; i < kPerPage; ++i) {
            PdfAnnotation a;
            a.pageNumber = page;
            a.kind = std::array{PdfAnnotationKind::highlight, PdfAnnotationKind::ink,
                                PdfAnnotationKind::square, PdfAnnotationKind::freeText}[i % 4];
            const double x = 40 + (i % 10) * 50, y = 80 + (i / 10) * 65;
            a.color = QColor::fromHsv((i * 37) % 360, 200, 220);
            a.opacity = a.kind == PdfAnnotationKind::highlight ? 0.5 : 1.0;
            switch (a.kind) {
            case PdfAnnotationKind::highlight:
                a.quads = {{{x, y + 12}, {x + 45, y + 12}, {x, y}, {x + 45, y}}};
                a.text = QStringLiteral("marked");
                break;
            case PdfAnnotationKind::ink:
                a.inkList = {{{x, y}, {x + 15, y + 20}, {x + 30, y + 5}, {x + 45, y + 25}}};
                break;
            case PdfAnnotationKind::freeText:
                a.vertices = {{x, y}, {x + 45, y + 14}};
                a.text = QStringLiteral("note %1").arg(i);
                a.fontSize = 9;
                break;
            default:
                a.vertices = {{x, y}, {x + 40, y + 30}};
                break;
            }
            out << a;
        }
    return out;
}

// Milliseconds from making the tab to its first page sharp.
double openUntilSharp(const QString& path, int round) {
    auto book = std::make_shared<Book>();
    book->path = path;
    book->name = path.section('/', -1);
    book->lastReadPage = 1;
    // A digest of its own each time: no archive, and no tab shares an earlier one's state.
    book->md5 = QStringLiteral("%1").arg(round, 32, 16, QLatin1Char('a'));
    QElapsedTimer clock;
    clock.start();
    ReaderScreen screen(book);
    screen.resize(1100, 700);
    screen.show();
    runUntil([&] { return screen.pdfViewer()->document() && pageSharp(screen.pdfViewer(), 1); });
    return clock.nsecsElapsed() / 1e6;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    MyApp::configureApplication();
    const QStringList args = app.arguments();
    const bool json = args.contains(QStringLiteral("--json"));
    const QString source = benchBook(args)->path;
    QTemporaryDir dir;
    const QString annotated = dir.filePath(QStringLiteral("annotated.pdf"));
    const QString plain = dir.filePath(QStringLiteral("plain.pdf"));
    try {
        pdfannotations::exportAnnotations(source, manyAnnotations(), {annotated});
        pdfannotations::exportAnnotations(source, {}, {plain});
    } catch (const PdfError& e) {
        QTextStream(stderr) << "could not write the fixtures: " << e.message() << "\n";
        return 1;
    }

    QList<double> withMs, withoutMs;
    openUntilSharp(plain, 0); // fonts and caches of the process warmed once
    for (int round = 1; round <= kRounds; ++round) {
        withoutMs << openUntilSharp(plain, 2 * round);
        withMs << openUntilSharp(annotated, 2 * round + 1);
    }
    const double with = median(withMs), without = median(withoutMs);
    QTextStream out(stdout);
    if (json) {
        out << "{\"firstPageSharpMs\":" << with << ",\"withoutAnnotationsMs\":" << without
            << ",\"ratio\":" << with / without << "}\n";
        return 0;
    }
    out << "first page sharp, " << kPages * kPerPage << " annotations   ms  " << with << "\n"
        << "the same file without them            ms  " << without << "\n"
        << "ratio                                      " << with / without << Qt::endl;
    return 0;
}
