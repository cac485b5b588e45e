// `lekto-pdf bench`: the engine's figures on each file beside the same work done by mutool
// (MuPDF's own tool) or pdftotext (poppler), all measured in the same run so that a busy machine
// slows both sides alike. Ratios are Lekto's wall time over the peer's: below 1 Lekto is faster.
//
// `--strategies` instead compares the render strategies on the first file (wall and CPU time).
#include "lekto_pdf_bench.h"

#include "pdf/pdf_document.h"
#include "pdf/pdf_text_searcher.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>

#include <sys/resource.h>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

// PDF lengths are in points of 1/72 inch, so the engine gets 150 / 72, about 2.083, as its scale,
// while mutool gets 150 itself through -r. Both then draw at the same resolution.
constexpr double kDpi = 150;
constexpr double kRawDpi = 96;
// An upper bound; a shorter document is rendered whole.
constexpr int kRenderPages = 100;

struct Cost {
    double wall = 0; // seconds
    double cpu = 0;  // seconds, user + system
};

// RUSAGE_SELF adds up all threads of this process, so CPU time can exceed wall time.
// RUSAGE_CHILDREN counts only children that have ended and been waited for, so a peer must be
// waited for before the second reading.
double cpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Set by runPdfBench() before anything is measured: 1 with --quick, otherwise 3. It must stay at
// least 1, or measure() returns its starting value.
int g_runs = 3;

// Best of g_runs by wall time.
Cost measure(const std::function<void()>& work, int who = RUSAGE_SELF) {
    // The huge wall time makes the first run replace it. The CPU time returned belongs to the run
    // with the shortest wall time, and need not be the lowest one seen.
    Cost best{1e100, 0};
    for (int i = 0; i < g_runs; ++i) {
        const double cpu0 = cpuSeconds(who);
        QElapsedTimer timer;
        timer.start();
        work();
        // Values in braces are evaluated from left to right, so the wall clock is read before the
        // second getrusage() call.
        const Cost cost{timer.nsecsElapsed() / 1e9, cpuSeconds(who) - cpu0};
        if (cost.wall < best.wall)
            best = cost;
    }
    return best;
}

// A peer program's best run; nothing when it is not installed or fails. `pipeTo` is a second
// program that reads the first one's output (pdftotext | grep) without a shell in between.
std::optional<Cost> measurePeer(const QString& program, const QStringList& args,
                                const QString& pipeTo = {}, const QStringList& pipeArgs = {}) {
    // Looked up once, outside the timed work. An absolute path works too, which is how benchFile()
    // passes this very program as a peer.
    const QString path = QStandardPaths::findExecutable(program);
    const QString pipePath = pipeTo.isEmpty() ? QString() : QStandardPaths::findExecutable(pipeTo);
    if (path.isEmpty() || (!pipeTo.isEmpty() && pipePath.isEmpty()))
        return std::nullopt;
    bool ok = true;
    const Cost cost = measure(
        [&] {
            QProcess first;
            QProcess second;
            first.setStandardErrorFile(QProcess::nullDevice());
            if (pipePath.isEmpty()) {
                first.setStandardOutputFile(QProcess::nullDevice());
            } else {
                // The two must be joined before either is started, because QProcess sets up the
                // pipe at start.
                first.setStandardOutputProcess(&second);
                second.setStandardOutputFile(QProcess::nullDevice());
                second.start(pipePath, pipeArgs);
            }
            first.start(path, args);
            // -1 waits without a time limit; the default of 30 seconds could cut off a large
            // document.
            ok = first.waitForFinished(-1) && first.exitStatus() == QProcess::NormalExit &&
                 first.exitCode() == 0;
            // The wait stands before ok so that the reader is waited for even when the first
            // program failed. Its exit code is not looked at, since grep returns 1 merely for
            // finding nothing.
            if (!pipePath.isEmpty())
                ok = second.waitForFinished(-1) && ok;
        },
        RUSAGE_CHILDREN);
    if (!ok)
        return std::nullopt;
    return cost;
}

