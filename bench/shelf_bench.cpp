// How the home screen copes with a big shelf: 500 books, each a distinct copy of a corpus PDF.
//
//   lekto-shelf-bench [--books N] [--json]
//
// Measures, in a private home directory:
//   - start to the shelf first painted (the window, the shelf read, the first card drawn);
//   - until every visible cover is shown, with an empty cover cache (cold) and a filled one (warm);
//   - the longest stall of the UI thread while covers load (a 1 ms timer's longest gap).
#include "app/my_app.h"
#include "data/cover_loader.h"
#include "pdf/pdf_document.h"
#include "ui/home/book_card.h"
#include "ui/home/bookshelf_widget.h"
#include "ui/home/cover.h"
#include "ui/home/dashboard_screen.h"
#include "ui/home/vm/app_scope.h"
#include "ui/home/vm/dashboard_view_model.h"
#include "utils/file_utils.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

namespace {

QElapsedTimer processClock;

// The longest gap between ticks of a 1 ms timer: how long the UI thread was busy at a stretch.
class StallMeter : public QObject {
public:
    StallMeter() {
        _timer.setInterval(1);
        connect(&_timer, &QTimer::timeout, this, [this] {
            const qint64 now = _clock.nsecsElapsed();
            _longest = std::max(_longest, now - _last);
            _last = now;
        });
        _clock.start();
        _timer.start();
    }
    double longestMs() const { return _longest / 1e6; }

private:
    QTimer _timer;
    QElapsedTimer _clock;
    qint64 _last = 0;
    qint64 _longest = 0;
};

// Writes `count` copies of `source` that differ in a trailing comment, so that each has its own
// digest and its own cover, and stores them as the shelf.
void makeShelf(const QString& source, int count, const QString& folder) {
    QFile in(source);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    QList<BookPtr> books;
    for (int i = 0; i < count; ++i) {
        const QString path =
            folder + QStringLiteral("/book-%1.pdf").arg(i, 3, 10, QLatin1Char('0'));
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        out.write(QStringLiteral("\n%% copy %1\n").arg(i).toUtf8());
        out.close();
        auto book = std::make_shared<Book>();
        book->path = path;
        book->name = QStringLiteral("book-%1").arg(i, 3, 10, QLatin1Char('0'));
        book->md5 = FileUtils::md5OfFile(path).value_or(QString());
        books << book;
    }
    BookRepository(QStringLiteral("bookshelf")).saveBooks(books);
}

QList<BookCard*> visibleCards(BookshelfWidget* shelf) {
    QList<BookCard*> out;
    const QRect viewport = shelf->scrollArea()->viewport()->rect();
    for (BookCard* card : shelf->cards())
        if (viewport.intersects(
                QRect(card->mapTo(shelf->scrollArea()->viewport(), QPoint()), card->size())))
            out << card;
    return out;
}

// Runs the event loop until every visible card shows its cover; returns the milliseconds taken.
double waitForVisibleCovers(BookshelfWidget* shelf) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 120000) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        const QList<BookCard*> cards = visibleCards(shelf);
        if (!cards.isEmpty() && std::none_of(cards.begin(), cards.end(),
                                             [](BookCard* c) { return c->cover()->isLoading(); }))
            return clock.nsecsElapsed() / 1e6;
    }
    return -1;
}

// Waits until the first card has painted; returns the process-clock time in ms.
double firstCardPaint(QWidget& window) {
    while (processClock.elapsed() < 60000) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!window.findChildren<BookCard*>().isEmpty())
            break;
    }
    // The cards' first paint; it also starts their covers loading.
    for (BookCard* card : window.findChildren<BookCard*>())
        if (card->isVisible())
            card->repaint();
    return processClock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    processClock.start();
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qunsetenv(var);
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool json = args.contains(QStringLiteral("--json"));
    const int booksAt = int(args.indexOf(QStringLiteral("--books")));
    const int count = booksAt > 0 ? args.value(booksAt + 1).toInt() : 500;
    MyApp::configureApplication();

    QDir(home.path()).mkpath(QStringLiteral("books"));
    makeShelf(QStringLiteral(LEKTO_CORPUS_DIR "/real/ctex.pdf"), count,
              home.filePath(QStringLiteral("books")));

    // Cold: the program as it starts, with an empty cover cache.
    processClock.restart();
    MyApp window;
    window.showCentred();
    const double firstPaint = firstCardPaint(window);
    BookshelfWidget* shelf = window.findChild<BookshelfWidget*>();
    StallMeter coldStalls;
    const double cold = waitForVisibleCovers(shelf);
    const double coldStall = coldStalls.longestMs();
    const int visible = int(visibleCards(shelf).size());

    // Warm: a second shelf over the same, now filled, cache.
    DashboardViewModel warmModel(std::make_unique<BookRepository>(QStringLiteral("bookshelf")));
    CoverLoader warmLoader(CoverCache(), [](const QString& path, int width) {
        return PdfDocument::open(path)->renderCover(width);
    });
    DashboardScreen warmScreen(&warmModel, &warmLoader);
    warmScreen.resize(window.size());
    warmScreen.show();
    firstCardPaint(warmScreen);
    StallMeter warmStalls;
    BookshelfWidget* warmShelf = warmScreen.shelf();
    const double warm = waitForVisibleCovers(warmShelf);

    QTextStream out(stdout);
    if (json) {
        out << QStringLiteral("{\"books\": %1, \"visibleCards\": %2, \"firstPaintMs\": %3, "
                              "\"coldCoversMs\": %4, \"warmCoversMs\": %5, \"longestStallMs\": %6}")
                   .arg(count)
                   .arg(visible)
                   .arg(firstPaint, 0, 'f', 1)
                   .arg(cold, 0, 'f', 1)
                   .arg(warm, 0, 'f', 1)
                   .arg(std::max(coldStall, warmStalls.longestMs()), 0, 'f', 1)
            << Qt::endl;
    } else {
        out << "books on the shelf               " << count << "\n"
            << "visible cards                    " << visible << "\n"
            << "start to shelf painted       ms  " << QString::number(firstPaint, 'f', 1) << "\n"
            << "visible covers, cold cache   ms  " << QString::number(cold, 'f', 1) << "\n"
            << "visible covers, warm cache   ms  " << QString::number(warm, 'f', 1) << "\n"
            << "longest UI stall, cold       ms  " << QString::number(coldStall, 'f', 1) << "\n"
            << "longest UI stall, warm       ms  "
            << QString::number(warmStalls.longestMs(), 'f', 1) << Qt::endl;
    }
    return 0;
}
