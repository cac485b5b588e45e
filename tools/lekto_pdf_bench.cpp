// `lekto-pdf bench`: the engine's figures on the corpus, each beside the same work done by
// mutool (MuPDF's own tool) or pdftotext (poppler), and a comparison of the render strategies.
//
// Every figure is the best of a few runs; wall time and CPU time (user + system, all threads)
// are both shown, because the machines this runs on are often shared and wall time alone then
// says more about the neighbours than about the engine.
#include "lekto_pdf_bench.h"

#include "pdf/pdf_document.h"
#include "pdf/pdf_render_service.h"
#include "pdf/pdf_text_searcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <sys/resource.h>

#include <functional>
#include <optional>

namespace {

struct Cost {
    double wall = 0; // seconds
    double cpu = 0;  // seconds, user + system
};

double cpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

int g_runs = 3;

// Best of g_runs by wall time.
Cost measure(const std::function<void()>& work, int who = RUSAGE_SELF) {
    Cost best{1e100, 0};
    for (int i = 0; i < g_runs; ++i) {
        const double cpu0 = cpuSeconds(who);
        QElapsedTimer timer;
        timer.start();
        work();
        const Cost cost{timer.nsecsElapsed() / 1e9, cpuSeconds(who) - cpu0};
        if (cost.wall < best.wall)
            best = cost;
    }
    return best;
}

std::optional<Cost> measurePeer(const QString& program, const QStringList& args) {
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return std::nullopt;
    bool ok = true;
    const Cost cost = measure(
        [&] {
            QProcess process;
            process.setStandardOutputFile(QProcess::nullDevice());
            process.setStandardErrorFile(QProcess::nullDevice());
            process.start(path, args);
            ok = process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit;
        },
        RUSAGE_CHILDREN);
    if (!ok)
        return std::nullopt;
    return cost;
}

// Runs a shell pipeline (for pdftotext | grep).
std::optional<Cost> measureShell(const QString& command) {
    return measurePeer("sh", {"-c", command});
}

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

QString seconds(double s) {
    return QString::number(s, 'f', s < 10 ? 3 : 1);
}

void row(const QString& figure, const Cost& ours, const std::optional<Cost>& peer,
         const QString& peerName) {
    out() << "| " << figure << " | " << seconds(ours.wall) << " | " << seconds(ours.cpu) << " | ";
    if (peer)
        out() << peerName << " | " << seconds(peer->wall) << " | " << seconds(peer->cpu) << " | "
              << QString::number(peer->wall / ours.wall, 'f', 2) << "x | "
              << QString::number(peer->cpu / ours.cpu, 'f', 2) << "x |\n";
    else
        out() << peerName << " | n/a | n/a | | |\n";
    out().flush();
}

// Renders the requests with a service of the given strategy and waits for all results.
void renderAll(const std::shared_ptr<PdfDocument>& doc, PdfRenderService& service,
               const QList<PdfRenderRequest>& requests) {
    int left = int(requests.size());
    QEventLoop loop;
    QObject::connect(&service, &PdfRenderService::rendered, &loop, [&](const PdfRenderResult& r) {
        if (!r.error.isEmpty())
            qWarning("page %d: %s", r.request.pageNumber, qPrintable(r.error));
        if (--left == 0)
            loop.quit();
    });
    for (const PdfRenderRequest& r : requests)
        service.request(r);
    if (left > 0)
        loop.exec();
}

PdfRenderRequest request(int page, double zoom, const QRect& tile = {}) {
    PdfRenderRequest r;
    r.pageNumber = page;
    r.scale = zoom;
    r.tile = tile;
    return r;
}

QList<PdfRenderRequest> wholePages(int first, int last, double zoom) {
    QList<PdfRenderRequest> out;
    for (int p = first; p <= last; ++p)
        out.append(request(p, zoom));
    return out;
}

QString strategyName(PdfRenderStrategy s) {
    switch (s) {
    case PdfRenderStrategy::perWorkerDocument:
        return "perWorkerDocument";
    case PdfRenderStrategy::sharedDocument:
        return "sharedDocument";
    case PdfRenderStrategy::direct:
        return "direct";
    }
    return {};
}

} // namespace

