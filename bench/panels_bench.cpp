// How the reader's side panels feel on a heavy manual.
//
//   lekto-panels-bench [FILE] [--word WORD] [--many WORD] [--json]
//
// In a reader tab (1100 x 700, offscreen) on FILE (default pgfmanual.pdf):
//   search: typing WORD into the search field; from the end of the 500 ms pause after typing to
//     the first result row painted, and to the whole document searched, against
//     `pdftotext FILE - | grep -ic WORD` timed in the same run; the longest time the UI thread
//     was busy at a stretch while searching;
//   many matches: the same for a word with tens of thousands of matches (--many, default "the"),
//     then the longest UI stall while the result list is scrolled from top to bottom;
//   thumbnails: from opening the panel to the visible thumbnails painted; the longest UI stall
//     while the list is flung from page 1 to the last page in two seconds; the most bitmap bytes
//     the thumbnails held meanwhile.
#include "app/my_app.h"
#include "pdf/pdf_text_searcher.h"
#include "reader_bench_support.h"
#include "ui/viewer/vm/reader_view_model.h"
#include "ui/viewer/vm/search_result_list_model.h"
#include "ui/viewer/vm/side_view_model.h"
#include "ui/viewer/vm/thumbnail_list_model.h"
#include "ui/viewer/widgets/custom_pdf_viewer.h"
#include "ui/viewer/widgets/lsb/search_bar.h"
#include "ui/viewer/widgets/lsb/text_search_view.h"
#include "ui/viewer/widgets/lsb/thumbnail_tile.h"
#include "ui/viewer/widgets/lsb/thumbnail_view.h"
#include "ui/viewer/widgets/reader_screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QProcess>
#include <QScrollBar>
#include <QTextStream>
#include <QTimer>