// One buffered stream for all output. Callers flush where a line should appear at once; whatever
// is left is written when the stream is destroyed at exit.
QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

QString seconds(double s) {
    return QString::number(s, 'f', 3);
}

// A word of at least six letters on the last pages that no earlier page contains, even inside
// a longer word (the search matches parts of words). Back matter such as an index repeats the
// book's words, so the window of last pages widens until it holds such a word. Reads the whole
// text once, untimed; empty when no page has one.
QString lastPagesWord(const PdfDocument& doc) {
    // Page p is at index p - 1. Folding case makes a word at the start of a sentence equal to the
    // same word elsewhere, and the word returned is folded as well.
    QStringList folded;
    for (int p = 1; p <= doc.pageCount(); ++p)
        folded.append(doc.pageText(p)->text().toCaseFolded());
    static const QRegularExpression word("\\p{L}{6,}");
    // With 250 pages, a window of 3 looks at pages 248 to 250 against 1 to 247. A window of 300 is
    // clamped to start at page 1, which leaves nothing before it, so the first long enough word is
    // taken.
    for (int window : {3, 10, 30, 100, 300}) {
        const int firstLast = std::max(1, doc.pageCount() - window + 1);
        const QString before = folded.mid(0, firstLast - 1).join(QLatin1Char(' '));
        for (int p = firstLast; p <= doc.pageCount(); ++p)
            for (const QRegularExpressionMatch& m : word.globalMatch(folded[p - 1]))
                if (!before.contains(m.captured()))
                    return m.captured();
    }
    return {};
}

int searchMatches(const std::shared_ptr<PdfDocument>& doc, const QString& word) {
    PdfTextSearcher searcher(doc);
    // The delay meant for typing would otherwise be counted as search time.
    searcher.setDebounceInterval(0);
    QEventLoop loop;
    // Connected before the search starts, so that its end cannot be missed.
    QObject::connect(&searcher, &PdfTextSearcher::finished, &loop, &QEventLoop::quit);
    searcher.startSearch(word);
    loop.exec();
    return int(searcher.matches().size());
}

// Peak memory of `lekto-pdf render-all FILE`, run as a child so that only that work counts.
std::optional<double> renderAllPeakRssMB(const QString& file) {
    QProcess child;
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(QCoreApplication::applicationFilePath(), {"render-all", file});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return std::nullopt;
    // Depends on the wording that render-all prints: "peak RSS MB: 212.5" gives 212.5, and a line
    // that no longer matches gives no figure.
    const QRegularExpressionMatch m = QRegularExpression("peak RSS MB: ([0-9.]+)")
                                          .match(QString::fromUtf8(child.readAllStandardOutput()));
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toDouble();
}

// A default-constructed JSON value is null, which cell() prints as n/a.
nlohmann::ordered_json orNull(const std::optional<double>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json();
}

// No ratio without a peer, nor for a wall time of zero, which cannot be divided by. 0.5 s against
// 2 s gives 0.25.
std::optional<double> ratio(double ours, const std::optional<Cost>& peer) {
    if (!peer || peer->wall <= 0)
        return std::nullopt;
    return ours / peer->wall;
}

std::optional<double> wallOf(const std::optional<Cost>& cost) {
    return cost ? std::optional<double>(cost->wall) : std::nullopt;
}