int runPdfBench(const QStringList& args) {
    QString corpus =
        QDir(QCoreApplication::applicationDirPath()).filePath("../../../shared/corpus");
    bool quick = false;
    bool strategiesOnly = false;
    for (const QString& arg : args) {
        if (arg == "--quick")
            quick = true;
        else if (arg == "--strategies")
            strategiesOnly = true;
        else
            corpus = arg;
    }
    g_runs = quick ? 1 : (strategiesOnly ? 5 : 3);
    const QString manual = QDir(corpus).filePath("real/pgfmanual.pdf");
    const QString source = QDir(corpus).filePath("real/source2e.pdf");
    if (!QFile::exists(manual) || !QFile::exists(source)) {
        std::fprintf(stderr, "lekto-pdf bench: corpus not found in %s\n", qPrintable(corpus));
        return 1;
    }
    const int renderPages = quick ? 30 : 100;
    const double zoom = 1.5; // 108 dpi
    const QString dpi = "108";
    QTemporaryDir scratch;

    out() << "Corpus: " << QDir(corpus).canonicalPath() << ", best of " << g_runs
          << " runs, worker threads: " << std::clamp(QThread::idealThreadCount(), 1, 4) << "\n\n";
    std::shared_ptr<PdfDocument> manualDoc = PdfDocument::open(manual);
    if (!strategiesOnly) {
        out() << "| figure | Lekto wall s | Lekto CPU s | peer | peer wall s | peer CPU s | wall "
                 "ratio "
                 "| CPU ratio |\n|---|---|---|---|---|---|---|---|\n";

        // 1. Opening a document and showing its first page: what a click on a book costs.
        const Cost firstPage = measure([&] {
            const auto doc = PdfDocument::open(manual);
            PdfRenderService service(doc);
            renderAll(doc, service, {request(1, zoom)});
        });
        row("open pgfmanual + page 1 at 108 dpi", firstPage,
            measurePeer("mutool",
                        {"draw", "-q", "-r", dpi, "-F", "pam", "-o", "/dev/null", manual, "1"}),
            "mutool draw");

        // 2. Rendering a run of pages, as scrolling through the manual does.
        const QString range = QString("1-%1").arg(renderPages);
        const Cost render = measure([&] {
            const auto doc = PdfDocument::open(manual); // cold every run
            PdfRenderService service(doc);
            renderAll(doc, service, wholePages(1, renderPages, zoom));
        });
        const auto mutoolRender = measurePeer(
            "mutool", {"draw", "-q", "-r", dpi, "-F", "pam", "-o", "/dev/null", manual, range});
        row(QString("render pgfmanual pages %1 at 108 dpi").arg(range), render, mutoolRender,
            "mutool draw");
        row(QString("render pgfmanual pages %1 at 108 dpi").arg(range), render,
            measurePeer("mutool", {"draw", "-q", "-P", "-r", dpi, "-F", "pam", "-o", "/dev/null",
                                   manual, range}),
            "mutool draw -P");

        // 3. The whole text of a long document with character boxes.
        const auto sourceDoc = PdfDocument::open(source);
        const Cost text = measure([&] {
            const auto doc = PdfDocument::open(source);
            for (int p = 1; p <= doc->pageCount(); ++p)
                doc->pageText(p);
        });
        const QString textOut = scratch.filePath("out.txt");
        row(QString("text of source2e (%1 pages)").arg(sourceDoc->pageCount()), text,
            measurePeer("pdftotext", {"-q", source, textOut}), "pdftotext");
        row(QString("text of source2e (%1 pages)").arg(sourceDoc->pageCount()), text,
            measurePeer("mutool", {"draw", "-q", "-F", "txt", "-o", textOut, source}),
            "mutool draw -F txt");

        // 4. Searching the whole document, as the search panel does.
        int found = 0;
        const Cost search = measure([&] {
            const auto doc = PdfDocument::open(source);
            PdfTextSearcher searcher(doc);
            searcher.setDebounceInterval(0);
            QEventLoop loop;
            QObject::connect(&searcher, &PdfTextSearcher::finished, &loop, &QEventLoop::quit);
            searcher.startSearch("environment");
            loop.exec();
            found = int(searcher.matches().size());
        });
        row(QString("search source2e for \"environment\" (%1 matches)").arg(found), search,
            measureShell(QString("pdftotext -q '%1' - | grep -oi environment | wc -l").arg(source)),
            "pdftotext | grep");

        // 5. Covers: open each real document and render page 1 200 pixels wide.
        const QStringList covers =
            QDir(QDir(corpus).filePath("real")).entryList({"*.pdf"}, QDir::Files);
        const Cost cover = measure([&] {
            for (const QString& name : covers)
                PdfDocument::open(QDir(corpus).filePath("real/" + name))->renderCover(200);
        });
        const Cost mutoolCover = measure(
            [&] {
                for (const QString& name : covers) {
                    QProcess process;
                    process.start(QStandardPaths::findExecutable("mutool"),
                                  {"draw", "-q", "-w", "200", "-o", scratch.filePath("c.png"),
                                   QDir(corpus).filePath("real/" + name), "1"});
                    process.waitForFinished(-1);
                }
            },
            RUSAGE_CHILDREN);
        row(QString("covers of the %1 real documents (200 px)").arg(covers.size()), cover,
            QStandardPaths::findExecutable("mutool").isEmpty() ? std::nullopt
                                                               : std::optional<Cost>(mutoolCover),
            "mutool draw -w 200");
    }

    // The render strategies against each other, on work a reader view generates.
    out() << "\nRender strategies (2 workers unless the machine has fewer cores):\n\n"
          << "| strategy | cold: pages 1-" << (quick ? 20 : 60)
          << " at 108 dpi, wall / CPU s | zooming: pages 5-8 at 5 zooms, wall / CPU s | tiles: "
             "pages 9-12 at 3x in 512 px tiles, wall / CPU s |\n|---|---|---|---|\n";
    const int coldPages = quick ? 20 : 60;
    QList<PdfRenderRequest> zooms;
    for (double z : {1.0, 1.25, 1.5, 2.0, 3.0})
        for (int p = 5; p <= 8; ++p)
            zooms.append(request(p, z));
    QList<PdfRenderRequest> tiles;
    for (int p = 9; p <= 12; ++p) {
        const QSizeF size = manualDoc->pageSize(p) * 3.0;
        for (int y = 0; y < size.height(); y += 512)
            for (int x = 0; x < size.width(); x += 512)
                tiles.append(request(p, 3.0, QRect(x, y, 512, 512)));
    }
    const std::pair<PdfRenderStrategy, int> setups[] = {{PdfRenderStrategy::sharedDocument, 0},
                                                        {PdfRenderStrategy::perWorkerDocument, 0},
                                                        {PdfRenderStrategy::direct, 0},
                                                        {PdfRenderStrategy::sharedDocument, 1}};
    for (const auto& [strategy, workers] : setups) {
        PdfRenderService::Options options;
        options.strategy = strategy;
        options.workers = workers;
        options.cacheBytes = 0; // measure rendering, not the image cache
        auto once = [&](const QList<PdfRenderRequest>& requests) {
            return measure([&] {
                const auto doc = PdfDocument::open(manual);
                PdfRenderService service(doc, options);
                renderAll(doc, service, requests);
            });
        };
        const Cost cold = once(wholePages(1, coldPages, zoom));
        const Cost zooming = once(zooms);
        const Cost tiled = once(tiles);
        out() << "| " << strategyName(strategy) << (workers == 1 ? ", 1 worker" : "") << " | "
              << seconds(cold.wall) << " / " << seconds(cold.cpu) << " | " << seconds(zooming.wall)
              << " / " << seconds(zooming.cpu) << " | " << seconds(tiled.wall) << " / "
              << seconds(tiled.cpu) << " |\n";
        out().flush();
    }
    return 0;
}
