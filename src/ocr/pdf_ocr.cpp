#include "ocr/pdf_ocr.h"

#include "ocr/ocr_engine.h"
#include "ocr/ocr_page_text.h"
#include "pdf/pdf_document.h"
#include "pdf/tools/page_selection.h"
#include "pdf/tools/text_layer_writer.h"
#include "utils/work_pool.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>

namespace ocr {

namespace {

// Pages larger than this many pixels at the asked resolution (an A0 scan) are read at less, so
// that a worker's image stays in the tens of MB.
constexpr double kMaxPagePixels = 40e6;
// What the workers together may hold, so that a run stays within about 500 MB beside the rest of
// the process (the engine's caches, the output document, the program: some 120-150 MB measured):
// a worker holds its models (about 55 MB for Chinese and English, most of it tables Tesseract
// makes for every character it knows) and about five bytes per pixel of its page (Tesseract's
// copies of the image and its layout of it); measured on 300 dpi Letter pages of dense text,
// about 96 MB a worker. Three such workers take a long scan to about 430-460 MB; four passed
// 520 MB.
constexpr double kWorkBudgetBytes = 370e6;
constexpr double kBytesPerPixel = 5;
constexpr double kModelBytes = 55e6;

double scaleFor(QSizeF size, double dpi) {
    const double area = std::max(1.0, size.width() * size.height());
    return std::min(dpi / 72, std::sqrt(kMaxPagePixels / area));
}

// As many workers as the cores, and no more than the memory budget holds for pages of this size.
int workerCount(const PdfDocument& doc, int firstPage, const RecognitionOptions& options) {
    if (options.workers > 0)
        return options.workers;
    const QSizeF size = doc.pageSize(firstPage);
    const double scale = scaleFor(size, options.dpi);
    const double perWorker =
        size.width() * size.height() * scale * scale * kBytesPerPixel + kModelBytes;
    return std::clamp(int(kWorkBudgetBytes / perWorker), 1, QThread::idealThreadCount());
}

// What the workers of one run share with the thread that waits for them.
struct Run {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<int, OcrPage> ready; // by index into the pages
    std::optional<PdfError> error;
    int claimed = 0;
    int delivered = 0;
    // Pages taken ahead of the one delivered next at most: a page that takes long must not let
    // the others pile up their results behind it.
    int ahead = 0;
    int running = 0;
    std::atomic_bool cancel = false;
};

} // namespace

QString installedDefaultLanguages() {
    const QStringList installed = OcrEngine::installedLanguages();
    QStringList chosen;
    for (const QString& code : kDefaultLanguages.split(QLatin1Char('+')))
        if (installed.contains(code))
            chosen.append(code);
    return chosen.join(QLatin1Char('+'));
}

OcrPage recognisePage(PdfDocument& doc, int pageNumber, OcrEngine& engine, double dpi,
                      const std::atomic_bool& cancel) {
    const double scale = scaleFor(doc.pageSize(pageNumber), dpi);
    // Grey from the start: the colour image is four times larger and not needed while the page
    // is read.
    OcrPage page = engine.recognise(doc.renderPageGray(pageNumber, scale), scale, &cancel);
    page.pageNumber = pageNumber;
    return page;
}

namespace {

// Every character of the page as a run of its own, from where it starts along its line to where
// the next one starts, so that selecting a word marks exactly the printed word whatever the
// widths of its letters.
QList<pdftools::LayerWord> layerWords(const OcrPage& page) {
    const double radians = page.rotation * M_PI / 180;
    const QPointF along(std::cos(radians), std::sin(radians));
    auto position = [&](QPointF p) { return QPointF::dotProduct(p, along); };
    auto span = [&](const QRectF& box) {
        const double a = position(box.topLeft()), b = position(box.bottomRight());
        const double c = position(box.topRight()), d = position(box.bottomLeft());
        return std::pair(std::min({a, b, c, d}), std::max({a, b, c, d}));
    };
    QList<pdftools::LayerWord> result;
    for (int w = 0; w < page.words.size(); ++w) {
        const OcrWord& word = page.words[w];
        const double size = word.lineHeight > 0 ? word.lineHeight : word.box.height();
        const double start = position(word.origin);
        for (int i = 0; i < word.chars.size(); ++i) {
            const auto [from, to] = span(word.chars[i].box);
            const double end = i + 1 < word.chars.size() ? span(word.chars[i + 1].box).first : to;
            if (end > from)
                result.append({word.chars[i].text, word.origin + along * (from - start), end - from,
                               size, page.rotation});
        }
        // A space where the word ends: text extraction measures a character up to the one after
        // it, so the word's last letter reaches the end of the printed word, and the words of a
        // line come out apart.
        if (!spaceFollows(page, w))
            continue;
        const double end = span(word.box).second;
        result.append({QStringLiteral(" "), word.origin + along * (end - start), size / 4, size,
                       page.rotation});
    }
    return result;
}

// Leaves out the words over text the page already shows (its print, or a layer another program
// gave it), so that recognising such a page again does not give its text twice.
void dropWordsOverText(OcrPage& page, const QList<QRectF>& text) {
    if (text.isEmpty())
        return;
    page.words.removeIf([&](const OcrWord& word) {
        return std::any_of(text.begin(), text.end(), [&](const QRectF& box) {
            return word.box.contains(box.center()) || box.contains(word.box.center());
        });
    });
}

void work(const std::shared_ptr<Run>& run, const std::shared_ptr<PdfDocument>& doc,
          const QList<int>& pages, const RecognitionOptions& options) {
    auto finish = [&](std::optional<PdfError> error) {
        std::lock_guard lock(run->mutex);
        if (error && !run->error)
            run->error = std::move(error);
        --run->running;
        run->changed.notify_all();
    };
    try {
        OcrEngine engine(options.languages);
        for (;;) {
            int index = 0;
            {
                std::unique_lock lock(run->mutex);
                run->changed.wait(lock, [&] {
                    return run->cancel || run->error || run->claimed >= pages.size() ||
                           run->claimed - run->delivered < run->ahead;
                });
                if (run->cancel || run->error || run->claimed >= pages.size())
                    break;
                index = run->claimed++;
            }
            OcrPage page = recognisePage(*doc, pages[index], engine, options.dpi, run->cancel);
            std::lock_guard lock(run->mutex);
            run->ready.emplace(index, std::move(page));
            run->changed.notify_all();
        }
    } catch (const PdfError& e) {
        finish(e);
        return;
    } catch (const std::exception& e) {
        finish(PdfError(PdfError::Kind::other, PdfError::tr("文字识别失败"),
                        QString::fromUtf8(e.what())));
        return;
    }
    finish(std::nullopt);
}

} // namespace

void recognisePages(const std::shared_ptr<PdfDocument>& doc, const QList<int>& pages,
                    const RecognitionOptions& options, const std::function<void(OcrPage&&)>& onPage,
                    const pdftools::Progress& progress) {
    OcrEngine::checkLanguages(options.languages);
    if (pages.isEmpty())
        return;
    const int workers = std::min(int(pages.size()), workerCount(*doc, pages.front(), options));
    auto run = std::make_shared<Run>();
    run->running = workers;
    run->ahead = 2 * workers;
    for (int i = 0; i < workers; ++i)
        workPool()->start([run, doc, pages, options] { work(run, doc, pages, options); });

    // Whatever way this returns, the workers have stopped first.
    struct Stop {
        Run& run;
        ~Stop() {
            std::unique_lock lock(run.mutex);
            run.cancel = true;
            run.changed.notify_all();
            run.changed.wait(lock, [&] { return run.running == 0; });
        }
    } stop{*run};

    for (int delivered = 0; delivered < pages.size(); ++delivered) {
        OcrPage page;
        {
            std::unique_lock lock(run->mutex);
            for (;;) {
                if (progress.cancelled && progress.cancelled())
                    throw pdftools::PdfToolCancelled();
                if (run->error)
                    throw *run->error;
                if (const auto it = run->ready.find(delivered); it != run->ready.end()) {
                    page = std::move(it->second);
                    run->ready.erase(it);
                    run->delivered = delivered + 1;
                    run->changed.notify_all();
                    break;
                }
                // The cancel callback is asked, not signalled: look at it a few times a second.
                run->changed.wait_for(lock, std::chrono::milliseconds(100));
            }
        }
        onPage(std::move(page));
        if (progress.report)
            progress.report(delivered + 1, int(pages.size()));
    }
}

int makeSearchable(const QString& input, const SearchableOptions& options,
                   const pdftools::Output& output, const pdftools::Progress& progress) {
    OcrEngine::checkLanguages(options.recognition.languages);
    pdftools::TextLayerWriter writer(input, options.password, output, OcrEngine::glyphlessFont());
    const std::shared_ptr<PdfDocument> doc = PdfDocument::open(input, options.password);
    QList<int> chosen;
    if (options.pages.trimmed().isEmpty()) {
        for (int p = 1; p <= doc->pageCount(); ++p)
            chosen.append(p);
    } else {
        const PageSelection selection = PageSelection::parse(options.pages, doc->pageCount());
        if (!selection.isValid())
            throw PdfError(PdfError::Kind::pageOutOfRange, selection.error());
        chosen = selection.pages();
        std::sort(chosen.begin(), chosen.end());
        chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    }
    QList<int> pages;
    for (int p : chosen) {
        if (progress.cancelled && progress.cancelled())
            throw pdftools::PdfToolCancelled();
        if (options.redo || doc->pageText(p)->text().trimmed().isEmpty())
            pages.append(p);
    }
    int layered = 0;
    recognisePages(
        doc, pages, options.recognition,
        [&](OcrPage&& page) {
            if (options.redo) {
                writer.removeEarlierLayer(page.pageNumber);
                dropWordsOverText(page, writer.textBoxes(page.pageNumber));
            }
            const QList<pdftools::LayerWord> words = layerWords(page);
            writer.addWords(page.pageNumber, words);
            layered += words.isEmpty() ? 0 : 1;
        },
        progress);
    if (progress.cancelled && progress.cancelled())
        throw pdftools::PdfToolCancelled();
    writer.finish();
    return layered;
}

} // namespace ocr