nlohmann::ordered_json benchFile(const QString& file) {
    const double zoom = kDpi / 72;
    const QString dpi = QString::number(kDpi);
    // Serves only for the page count and for choosing the search word. The timed engine work opens
    // the file afresh, so that opening is part of its cost.
    const auto doc = PdfDocument::open(file);
    const int renderPages = std::min(kRenderPages, doc->pageCount());
    const QString word = lastPagesWord(*doc);

    // 1. Opening a document and showing its first page: what a click on a book costs.
    const Cost firstPage = measure([&] {
        // renderAndWait() must return before the service goes out of scope, and the destruction of
        // service and document is timed with the rest.
        PdfRenderService service(PdfDocument::open(file));
        renderAndWait(service, wholePages(1, 1, zoom));
    });
    // PAM output to /dev/null makes mutool hand over the full image without the disk adding to its
    // time.
    const auto mutoolFirstPage =
        measurePeer("mutool", {"draw", "-q", "-r", dpi, "-F", "pam", "-o", "/dev/null", file, "1"});

    // 2. A run of pages, as scrolling through the document does, on every worker.
    int workers = 0;
    const Cost render = measure([&] {
        PdfRenderService service(PdfDocument::open(file)); // cold every run
        // Kept for the table, because here the number of workers is the service's own choice.
        workers = service.workerCount();
        renderAndWait(service, wholePages(1, renderPages, zoom));
    });
    const auto mutoolRender =
        measurePeer("mutool", {"draw", "-q", "-r", dpi, "-F", "pam", "-o", "/dev/null", file,
                               QString("1-%1").arg(renderPages)});

    // 3. Raw rendering: the same pages at 96 dpi on one worker, each image dropped as it comes,
    // against mutool drawing them without writing them anywhere.
    const Cost raw = measure([&] {
        PdfRenderService::Options options;
        options.workers = 1;
        // No room for finished images, so memory spent on keeping them does not weigh on the
        // figure.
        options.cacheBytes = 0;
        PdfRenderService service(PdfDocument::open(file), options);
        renderAndWait(service, wholePages(1, renderPages, kRawDpi / 72));
    });
    const auto mutoolRaw = measurePeer("mutool", {"draw", "-q", "-r", QString::number(kRawDpi),
                                                  file, QString("1-%1").arg(renderPages)});

    // 4. The search panel looking for a word that only the last pages have, and the command
    // line's search (a whole process, printing every match) against mutool's text and grep.
    int matches = 0;
    // These four stay empty when the document has no suitable word, and end as null in the result.
    std::optional<Cost> search;
    std::optional<Cost> grepSearch;
    std::optional<Cost> commandSearch;
    std::optional<Cost> mutoolGrep;
    if (!word.isEmpty()) {
        search = measure([&] { matches = searchMatches(PdfDocument::open(file), word); });
        // grep ignores case because the word was case-folded and the page may spell it with
        // capitals; -F takes it as plain text rather than a pattern.
        grepSearch =
            measurePeer("pdftotext", {"-q", file, "-"}, "grep", {"-c", "-i", "-F", "-e", word});
        // The command line search is timed as a whole process, start included, just as the peer
        // is.
        commandSearch =
            measurePeer(QCoreApplication::applicationFilePath(), {"search", file, word});
        mutoolGrep = measurePeer("mutool", {"draw", "-q", "-F", "txt", "-o", "-", file}, "grep",
                                 {"-i", "-F", "-e", word});
    }

    // 5. Memory after a reader has been scrolled through every page.
    const std::optional<double> peakRss = renderAllPeakRssMB(file);

    // printTable() reads these keys by name from a const object, where nlohmann's operator[]
    // requires the key to exist. A figure that could not be measured is therefore stored as null
    // instead of being left out, and a renamed key must be changed in both places.
    return {
        {"pages", doc->pageCount()},
        {"openFirstPageSeconds", firstPage.wall},
        {"mutoolFirstPageSeconds", orNull(wallOf(mutoolFirstPage))},
        {"openFirstPageRatio", orNull(ratio(firstPage.wall, mutoolFirstPage))},
        {"renderPages", renderPages},
        {"renderWorkers", workers},
        {"render100Seconds", render.wall},
        {"mutoolRender100Seconds", orNull(wallOf(mutoolRender))},
        {"render100Ratio", orNull(ratio(render.wall, mutoolRender))},
        {"raw96Seconds", raw.wall},
        {"mutoolRaw96Seconds", orNull(wallOf(mutoolRaw))},
        {"raw96Ratio", orNull(ratio(raw.wall, mutoolRaw))},
        {"searchWord", word.toStdString()},
        {"searchMatches", matches},
        {"searchSeconds", orNull(wallOf(search))},
        {"pdftotextGrepSeconds", orNull(wallOf(grepSearch))},
        {"searchRatio", orNull(search ? ratio(search->wall, grepSearch) : std::nullopt)},
        {"commandSearchSeconds", orNull(wallOf(commandSearch))},
        {"mutoolGrepSeconds", orNull(wallOf(mutoolGrep))},
        {"commandSearchRatio",
         orNull(commandSearch ? ratio(commandSearch->wall, mutoolGrep) : std::nullopt)},
        {"peakRssMB", orNull(peakRss)},
    };
}

