// How the reader pages through a heavy manual, against mutool and pdftoppm in the same run.
//
//   lekto-paging-bench [FILE] [--quick]
//
// One reader tab (1100 x 700, offscreen, the program's default page cache and read-ahead) and,
// printed as one JSON object:
//   - openToSharpMs: from making the tab (what a card click does) to the first page painted sharp,
//     the first tab of the process; reopenToSharpMs: the same for the best of three more tabs;
//   - bursts: 20 Page Down presses at 33/s and at 1/s from page 1, the page and scroll position
//     each reaches once the view is still (they must be the same);
//   - endToSharpMs: the End key to the last page sharp;
//   - memory: paging down through 200 pages, each press waiting for its pages to be sharp (as a
//     reader does), then the peak and current resident memory and what holds it;
//   - peers: `mutool draw` and `pdftoppm` rendering the first and the last page at the pixel
//     width the reader shows them at, as whole processes (start included), best of three, and
//     each one's peak memory drawing pages 1-200.
// --quick: the 1/s burst at 4/s instead (5 s instead of 20 s).
#include "app/my_app.h"
#include "pdf/pdf_job_limits.h"
#include "pdf/pdf_render_service.h"
#include "reader_bench_support.h"
#include "ui/viewer/widgets/custom_pdf_viewer.h"
#include "ui/viewer/widgets/reader_screen.h"
#include "utils/process_memory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <malloc.h>

namespace {

// Every page in view is shown sharp.
bool allSharp(PdfView* view) {
    const QRectF area = view->viewport()->rect();
    for (int page = 1; page <= view->document()->pageCount(); ++page)
        if (view->pageRectInView(page).intersects(area) && !pageSharp(view, page))
            return false;
    return true;
}

bool waitFor(const std::function<bool()>& condition, int ms = 60000) {
    return QTest::qWaitFor(condition, ms);
}

double statusMB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpressionMatch m =
        QRegularExpression(QString::fromLatin1(field) + QStringLiteral(":\\s*(\\d+) kB"))
            .match(QString::fromLatin1(status.readAll()));
    return m.hasMatch() ? m.captured(1).toDouble() / 1024 : 0;
}

double mb(qint64 bytes) {
    return std::round(bytes / 1048576.0 * 10) / 10;
}

// Best wall time of three runs of a command, in ms, and its peak memory (GNU time's %M). A run
// that takes longer than `limitMs` is an error.
QJsonObject timeCommand(const QString& program, const QStringList& args, int limitMs = 120000) {
    double best = -1;
    double peakMB = 0;
    for (int run = 0; run < 3; ++run) {
        QProcess p;
        QElapsedTimer clock;
        clock.start();
        p.start(QStringLiteral("/usr/bin/time"),
                QStringList{QStringLiteral("-f"), QStringLiteral("%M"), program} + args);
        if (!p.waitForFinished(limitMs) || p.exitCode() != 0)
            return {{"error", QString::fromUtf8(p.readAllStandardError().right(200))}};
        const double ms = clock.nsecsElapsed() / 1e6;
        best = best < 0 ? ms : std::min(best, ms);
        const QStringList lines =
            QString::fromUtf8(p.readAllStandardError()).trimmed().split(QLatin1Char('\n'));
        peakMB = std::max(peakMB, lines.last().toDouble() / 1024);
    }
    return {{"ms", std::round(best * 10) / 10}, {"peakRssMB", std::round(peakMB * 10) / 10}};
}

void pressKeys(PdfView* view, Qt::Key key, int count, int gapMs) {
    for (int i = 0; i < count; ++i) {
        QTest::keyClick(view, key);
        if (gapMs)
            QTest::qWait(gapMs);
    }
    waitFor([&] { return !view->isNavigating(); });
}

// Shows the tab as the window does and waits until its first page is painted sharp.
void openTab(ReaderScreen& screen) {
    screen.resize(1100, 700);
    screen.show();
    PdfView* view = screen.pdfViewer();
    waitFor([&] { return view->document() && pageSharp(view, 1); });
    view->viewport()->repaint();
}

void goHome(PdfView* view) {
    QTest::keyClick(view, Qt::Key_Home);
    waitFor([&] { return !view->isNavigating() && allSharp(view); });
}

} // namespace

