// Text recognition of a scan against ocrmypdf in the same run.
//
//   lekto-ocr-bench [--pages N] [--first P] [--lang L] [--dpi D] [--no-peer] [--keep]
//
// A scan of N pages of source2e.pdf from page P (default 20 from 10) at D dpi (default 300), made
// with our engine and QPdfWriter, then, each as a whole process under /usr/bin/time:
//   - `lekto-pdf ocr SCAN OUT --lang L` (default chi_sim+eng), with its default of pages at once
//     (2 for these pages: what its memory budget allows);
//   - `ocrmypdf -l L --output-type pdf --jobs CORES SCAN OUT` (the same languages, a job per core
//     as by default, no PDF/A conversion, which our output does not do either);
// and for each: the wall time, pages per second, the peak resident memory, and the word
// accuracy of its text layer against the original pages' text (read by our engine). Printed as
// one JSON object. --no-peer skips ocrmypdf (for a long scan measured for memory alone); --keep
// leaves the scan and the outputs in the folder the report names.
#include "pdf/pdf_document.h"
#include "support/scanned_pdf.h"
#include "support/word_accuracy.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace {

struct Measure {
    double seconds = 0;
    double peakMB = 0;
    double accuracy = 0;
    QString error;
};

// Runs `program` under GNU time for its peak memory; the accuracy of `out` against the source.
Measure measure(const QString& program, const QStringList& args, const QString& out,
                const QString& source, int first, int count) {
    Measure m;
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral("/usr/bin/time"),
                  QStringList{"-f", "LEKTO_PEAK_KB=%M", program} + args);
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        m.error = QString::fromUtf8(process.readAllStandardError()).right(400);
        return m;
    }
    m.seconds = timer.elapsed() / 1000.0;
    const QRegularExpressionMatch peak =
        QRegularExpression("LEKTO_PEAK_KB=(\\d+)")
            .match(QString::fromUtf8(process.readAllStandardError()));
    m.peakMB = peak.hasMatch() ? peak.captured(1).toDouble() / 1024 : 0;
    const auto original = PdfDocument::open(source);
    const auto result = PdfDocument::open(out);
    QString reference, recognised;
    for (int i = 0; i < count; ++i) {
        reference += original->pageText(first + i)->text() + QLatin1Char('\n');
        recognised += result->pageText(i + 1)->text() + QLatin1Char('\n');
    }
    m.accuracy = word_accuracy::accuracy(reference, recognised);
    return m;
}

QJsonObject json(const Measure& m, int pages) {
    if (!m.error.isEmpty())
        return {{"error", m.error}};
    return {{"seconds", m.seconds},
            {"pagesPerSecond", m.seconds > 0 ? pages / m.seconds : 0},
            {"peakRssMB", m.peakMB},
            {"wordAccuracy", m.accuracy}};
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto option = [&](const QString& name, const QString& fallback) {
        const int i = args.indexOf(name);
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
    };
    const int count = option("--pages", "20").toInt();
    const int first = option("--first", "10").toInt();
    const QString languages = option("--lang", "chi_sim+eng");
    const double dpi = option("--dpi", "300").toDouble();
    const QString source = QStringLiteral(LEKTO_CORPUS_DIR "/real/source2e.pdf");
    const QString lektoPdf = QStringLiteral(LEKTO_BINARY_DIR "/tools/lekto-pdf");

    QTemporaryDir dir;
    dir.setAutoRemove(!args.contains("--keep"));
    const QString scan = dir.filePath("scan.pdf");
    QList<int> pages;
    for (int i = 0; i < count; ++i)
        pages.append(first + i);
    scanned_pdf::write(source, pages, scan, dpi);

    QJsonObject report{{"file", "source2e.pdf"}, {"pages", count},
                       {"first", first},         {"dpi", dpi},
                       {"languages", languages}, {"cores", QThread::idealThreadCount()},
                       {"folder", dir.path()}};
    const Measure lekto =
        measure(lektoPdf, {"ocr", scan, dir.filePath("lekto.pdf"), "--lang", languages},
                dir.filePath("lekto.pdf"), source, first, count);
    report["lekto"] = json(lekto, count);
    if (!args.contains("--no-peer")) {
        const Measure peer = measure("ocrmypdf",
                                     {"-l", languages, "--output-type", "pdf", "--jobs",
                                      QString::number(QThread::idealThreadCount()), "--quiet", scan,
                                      dir.filePath("peer.pdf")},
                                     dir.filePath("peer.pdf"), source, first, count);
        report["ocrmypdf"] = json(peer, count);
        if (lekto.error.isEmpty() && peer.error.isEmpty() && peer.seconds > 0)
            report["timeRatio"] = lekto.seconds / peer.seconds;
    }
    std::printf("%s\n", QJsonDocument(report).toJson().constData());
    return 0;
}