// Serves for seconds and ratios alike, both with three decimals.
QString cell(const nlohmann::ordered_json& value) {
    return value.is_null() ? QString("n/a") : seconds(value.get<double>());
}

// Builds a Markdown table from the results of benchFile(). The goals are text for the reader;
// nothing here compares a ratio with them.
void printTable(const nlohmann::ordered_json& files) {
    out() << "| file | figure | Lekto s | peer | peer s | ratio | goal |\n"
             "|---|---|---|---|---|---|---|\n";
    // The ordered JSON type keeps insertion order, so files appear as they were first named on the
    // command line.
    for (const auto& [name, f] : files.items()) {
        const QString file = QString::fromStdString(name);
        // ours, theirs and ratioKey are keys into f, whereas figure, peer and goal are printed as
        // they are.
        auto row = [&](const QString& figure, const char* ours, const QString& peer,
                       const char* theirs, const char* ratioKey, const char* goal) {
            out() << "| " << file << " | " << figure << " | " << cell(f[ours]) << " | " << peer
                  << " | " << cell(f[theirs]) << " | " << cell(f[ratioKey]) << " | " << goal
                  << " |\n";
        };
        row("open + page 1 at 150 dpi", "openFirstPageSeconds", "mutool draw -r 150",
            "mutoolFirstPageSeconds", "openFirstPageRatio", "<= 1.1");
        // The keys say 100, but the label takes the real count, which is lower for a shorter
        // document.
        row(QString("pages 1-%1 at 150 dpi, %2 workers")
                .arg(f["renderPages"].get<int>())
                .arg(f["renderWorkers"].get<int>()),
            "render100Seconds", "mutool draw (1 thread)", "mutoolRender100Seconds",
            "render100Ratio", "<= 0.6");
        row(QString("pages 1-%1 at 96 dpi, 1 worker, nothing kept")
                .arg(f["renderPages"].get<int>()),
            "raw96Seconds", "mutool draw -r 96", "mutoolRaw96Seconds", "raw96Ratio", "<= 1.1");
        const QString word = QString::fromStdString(f["searchWord"].get<std::string>());
        row(QString("search \"%1\" (%2 matches)").arg(word).arg(f["searchMatches"].get<int>()),
            "searchSeconds", "pdftotext | grep", "pdftotextGrepSeconds", "searchRatio", "<= 1.0");
        row(QString("lekto-pdf search \"%1\"").arg(word), "commandSearchSeconds",
            "mutool draw -F txt | grep", "mutoolGrepSeconds", "commandSearchRatio", "<= 1.0");
        // Memory has no peer and needs one decimal, so this line is written without row(), leaving
        // the peer and ratio cells blank.
        out() << "| " << file << " | peak RSS MB, every page at 100 % | "
              << (f["peakRssMB"].is_null() ? QString("n/a")
                                           : QString::number(f["peakRssMB"].get<double>(), 'f', 1))
              << " | | | | <= 350 |\n";
        out().flush();
    }
}

QString strategyName(PdfRenderStrategy s) {
    switch (s) {
    case PdfRenderStrategy::sharedDocument:
        return "sharedDocument";
    case PdfRenderStrategy::direct:
        return "direct";
    }
    return {};
}

// Without a tile the rectangle is null, which is how wholePages() asks for a full page.
PdfRenderRequest request(int page, double zoom, const QRect& tile = {}) {
    PdfRenderRequest r;
    r.pageNumber = page;
    r.scale = zoom;
    r.tile = tile;
    return r;
}