namespace {

double peerSeconds(const QString& file, const QString& word) {
    QElapsedTimer clock;
    clock.start();
    QProcess shell;
    shell.start(QStringLiteral("sh"),
                {QStringLiteral("-c"), QStringLiteral("pdftotext \"$0\" - | grep -ic -- \"$1\""),
                 file, word});
    shell.waitForFinished(-1);
    return clock.nsecsElapsed() / 1e9;
}

struct SearchFigures {
    QString word;
    int matches = 0;
    double firstRowMs = 0; // after the pause
    double wholeMs = 0;    // after the pause
    double peerMs = 0;
    double longestStallMs = 0;
    double scrollStallMs = -1; // scrolling the full list
};

SearchFigures measureSearch(ReaderScreen& screen, const QString& file, const QString& word,
                            bool scrollList) {
    SearchFigures f;
    f.word = word;
    f.peerMs = peerSeconds(file, word) * 1000;
    ReaderViewModel* reader = screen.readerViewModel();
    PdfTextSearcher* searcher = reader->textSearcher();
    auto* bar = screen.findChild<SearchBar*>();
    auto* view = screen.findChild<TextSearchView*>();
    QElapsedTimer clock;
    double scanStart = -1, firstRow = -1, done = -1;
    const int startNumber = searcher->searchNumber();
    auto started = QObject::connect(searcher, &PdfTextSearcher::changed, [&] {
        if (scanStart < 0 && searcher->searchNumber() > startNumber &&
            searcher->searchedPageCount() == 0 && searcher->isRunning())
            scanStart = clock.nsecsElapsed() / 1e6;
    });
    auto finished = QObject::connect(searcher, &PdfTextSearcher::finished,
                                     [&] { done = clock.nsecsElapsed() / 1e6; });
    StallMeter stalls;
    clock.start();
    stalls.start();
    bar->setText(word);
    runUntil([&] {
        if (!view)
            view = screen.findChild<TextSearchView*>();
        if (firstRow < 0 && view && scanStart >= 0 && view->model()->rowCount() > 0) {
            view->list()->viewport()->repaint();
            firstRow = clock.nsecsElapsed() / 1e6;
        }
        return done >= 0 && firstRow >= 0;
    });
    f.longestStallMs = stalls.stop();
    QObject::disconnect(started);
    QObject::disconnect(finished);
    f.matches = int(searcher->matches().size());
    f.firstRowMs = firstRow - scanStart;
    f.wholeMs = done - scanStart;
    if (scrollList && view) {
        stalls.start();
        scrollThrough(view->list()->verticalScrollBar(), 240);
        f.scrollStallMs = stalls.stop();
    }
    bar->clear();
    QApplication::processEvents();
    return f;
}

struct ThumbnailFigures {
    double visiblePaintedMs = 0;
    double flingStallMs = 0;
    qint64 mostBytes = 0;
};

ThumbnailFigures measureThumbnails(ReaderScreen& screen) {
    ThumbnailFigures f;
    QElapsedTimer clock;
    clock.start();
    screen.sideViewModel()->toggleOutline(SideViewModel::kThumbnailPanel);
    ThumbnailView* view = nullptr;
    runUntil([&] {
        view = screen.findChild<ThumbnailView*>();
        return view && view->thumbnails()->rowCount() > 0 && visibleRendered(view);
    });
    view->viewport()->repaint();
    f.visiblePaintedMs = clock.nsecsElapsed() / 1e6;

    StallMeter stalls;
    stalls.start();
    scrollThrough(view->verticalScrollBar(), 120,
                  [&] { f.mostBytes = std::max(f.mostBytes, view->thumbnails()->imageBytes()); });
    runUntil([&] { return visibleRendered(view); }, 20000);
    f.mostBytes = std::max(f.mostBytes, view->thumbnails()->imageBytes());
    f.flingStallMs = stalls.stop();
    return f;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    MyApp::configureApplication();
    const QStringList args = app.arguments();
    const bool json = args.contains(QStringLiteral("--json"));
    const auto option = [&](const char* name, const char* fallback) {
        const qsizetype at = args.indexOf(QLatin1String(name));
        return at > 0 && at + 1 < args.size() ? args[at + 1] : QString::fromUtf8(fallback);
    };
    const QString word = option("--word", "indefinitely");
    const QString many = option("--many", "the");
    const std::shared_ptr<Book> book = benchBook(args);
    const QString file = book->path;
    ReaderScreen screen(book);
    screen.resize(1100, 700);
    screen.show();
    runUntil([&] { return screen.pdfViewer()->document() != nullptr; });
    screen.sideViewModel()->toggleOutline(SideViewModel::kSearchPanel);
    QApplication::processEvents();

    const SearchFigures one = measureSearch(screen, file, word, false);
    const SearchFigures lots = measureSearch(screen, file, many, true);
    const ThumbnailFigures thumbs = measureThumbnails(screen);

    QTextStream out(stdout);
    const auto ms = [](double v) { return QString::number(v, 'f', 1); };
    if (json) {
        const auto search = [&](const SearchFigures& s) {
            return QStringLiteral("{\"word\": \"%1\", \"matches\": %2, \"firstRowMs\": %3, "
                                  "\"wholeMs\": %4, \"peerMs\": %5, \"ratio\": %6, "
                                  "\"longestStallMs\": %7, \"listScrollStallMs\": %8}")
                .arg(s.word)
                .arg(s.matches)
                .arg(ms(s.firstRowMs), ms(s.wholeMs), ms(s.peerMs),
                     QString::number(s.wholeMs / s.peerMs, 'f', 2), ms(s.longestStallMs),
                     ms(s.scrollStallMs));
        };
        out << QStringLiteral("{\"file\": \"%1\", \"search\": [%2, %3], \"thumbnails\": "
                              "{\"visiblePaintedMs\": %4, \"flingStallMs\": %5, \"mostMiB\": %6}}")
                   .arg(book->name, search(one), search(lots), ms(thumbs.visiblePaintedMs),
                        ms(thumbs.flingStallMs), ms(thumbs.mostBytes / 1048576.0))
            << Qt::endl;
        return 0;
    }
    out << "file                                        " << book->name << "\n";
    for (const SearchFigures& s : {one, lots}) {
        out << "search \"" << s.word << "\": " << s.matches << " matches\n"
            << "  first result row after the pause     ms  " << ms(s.firstRowMs) << "\n"
            << "  whole document searched              ms  " << ms(s.wholeMs) << "\n"
            << "  pdftotext | grep -ic                 ms  " << ms(s.peerMs) << "   ratio "
            << QString::number(s.wholeMs / s.peerMs, 'f', 2) << "\n"
            << "  longest UI stall while searching     ms  " << ms(s.longestStallMs) << "\n";
        if (s.scrollStallMs >= 0)
            out << "  longest UI stall scrolling the list  ms  " << ms(s.scrollStallMs) << "\n";
    }
    out << "thumbnails\n"
        << "  open panel to visible ones painted   ms  " << ms(thumbs.visiblePaintedMs) << "\n"
        << "  longest UI stall flinging to the end ms  " << ms(thumbs.flingStallMs) << "\n"
        << "  most bitmap bytes held              MiB  " << ms(thumbs.mostBytes / 1048576.0)
        << Qt::endl;
    return 0;
}
