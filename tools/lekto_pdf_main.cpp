// lekto-pdf: the PDF engine from the command line, for looking at what it sees and for timing it.
#include "lekto_pdf_bench.h"
#include "lekto_pdf_edit.h"
#include "lekto_pdf_text.h"

#include "data/app_settings.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_render_service.h"
#include "pdf/pdf_text_searcher.h"
#include "utils/english_texts.h"
#include "utils/file_utils.h"
#include "utils/preferences.h"
#include "utils/process_memory.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <stdexcept>

Q_LOGGING_CATEGORY(lcCli, "lekto.pdf.cli", QtWarningMsg)

namespace {

// A command line that does not say what to do; reported like any other error.
struct BadArguments : std::runtime_error {
    using std::runtime_error::runtime_error;
};

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

const char* const kUsage =
    "usage: lekto-pdf info FILE | text FILE PAGE | search FILE TERM | "
    "render FILE PAGE OUT.png [--width W] | outline FILE | links FILE PAGE | md5 FILE | "
    "render-range FILE FIRST LAST [ZOOM [WORKERS [STRATEGY]]] | render-all FILE | "
    "bench [--json] [--quick] [--strategies | --colours] FILE... | "
    "merge, extract, rotate, delete, move, compress, encrypt, decrypt, watermark, convert, ocr "
    "(lekto-pdf --help)";

int number(const QString& text, const QString& what) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw BadArguments(LektoPdf::tr("%1 不是有效的%2").arg(text, what).toStdString());
    return value;
}

// A page number the document has; PdfError(pageOutOfRange) otherwise.
int pageArg(const PdfDocument& doc, const QString& text) {
    const int page = number(text, LektoPdf::tr("页码"));
    doc.page(page);
    return page;
}

