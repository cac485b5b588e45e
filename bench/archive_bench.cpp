// How annotation archives scale with their number of pages.
//
//   lekto-archive-bench [--pages N]... [--compare]
//
// For each size (default 10 000 and 100 000 pages, one pen stroke of three points and every tenth
// page a highlight), in a private home directory:
//   - load: ArchiveRepository::loadArchive of the file, as a tab opening the book does;
//   - lookup: every page's stroke and marker list found once, as the page overlays do;
//   - save: the whole archive written back through ArchiveSaver, as closing or quitting does.
// Each time is the best of three runs. Linear work shows as a ratio near the ratio of the sizes.
// --compare also times the JSON library's own parser on the same text, the way archives were
// read before (quadratic in the number of pages: slow at 100 000).
#include "data/archive_saver.h"
#include "data/repositories/archive_repository.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

QByteArray archiveText(int pages) {
    QByteArray strokes, markers;
    for (int page = 1; page <= pages; ++page) {
        const QByteArray n = QByteArray::number(page);
        strokes += (page > 1 ? "," : "") + ('"' + n + "\":[") +
                   R"({"paint":{"color":4280391411,"style":"PaintingStyle.stroke",)"
                   R"("strokeWidth":1.5,"alpha":255},"points":[[10.0,20.0],[30.5,40.25],)"
                   R"([50.0,60.0]],"pageNumber":)" +
                   n + R"(,"tool":{"type":"pen"},"timestamp":1740837909123}])";
        if (page % 10 == 0)
            markers += (markers.isEmpty() ? "" : ",") + ('"' + n + "\":[") +
                       R"({"timestamp":"2025-03-01 14:06:00.500","paint":{"color":3003116347,)"
                       R"("style":"PaintingStyle.fill","strokeWidth":0.0,"alpha":178},)"
                       R"("points":[],"pageNumber":)" +
                       n + R"(,"tool":{"type":"highlight"}}])";
    }
    return R"({"version":0,"dateCreated":"2025-03-01T14:05:09.123","dateModified":null,)"
           R"("markers":{)" +
           markers + R"(},"strokes":{)" + strokes + "}}";
}

// The best of three runs, in milliseconds.
double bestMs(const std::function<void()>& work) {
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer clock;
        clock.start();
        work();
        best = std::min(best, clock.nsecsElapsed() / 1e6);
    }
    return best;
}

struct Figures {
    int pages;
    double loadMs, lookupMs, saveMs, libraryParseMs;
};

Figures measure(int pages, bool compare) {
    const QString md5 = QStringLiteral("0123456789abcdef0123456789abcdef");
    const QString path = ArchiveRepository::archivePath(md5);
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray text = archiveText(pages);
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
    }
    Book book;
    book.md5 = md5;
    Figures f{pages, 0, 0, 0, -1};
    std::shared_ptr<Archive> archive;
    f.loadMs =
        bestMs([&] { archive = std::make_shared<Archive>(ArchiveRepository().loadArchive(book)); });
    if (archive->strokes.size() != pages)
        qFatal("the archive did not load: %lld pages", qlonglong(archive->strokes.size()));
    f.lookupMs = bestMs([&] {
        qsizetype found = 0;
        for (int page = 1; page <= pages; ++page) {
            found += archive->strokes.list(page)->size();
            found += archive->markers.contains(page);
        }
        if (found != pages + pages / 10)
            qFatal("lookup found %lld", qlonglong(found));
    });
    f.saveMs = bestMs([&] {
        ArchiveSaver saver(path, archive);
        saver.scheduleSave();
        if (!saver.flush())
            qFatal("the save failed");
    });
    if (compare)
        f.libraryParseMs = bestMs([&] {
            const ordered_json parsed = ordered_json::parse(text.cbegin(), text.cend());
            (void)parsed;
        });
    return f;
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    QCoreApplication app(argc, argv);

    QList<int> sizes;
    bool compare = false;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--pages") && i + 1 < args.size())
            sizes << args[++i].toInt();
        else if (args[i] == QStringLiteral("--compare"))
            compare = true;
    }
    if (sizes.isEmpty())
        sizes = {10000, 100000};

    QTextStream out(stdout);
    out << "pages\tload ms\tlookup ms\tsave ms" << (compare ? "\tlibrary parse ms" : "") << '\n';
    QList<Figures> all;
    for (int pages : sizes) {
        const Figures f = measure(pages, compare);
        all << f;
        out << f.pages << '\t' << f.loadMs << '\t' << f.lookupMs << '\t' << f.saveMs;
        if (compare)
            out << '\t' << f.libraryParseMs;
        out << Qt::endl;
    }
    for (qsizetype i = 1; i < all.size(); ++i) {
        const Figures& a = all[i - 1];
        const Figures& b = all[i];
        out << "ratio " << b.pages << '/' << a.pages << " (sizes " << double(b.pages) / a.pages
            << "): load " << b.loadMs / a.loadMs << ", lookup " << b.lookupMs / a.lookupMs
            << ", save " << b.saveMs / a.saveMs;
        if (compare)
            out << ", library parse " << b.libraryParseMs / a.libraryParseMs;
        out << Qt::endl;
    }
    return 0;
}
