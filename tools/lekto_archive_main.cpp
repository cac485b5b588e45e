// lekto-archive: looks at annotation archives the way the program does.
//   lekto-archive check FILE   reads FILE with the program's reader and prints the archive as the
//                              program would write it (exit 0), or the reader's error (exit 1)
//   lekto-archive path PDF     prints where the program keeps the annotations of PDF
//   lekto-archive export-notes PDF OUT
//                              writes the notes the program keeps for PDF to OUT as Markdown
//   lekto-archive --help       prints the above in short

#include "data/notes_markdown.h"
#include "data/repositories/archive_repository.h"
#include "pdf/pdf_error.h"
#include "utils/file_utils.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

constexpr char kUsage[] = "usage: lekto-archive check FILE\n       lekto-archive path PDF\n"
                          "       lekto-archive export-notes PDF OUT\n";

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

int check(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(fileName), qPrintable(file.errorString()));
        return 2;
    }
    QString error;
    const std::optional<Archive> archive = ArchiveRepository::decode(file.readAll(), &error);
    if (!archive) {
        std::printf("%s\n", error.toUtf8().constData());
        return 1;
    }
    std::printf("%s\n", archive->toText().constData());
    return 0;
}

int path(const QString& pdf) {
    const std::optional<QString> md5 = FileUtils::md5OfFile(pdf);
    if (!md5) {
        std::fprintf(stderr, "%s: cannot be read\n", qPrintable(pdf));
        return 2;
    }
    std::printf("%s\n", qPrintable(ArchiveRepository::archivePath(*md5)));
    return 0;
}

int exportNotes(const QString& pdf, const QString& output) {
    try {
        const std::shared_ptr<PdfDocument> document = PdfDocument::open(pdf);
        Book book;
        book.path = document->path();
        if (const std::optional<QString> md5 = FileUtils::md5OfFile(pdf))
            book.md5 = *md5;
        const Archive archive = ArchiveRepository().loadArchive(book);
        if (const std::optional<QString> failed =
                NotesMarkdown::write(*document, archive, output)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(output), qPrintable(*failed));
            return 1;
        }
        return 0;
    } catch (const PdfError& error) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(pdf), qPrintable(error.message()));
    } catch (const ArchiveStoreError& error) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(pdf), error.what());
    }
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 2 &&
        (args[1] == QLatin1String("--help") || args[1] == QLatin1String("-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.size() == 4 && args[1] == QLatin1String("export-notes"))
        return exportNotes(args[2], args[3]);
    if (args.size() != 3)
        return usage();
    if (args[1] == QLatin1String("check"))
        return check(args[2]);
    if (args[1] == QLatin1String("path"))
        return path(args[2]);
    return usage();
}
