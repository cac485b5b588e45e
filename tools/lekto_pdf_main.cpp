// lekto-pdf: the PDF engine from the command line, for looking at what it sees and for timing it.
#include "lekto_pdf_bench.h"

#include "pdf/pdf_document.h"
#include "pdf/pdf_render_service.h"
#include "pdf/pdf_text_searcher.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <functional>

namespace {

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

int usage() {
    std::fputs("usage: lekto-pdf COMMAND ...\n"
               "  info FILE                      pages, title, page sizes\n"
               "  md5 FILE                       digest of the whole file\n"
               "  text FILE [FIRST [LAST]]       page text, pages separated by form feeds\n"
               "  render FILE PAGE OUT.png [ZOOM [DPR]]\n"
               "  cover FILE OUT.png [WIDTH]     page 1 at WIDTH pixels (200)\n"
               "  render-range FILE FIRST LAST [ZOOM [WORKERS [STRATEGY]]]\n"
               "                                 pages through the render service, timed\n"
               "  outline FILE                   the outline tree\n"
               "  links FILE PAGE                the links of a page\n"
               "  search FILE TEXT               matches per page\n"
               "  bench [CORPUS_DIR] [--quick]   the engine's benchmark against mutool and "
               "pdftotext\n",
               stderr);
    return 2;
}

void printOutline(const QList<PdfOutlineNode>& nodes, int depth) {
    for (const PdfOutlineNode& node : nodes) {
        out() << QString(depth * 2, QLatin1Char(' ')) << node.title;
        if (node.destination)
            out() << "  -> p" << node.destination->pageNumber;
        else if (!node.url.isEmpty())
            out() << "  -> " << node.url;
        out() << "\n";
        printOutline(node.children, depth + 1);
    }
}

int run(const QStringList& args) {
    if (args.isEmpty())
        return usage();
    const QString command = args[0];
    if (command == "bench")
        return runPdfBench(args.mid(1));
    if (args.size() < 2)
        return usage();
    const QString file = args[1];
    if (command == "md5") {
        out() << PdfDocument::fileMd5(file) << "\n";
        return 0;
    }
    const std::shared_ptr<PdfDocument> doc = PdfDocument::open(file);
    if (command == "info") {
        doc->pageSizes(); // one pass over the page tree
        out() << "pages: " << doc->pageCount() << "\ntitle: " << doc->title() << "\n";
        for (int p = 1; p <= doc->pageCount(); ++p) {
            const PdfPageGeometry& g = doc->page(p);
            out() << "page " << p << ": " << g.size.width() << " x " << g.size.height()
                  << " rotate " << g.rotation << (doc->isPageBroken(p) ? " broken" : "") << "\n";
        }
        return 0;
    }
    if (command == "text") {
        const int first = args.size() > 2 ? args[2].toInt() : 1;
        const int last = args.size() > 3 ? args[3].toInt() : doc->pageCount();
        for (int p = first; p <= last; ++p)
            out() << doc->pageText(p)->text() << "\n\f";
        return 0;
    }
    if (command == "render" && args.size() >= 4) {
        const double zoom = args.size() > 4 ? args[4].toDouble() : 1.0;
        const double dpr = args.size() > 5 ? args[5].toDouble() : 1.0;
        return doc->renderPage(args[2].toInt(), zoom, dpr).save(args[3]) ? 0 : 1;
    }
    if (command == "render-range" && args.size() >= 4) {
        PdfRenderService::Options options;
        options.workers = args.size() > 5 ? args[5].toInt() : 0;
        if (args.size() > 6)
            options.strategy = args[6] == "perWorkerDocument" ? PdfRenderStrategy::perWorkerDocument
                               : args[6] == "direct"          ? PdfRenderStrategy::direct
                                                              : PdfRenderStrategy::sharedDocument;
        PdfRenderService service(doc, options);
        const double zoom = args.size() > 4 ? args[4].toDouble() : 1.0;
        int left = 0;
        QEventLoop loop;
        QObject::connect(&service, &PdfRenderService::rendered, [&](const PdfRenderResult& r) {
            if (!r.error.isEmpty())
                out() << "page " << r.request.pageNumber << ": " << r.error << "\n";
            if (--left == 0)
                loop.quit();
        });
        QElapsedTimer timer;
        timer.start();
        for (int p = args[2].toInt(); p <= args[3].toInt(); ++p, ++left) {
            PdfRenderRequest request;
            request.pageNumber = p;
            request.scale = zoom;
            service.request(request);
        }
        if (left > 0)
            loop.exec();
        out() << service.workerCount() << " workers: " << timer.elapsed() << " ms\n";
        return 0;
    }
    if (command == "cover" && args.size() >= 3)
        return doc->renderCover(args.size() > 3 ? args[3].toInt() : 200).save(args[2]) ? 0 : 1;
    if (command == "outline") {
        printOutline(doc->outline(), 0);
        return 0;
    }
    if (command == "links" && args.size() >= 3) {
        for (const PdfLink& link : doc->links(args[2].toInt())) {
            const QRectF& r = link.rect;
            out() << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << " ";
            if (!link.url.isEmpty())
                out() << link.url;
            else if (link.destination)
                out() << "p" << link.destination->pageNumber << " @" << link.destination->point.x()
                      << "," << link.destination->point.y();
            out() << "\n";
        }
        return 0;
    }
    if (command == "search" && args.size() >= 3) {
        PdfTextSearcher searcher(doc);
        searcher.setDebounceInterval(0);
        QEventLoop loop;
        QObject::connect(&searcher, &PdfTextSearcher::pageSearched, [&](int page, int count) {
            if (count > 0)
                out() << "page " << page << ": " << count << "\n";
        });
        QObject::connect(&searcher, &PdfTextSearcher::finished, &loop, &QEventLoop::quit);
        searcher.startSearch(args[2]);
        loop.exec();
        out() << "matches: " << searcher.matches().size() << "\n";
        return 0;
    }
    return usage();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        return run(app.arguments().mid(1));
    } catch (const PdfError& e) {
        std::fprintf(stderr, "lekto-pdf: %s\n", e.what());
        if (!e.detail().isEmpty())
            std::fprintf(stderr, "  (%s)\n", qPrintable(e.detail()));
        return 1;
    }
}
