// What showing pages costs the engine, as the reader does it: each page rendered through the
// render service at the reader's size (456 pixels wide for a Letter page at 1100 x 700), then its
// text and links read for selection and clicks.
//
//   lekto-page-text-bench [FILE] [--pages FIRST-LAST]   (default pgfmanual.pdf, pages 1-100)
//
// Prints one JSON object: the process's CPU seconds and the wall seconds for the renders, the
// texts and the links, and the three pages whose text and links cost the most CPU.
#include "pdf/pdf_document.h"
#include "pdf/pdf_render_service.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

double wallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

double rounded(double seconds) {
    return std::round(seconds * 1000) / 1000;
}

// The time spent in `work`: CPU of the whole process and wall, in seconds.
struct Spent {
    double cpu = 0;
    double wall = 0;
    template <class Work> void add(Work&& work) {
        const double cpu0 = cpuSeconds();
        const double wall0 = wallSeconds();
        work();
        cpu += cpuSeconds() - cpu0;
        wall += wallSeconds() - wall0;
    }
    QJsonObject json() const {
        return {{"cpuSeconds", rounded(cpu)}, {"wallSeconds", rounded(wall)}};
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int first = 1;
    int last = 100;
    if (const int at = int(args.indexOf(QStringLiteral("--pages")));
        at >= 0 && at + 1 < args.size()) {
        const QStringList range = args[at + 1].split(QLatin1Char('-'));
        first = range.value(0).toInt();
        last = range.value(1, range.value(0)).toInt();
        args.remove(at, 2);
    }
    const QString file = args.value(0, QStringLiteral(LEKTO_CORPUS_DIR "/real/pgfmanual.pdf"));

    Spent opening;
    std::shared_ptr<PdfDocument> document;
    opening.add([&] { document = PdfDocument::open(file); });
    last = std::min(last, document->pageCount());
    PdfRenderService service(document);
    QEventLoop loop;
    QObject::connect(&service, &PdfRenderService::rendered, &loop, &QEventLoop::quit);

    Spent rendering;
    Spent texts;
    Spent linking;
    struct Cost {
        int page;
        double cpu;
    };
    QList<Cost> costs;
    int characters = 0;
    int links = 0;
    for (int page = first; page <= last; ++page) {
        PdfRenderRequest request;
        request.pageNumber = page;
        request.scale = 456.0 / document->pageSize(page).width();
        rendering.add([&] {
            service.request(request);
            loop.exec();
        });
        const double before = texts.cpu + linking.cpu;
        texts.add([&] { characters += int(document->pageText(page)->text().size()); });
        linking.add([&] { links += int(document->links(page).size()); });
        costs.append({page, texts.cpu + linking.cpu - before});
    }
    std::sort(costs.begin(), costs.end(),
              [](const Cost& a, const Cost& b) { return a.cpu > b.cpu; });
    QJsonArray heaviest;
    for (const Cost& cost : costs.mid(0, 3))
        heaviest.append(
            QJsonObject{{"page", cost.page}, {"textAndLinksCpuSeconds", rounded(cost.cpu)}});

    const QJsonObject out{
        {"file", QFileInfo(file).fileName()},
        {"pages", QStringLiteral("%1-%2").arg(first).arg(last)},
        {"open", opening.json()},
        {"render", rendering.json()},
        {"text", texts.json()},
        {"links", linking.json()},
        {"characters", characters},
        {"linkCount", links},
        {"heaviestTextPages", heaviest},
    };
    std::printf("%s\n", QJsonDocument(out).toJson(QJsonDocument::Indented).constData());
    return 0;
}