int countNodes(const QList<PdfOutlineNode>& nodes) {
    int count = int(nodes.size());
    for (const PdfOutlineNode& node : nodes)
        count += countNodes(node.children);
    return count;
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

int info(const PdfDocument& doc) {
    nlohmann::ordered_json sizes = nlohmann::ordered_json::array();
    // MuPDF keeps sizes as floats; two decimals drop the float noise (595.280029296875).
    auto points = [](double v) { return std::round(v * 100) / 100; };
    for (const QSizeF& size : doc.pageSizes())
        sizes.push_back({points(size.width()), points(size.height())});
    int links = 0;
    for (int p = 1; p <= doc.pageCount(); ++p)
        links += int(doc.links(p).size());
    const nlohmann::ordered_json json = {{"pages", doc.pageCount()},
                                         {"outlineEntries", countNodes(doc.outline())},
                                         {"links", links},
                                         {"pageSizes", sizes}};
    out() << QString::fromStdString(json.dump(2)) << "\n";
    return 0;
}

// The lines of the page text that the match touches, joined by a space as the search joins them.
QString matchLine(const PdfPageText& text, TextRange range) {
    QStringList parts;
    for (const PdfPageText::Line& line : text.lines())
        if (line.end >= range.start && line.start < range.end)
            parts.append(text.text().mid(line.start, line.end - line.start));
    return parts.join(QLatin1Char(' '));
}

// One pass over the pages on this thread, each page's matches printed from the text just read:
// reading a page a second time for its lines cost as much as the search.
int search(const PdfDocument& doc, const QString& term) {
    if (term.simplified().isEmpty())
        throw BadArguments(LektoPdf::tr("搜索词为空").toStdString());
    for (int page = 1; page <= doc.pageCount(); ++page) {
        std::shared_ptr<const PdfPageText> text;
        try {
            text = doc.pageText(page);
        } catch (const PdfError& e) {
            // A damaged page has no text to find, as in the reader's search.
            if (e.kind() == PdfError::Kind::cancelled)
                throw;
            continue;
        }
        for (const TextRange& range : findTextMatches(text->text(), term))
            out() << page << "\t" << matchLine(*text, range) << "\n";
    }
    return 0;
}

int render(const PdfDocument& doc, const QStringList& args) {
    if (args.size() != 4 && !(args.size() == 6 && args[4] == "--width"))
        throw BadArguments(kUsage);
    const int page = pageArg(doc, args[2]);
    double scale = 1.0;
    if (args.size() == 6) {
        const int width = number(args[5], LektoPdf::tr("宽度"));
        if (width < 1 || width > 20000)
            throw BadArguments(LektoPdf::tr("宽度必须在 1 到 20000 像素之间").toStdString());
        scale = width / doc.pageSize(page).width();
    }
    if (!doc.renderPage(page, scale).save(args[3], "PNG"))
        throw BadArguments(LektoPdf::tr("无法写入：%1").arg(args[3]).toStdString());
    return 0;
}

int links(const PdfDocument& doc, int page) {
    for (const PdfLink& link : doc.links(page)) {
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

int renderRange(const std::shared_ptr<PdfDocument>& doc, const QStringList& args) {
    if (args.size() < 4)
        throw BadArguments(kUsage);
    PdfRenderService::Options options;
    options.workers = args.size() > 5 ? number(args[5], LektoPdf::tr("线程数")) : 0;
    if (args.size() > 6)
        options.strategy =
            args[6] == "direct" ? PdfRenderStrategy::direct : PdfRenderStrategy::sharedDocument;
    const double zoom = args.size() > 4 ? args[4].toDouble() : 1.0;
    if (!(zoom > 0 && zoom <= 16))
        throw BadArguments(LektoPdf::tr("缩放必须大于 0 且不超过 16").toStdString());
    PdfRenderService service(doc, options);
    QElapsedTimer timer;
    timer.start();
    renderAndWait(service, wholePages(pageArg(*doc, args[2]), pageArg(*doc, args[3]), zoom));
    out() << service.workerCount() << " workers: " << timer.elapsed() << " ms\n";
    return 0;
}

// The peak resident set of this process so far, from the kernel's own bookkeeping.
double peakRssMB() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpressionMatch m =
        QRegularExpression("VmHWM:\\s*(\\d+) kB").match(QString::fromLatin1(status.readAll()));
    return m.hasMatch() ? m.captured(1).toDouble() / 1024 : 0;
}

// Every page once at 100 % through a service with the default options (as a reader that is
// scrolled through the whole document), then the peak memory. The bench runs it in a child
// process so that nothing else it did counts.
int renderAll(const std::shared_ptr<PdfDocument>& doc) {
    PdfRenderService service(doc);
    const int failed = renderAndWait(service, wholePages(1, doc->pageCount(), 1.0));
    out() << "pages: " << doc->pageCount() << " failed: " << failed
          << " cache MB: " << QString::number(service.cacheBytes() / 1048576.0, 'f', 1)
          << "\npeak RSS MB: " << QString::number(peakRssMB(), 'f', 1) << "\n";
    return 0;
}

int run(const QStringList& args) {
    if (args.isEmpty())
        throw BadArguments(kUsage);
    const QString command = args[0];
    if (command == "bench")
        return runPdfBench(args.mid(1));
    if (const std::optional<int> code = runEditCommand(args))
        return *code;
    if (args.size() < 2)
        throw BadArguments(kUsage);
    const QString file = args[1];
    if (command == "md5") {
        const std::optional<QString> md5 = FileUtils::md5OfFile(file);
        if (!md5)
            throw BadArguments(LektoPdf::tr("无法读取：%1").arg(file).toStdString());
        out() << *md5 << "\n";
        return 0;
    }
    const std::shared_ptr<PdfDocument> doc = PdfDocument::open(file);
    if (command == "info" && args.size() == 2)
        return info(*doc);
    if (command == "text" && args.size() == 3) {
        out() << doc->pageText(pageArg(*doc, args[2]))->text() << "\n";
        return 0;
    }
    if (command == "search" && args.size() == 3)
        return search(*doc, args[2]);
    if (command == "render")
        return render(*doc, args);
    if (command == "outline" && args.size() == 2) {
        printOutline(doc->outline(), 0);
        return 0;
    }
    if (command == "links" && args.size() == 3)
        return links(*doc, pageArg(*doc, args[2]));
    if (command == "render-range")
        return renderRange(doc, args);
    if (command == "render-all" && args.size() == 2)
        return renderAll(doc);
    throw BadArguments(kUsage);
}

// Errors are one line on stderr, so scripts can show them as they are.
int fail(QString message) {
    message.replace(QRegularExpression("\\s*\\n\\s*"), " ");
    std::fprintf(stderr, "lekto-pdf: %s\n", qPrintable(message));
    return 1;
}

// English unless the program's settings choose Chinese: a tool run from scripts speaks the
// scripts' language until the user says otherwise.
void followLanguageSetting() {
    QCoreApplication::setOrganizationName(QStringLiteral("Lekto"));
    QCoreApplication::setApplicationName(QStringLiteral("Lekto"));
    const std::unique_ptr<QSettings> prefs = openPreferences();
    const bool chosen = prefs->contains(AppSettings::kGroup + QStringLiteral("/language"));
    if (!chosen || AppSettings::fromPreferences(*prefs).language == QStringLiteral("English"))
        installEnglishTexts();
}

} // namespace

int main(int argc, char** argv) {
    ProcessMemory::configure();
    // Drawing text needs fonts, which only a GUI application object provides; no window is shown.
    std::unique_ptr<QCoreApplication> app;
    if (argc > 1 && editCommandNeedsFonts(QString::fromLocal8Bit(argv[1]))) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    followLanguageSetting();
    try {
        return run(app->arguments().mid(1));
    } catch (const BadArguments& e) {
        fail(QString::fromUtf8(e.what()));
        return 2;
    } catch (const PdfError& e) {
        // The engine's own words are for the log (QT_LOGGING_RULES="lekto.pdf.cli.debug=true").
        if (!e.detail().isEmpty())
            qCDebug(lcCli, "%s", qPrintable(e.detail()));
        return fail(e.message());
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }
}
