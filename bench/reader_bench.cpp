// How the reader feels on a heavy manual.
//
//   lekto-reader-bench [FILE] [--pages N] [--json]
//
// Opens the file in a reader tab (1100 x 700, offscreen) and measures:
//   - from making the tab to the first page painted sharp;
//   - scrolling through N pages (default 100) at a steady 60 frames a second: the longest time the
//     UI thread spent on one frame (scroll, paint and the render results it handled), and how
//     many pages were ever shown as a placeholder instead of their bitmap at the current zoom.
#include "app/my_app.h"
#include "pdf/pdf_render_service.h"
#include "reader_bench_support.h"
#include "ui/viewer/widgets/custom_pdf_viewer.h"
#include "ui/viewer/widgets/reader_screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTextStream>

namespace {} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    MyApp::configureApplication();
    const QStringList args = app.arguments();
    const bool json = args.contains(QStringLiteral("--json"));
    const int pagesAt = int(args.indexOf(QStringLiteral("--pages")));
    const int pages = pagesAt > 0 ? args.value(pagesAt + 1).toInt() : 100;
    const std::shared_ptr<Book> book = benchBook(args);

    QElapsedTimer clock;
    clock.start();
    ReaderScreen screen(book);
    screen.resize(1100, 700);
    screen.show();
    PdfView* view = screen.pdfViewer();
    while (clock.elapsed() < 60000 && !(view->document() && pageSharp(view, 1)))
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    view->viewport()->repaint();
    const double firstSharpMs = clock.nsecsElapsed() / 1e6;

    // Scroll at a steady speed: `pages` pages in pages/10 seconds.
    const int start = view->verticalScrollBar()->value();
    const int end = int(view->pageRectInView(1 + pages).top()) + start;
    const int frames = pages * 6;
    const double step = double(end - start) / frames;
    double longestFrameMs = 0;
    QElapsedTimer frameClock;
    for (int frame = 1; frame <= frames; ++frame) {
        frameClock.start();
        view->verticalScrollBar()->setValue(start + int(frame * step));
        view->viewport()->repaint();
        QApplication::processEvents(QEventLoop::AllEvents);
        longestFrameMs = std::max(longestFrameMs, frameClock.nsecsElapsed() / 1e6);
        // The rest of the 16.7 ms frame is idle time in which the workers render.
        while (frameClock.nsecsElapsed() < 16'666'667)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 2);
    }
    const int placeholders = int(view->placeholderPages().size());

    QTextStream out(stdout);
    if (json) {
        out << QStringLiteral("{\"file\": \"%1\", \"firstSharpPageMs\": %2, \"pagesScrolled\": %3, "
                              "\"longestUiFrameMs\": %4, \"placeholderPages\": %5}")
                   .arg(book->name)
                   .arg(firstSharpMs, 0, 'f', 1)
                   .arg(pages)
                   .arg(longestFrameMs, 0, 'f', 1)
                   .arg(placeholders)
            << Qt::endl;
    } else {
        out << "file                               " << book->name << "\n"
            << "tab to first page sharp       ms   " << QString::number(firstSharpMs, 'f', 1)
            << "\n"
            << "pages scrolled at 60 fps           " << pages << "\n"
            << "longest UI-thread frame       ms   " << QString::number(longestFrameMs, 'f', 1)
            << "\n"
            << "pages shown as placeholders        " << placeholders << Qt::endl;
    }
    return 0;
}