// The render strategies against each other, on work a reader view generates.
void compareStrategies(const QString& file, bool quick) {
    const int coldPages = quick ? 20 : 60;
    const auto doc = PdfDocument::open(file);
    out() << "Render strategies on " << QFileInfo(file).fileName() << ", best of " << g_runs
          << " runs:\n\n| strategy | cold: pages 1-" << coldPages
          << " at 108 dpi, wall / CPU s | zooming: pages 5-8 at 5 zooms, wall / CPU s | tiles: "
             "pages 9-12 at 3x in 512 px tiles, wall / CPU s |\n|---|---|---|---|\n";
    // Four pages at five zooms make 20 requests. All pages of one zoom come before the next zoom,
    // as when a reader zooms in step by step.
    QList<PdfRenderRequest> zooms;
    for (double z : {1.0, 1.25, 1.5, 2.0, 3.0})
        for (int p = 5; p <= 8; ++p)
            zooms.append(request(p, z));
    QList<PdfRenderRequest> tiles;
    for (int p = 9; p <= 12; ++p) {
        // A page of 612 by 792 becomes 1836 by 2376 at 3x, which takes 4 columns and 5 rows, 20
        // tiles. Tiles at the right and bottom keep their full 512 pixels and reach past the page.
        const QSizeF size = doc->pageSize(p) * 3.0;
        for (int y = 0; y < size.height(); y += 512)
            for (int x = 0; x < size.width(); x += 512)
                tiles.append(request(p, 3.0, QRect(x, y, 512, 512)));
    }
    // The shared document is measured a second time with one worker, so that its row can be read
    // against the first one.
    const std::pair<PdfRenderStrategy, int> setups[] = {{PdfRenderStrategy::sharedDocument, 0},
                                                        {PdfRenderStrategy::direct, 0},
                                                        {PdfRenderStrategy::sharedDocument, 1}};
    for (const auto& [strategy, workers] : setups) {
        PdfRenderService::Options options;
        options.strategy = strategy;
        options.workers = workers;
        options.cacheBytes = 0; // measure rendering, not the image cache
        // Each run opens the document again and builds a new service, so nothing parsed or cached
        // in one run helps the next. Opening is thus included in all three columns.
        auto once = [&](const QList<PdfRenderRequest>& requests) {
            return measure([&] {
                PdfRenderService service(PdfDocument::open(file), options);
                renderAndWait(service, requests);
            });
        };
        // Scale 1.5 is the 108 dpi of the heading, 1.5 times 72.
        const Cost cold = once(wholePages(1, coldPages, 1.5));
        const Cost zooming = once(zooms);
        const Cost tiled = once(tiles);
        out() << "| " << strategyName(strategy) << (workers == 1 ? ", 1 worker" : "") << " | "
              << seconds(cold.wall) << " / " << seconds(cold.cpu) << " | " << seconds(zooming.wall)
              << " / " << seconds(zooming.cpu) << " | " << seconds(tiled.wall) << " / "
              << seconds(tiled.cpu) << " |\n";
        out().flush();
    }
}

// Reading colours against the page as printed, in the same run: one worker, so that the figures
// are the drawing's cost alone, and the setups interleaved so that a busy machine weighs on all.
void compareColours(const QString& file, bool quick) {
    const int pages = quick ? 30 : 100;
    const std::pair<const char*, PdfPageColours> setups[] = {
        {"as printed", PdfPageColours::original()},
        {"night", PdfPageColours::night()},
        {"sepia", PdfPageColours::sepia()}};
    // Runs parallel to setups. Entry 0, the page as printed, is the divisor for the last column,
    // so it must stay first.
    std::vector<Cost> best(std::size(setups));
    const auto doc = PdfDocument::open(file);
    for (int run = 0; run < g_runs; ++run) {
        for (size_t i = 0; i < std::size(setups); ++i) {
            PdfRenderService::Options options;
            options.workers = 1;
            options.cacheBytes = 0;
            options.pageColours = setups[i].second;
            const Cost cost = measure([&] {
                // The document opened above is shared by all setups, which keeps opening out of
                // these figures.
                PdfRenderService service(doc, options);
                renderAndWait(service, wholePages(1, pages, 96.0 / 72.0));
            });
            // Chosen by CPU time, unlike in measure(), because the last column compares CPU. The
            // first run has to be taken as it is: the entries start at zero, which no real cost
            // would beat.
            if (run == 0 || cost.cpu < best[i].cpu)
                best[i] = cost;
        }
    }
    out() << "Page colours on " << QFileInfo(file).fileName() << ", pages 1-" << pages
          << " at 96 dpi, one worker, best of " << g_runs
          << " runs:\n\n| colours | wall s | CPU s | CPU vs as printed |\n|---|---|---|---|\n";
    for (size_t i = 0; i < std::size(setups); ++i)
        out() << "| " << setups[i].first << " | " << seconds(best[i].wall) << " | "
              << seconds(best[i].cpu) << " | " << QString::number(best[i].cpu / best[0].cpu, 'f', 3)
              << " |\n";
    out().flush();
}

} // namespace