int main(int argc, char** argv) {
    ProcessMemory::configure(); // as the program does
    QApplication app(argc, argv);
    MyApp::configureApplication();
    const QStringList args = app.arguments();
    const bool quick = args.contains(QStringLiteral("--quick"));
    const std::shared_ptr<Book> book = benchBook(args);
    const QString file = book->path;
    QJsonObject out{{"file", book->name}};

    QElapsedTimer clock;
    clock.start();
    ReaderScreen screen(book);
    openTab(screen);
    out["openToSharpMs"] = std::round(clock.nsecsElapsed() / 1e5) / 10;
    PdfView* view = screen.pdfViewer();
    waitFor([&] { return view->renderService()->pendingCount() == 0; });
    // A card click in a program already running: the best of three more tabs, each opened once
    // the one before it is closed.
    double reopenMs = -1;
    for (int run = 0; run < 3; ++run) {
        QTest::qWait(500);
        clock.restart();
        auto again = std::make_unique<ReaderScreen>(book);
        openTab(*again);
        const double ms = clock.nsecsElapsed() / 1e6;
        reopenMs = reopenMs < 0 ? ms : std::min(reopenMs, ms);
    }
    out["reopenToSharpMs"] = std::round(reopenMs * 10) / 10;
    const int pageCount = view->document()->pageCount();
    const int pixelWidth = int(std::ceil(view->document()->pageSize(1).width() * view->zoom() *
                                         view->devicePixelRatioF()));

    QJsonArray bursts;
    for (const int perSecond : {33, quick ? 4 : 1}) {
        goHome(view);
        pressKeys(view, Qt::Key_PageDown, 20, 1000 / perSecond);
        bursts.append(QJsonObject{{"pressesPerSecond", perSecond},
                                  {"presses", 20},
                                  {"page", view->currentPage().value_or(0)},
                                  {"scrollY", view->verticalScrollBar()->value()}});
    }
    out["bursts"] = bursts;
    out["burstsSamePlace"] = bursts[0].toObject()["scrollY"] == bursts[1].toObject()["scrollY"];

    clock.restart();
    QTest::keyClick(view, Qt::Key_End);
    waitFor([&] { return !view->isNavigating() && pageSharp(view, pageCount); });
    view->viewport()->repaint();
    out["endToSharpMs"] = std::round(clock.nsecsElapsed() / 1e5) / 10;

    goHome(view);
    clock.restart();
    while (view->currentPage().value_or(0) < 200) {
        QTest::keyClick(view, Qt::Key_PageDown);
        waitFor([&] { return !view->isNavigating() && allSharp(view); });
    }
    const double pagingSeconds = clock.nsecsElapsed() / 1e9;
    const struct mallinfo2 heap = mallinfo2();
    const qint64 images = view->renderService()->cacheBytes();
    const qint64 engine = pdfEngineHeapBytes();
    const qint64 allocated = qint64(heap.uordblks) + qint64(heap.hblkhd);
    out["memory"] = QJsonObject{
        {"pagesPaged", view->currentPage().value_or(0)},
        {"pagingSeconds", std::round(pagingSeconds * 10) / 10},
        {"peakRssMB", statusMB("VmHWM")},
        {"rssMB", statusMB("VmRSS")},
        {"cacheBudgetMB", mb(view->renderService()->cacheBudgetBytes())},
        {"pageImagesMB", mb(images)},
        {"mupdfHeapMB", mb(engine)},
        // The page images have memory of their own, outside the heap.
        {"otherHeapMB", mb(allocated - engine)},
        {"freeHeapNotReturnedMB", mb(qint64(heap.fordblks))},
    };

    // The peers, with the same pixel width.
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("page.png"));
    const QString width = QString::number(pixelWidth);
    QJsonObject peers;
    for (const auto& [name, page] : {std::pair("first", 1), std::pair("last", pageCount)}) {
        const QString number = QString::number(page);
        peers[QStringLiteral("mutool_%1PageMs").arg(name)] = timeCommand(
            QStringLiteral("mutool"), {"draw", "-q", "-o", png, "-w", width, file, number})["ms"];
        peers[QStringLiteral("pdftoppm_%1PageMs").arg(name)] =
            timeCommand(QStringLiteral("pdftoppm"),
                        {"-f", number, "-l", number, "-scale-to-x", width, "-scale-to-y", "-1",
                         "-png", file, dir.filePath(QStringLiteral("p"))})["ms"];
    }
    // Two hundred pages take mutool minutes rather than seconds when the machine is busy.
    const QJsonObject mutool200 = timeCommand(
        QStringLiteral("mutool"),
        {"draw", "-q", "-o", dir.filePath("m%d.png"), "-w", width, file, "1-200"}, 600000);
    peers["mutool_pages1to200PeakRssMB"] = mutool200["peakRssMB"];
    peers["mutool_pages1to200Ms"] = mutool200["ms"];
    out["peers"] = peers;
    out["pagePixelWidth"] = pixelWidth;
    const double lekto = out["endToSharpMs"].toDouble();
    out["endToSharpVsPdftoppm"] =
        std::round(lekto / peers["pdftoppm_lastPageMs"].toDouble() * 100) / 100;
    for (const char* figure : {"openToSharp", "reopenToSharp"})
        out[QStringLiteral("%1VsMutool").arg(QLatin1String(figure))] =
            std::round(out[QStringLiteral("%1Ms").arg(QLatin1String(figure))].toDouble() /
                       peers["mutool_firstPageMs"].toDouble() * 100) /
            100;
    out["peakRssVsMutool200"] = std::round(out["memory"].toObject()["peakRssMB"].toDouble() /
                                           mutool200["peakRssMB"].toDouble() * 100) /
                                100;

    QTextStream(stdout) << QJsonDocument(out).toJson(QJsonDocument::Indented);
    return 0;
}