// Both ends are included and pages count from 1; a first page beyond the last gives an empty list.
QList<PdfRenderRequest> wholePages(int first, int last, double zoom) {
    QList<PdfRenderRequest> requests;
    for (int p = first; p <= last; ++p)
        requests.append(request(p, zoom));
    return requests;
}

// Sends all requests and runs an event loop until each has been answered, then returns how many
// failed. It relies on one rendered signal per request, failed ones included; with fewer the loop
// would not end.
int renderAndWait(PdfRenderService& service, const QList<PdfRenderRequest>& requests) {
    int left = int(requests.size());
    int failed = 0;
    QEventLoop loop;
    // Connected before the first request so that no result is missed. With the loop as context, a
    // signal from a worker thread is queued to this one, so the counters need no lock, and the
    // connection ends with the loop, before the locals it refers to are gone.
    QObject::connect(&service, &PdfRenderService::rendered, &loop, [&](const PdfRenderResult& r) {
        if (!r.error.isEmpty()) {
            ++failed;
            std::fprintf(stderr, "page %d: %s\n", r.request.pageNumber, qPrintable(r.error));
        }
        if (--left == 0)
            loop.quit();
    });
    for (const PdfRenderRequest& r : requests)
        service.request(r);
    // With no requests, or with all answers already delivered during request(), nothing would be
    // left to quit the loop: a quit() before exec() has no effect.
    if (left > 0)
        loop.exec();
    return failed;
}

// Options and files may come in any order. Wrong arguments are thrown as std::invalid_argument
// before anything is measured, so the caller has to catch it. --strategies goes before --colours,
// and both use the first file only and print a table even with --json.
int runPdfBench(const QStringList& args) {
    bool json = false;
    bool quick = false;
    bool strategies = false;
    bool colours = false;
    QStringList files;
    for (const QString& arg : args) {
        if (arg == "--json")
            json = true;
        else if (arg == "--quick")
            quick = true;
        else if (arg == "--strategies")
            strategies = true;
        else if (arg == "--colours")
            colours = true;
        else if (arg.startsWith("--"))
            throw std::invalid_argument("unknown bench option " + arg.toStdString());
        else
            files.append(arg);
    }
    if (files.isEmpty())
        throw std::invalid_argument("bench needs at least one PDF file");
    // Has to be set before any measuring, since measure() and the headings read it.
    g_runs = quick ? 1 : 3;
    if (strategies) {
        compareStrategies(files[0], quick);
        return 0;
    }
    if (colours) {
        compareColours(files[0], quick);
        return 0;
    }
    nlohmann::ordered_json result = {{"files", nlohmann::ordered_json::object()}};
    for (const QString& file : files) {
        // Left out with --json, so that the output is nothing but the JSON text.
        if (!json)
            out() << "measuring " << file << " ...\n" << Qt::flush;
        result["files"][QFileInfo(file).fileName().toStdString()] = benchFile(file);
    }
    if (json)
        out() << QString::fromStdString(result.dump(2)) << "\n";
    else
        printTable(result["files"]);
    return 0;
}
