/*
 * Checks the Markdown export of notes at three levels: the text built from an archive, the file
 * written from an opened PDF, and the command line tool run as its own process. MarkedBook
 * supplies a real PDF with a matching archive, while the test of small archives needs no PDF at
 * all. Marker points lie in page space, where y grows upwards, and text notes in page units, where
 * y grows downwards, so reading order has to bring the two together.
 */
#include "pdf/pdf_fixture.h"

#include "data/notes_markdown.h"
#include "data/repositories/archive_repository.h"
#include "utils/file_utils.h"

#include "support/file_helpers.h"
#include "support/tool_run.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// A line of a fixture page in page space: Helvetica 12 from x = 72 on baseline 700 - 20 * line.
QPointF lineTopLeft(int line) {
    return {70, 700 - 20.0 * line + 11};
}
// 3 below the baseline, for the descenders; x = 300 lies past the end of the short fixture lines,
// so a marker takes in the whole line.
QPointF lineBottomRight(int line) {
    return {300, 700 - 20.0 * line - 3};
}

// Each line adds two points, its top-left and its bottom-right, so lines {0, 1} give one marker
// with four points.
MarkerPtr marker(std::shared_ptr<MarkerTool> tool, int page, QList<int> lines, QRgb color) {
    auto m = std::make_shared<Marker>();
    m->timestamp = DateTime::now();
    m->paint.color = color;
    m->pageNumber = page;
    for (int line : lines)
        m->points << lineTopLeft(line) << lineBottomRight(line);
    m->tool = std::move(tool);
    return m;
}

// The single point is where the note is anchored, in page units rather than the page space of
// marker().
StrokePtr textNote(int page, QPointF units, const QString& text) {
    return std::make_shared<Stroke>(QList<QPointF>{units}, page, Paint{},
                                    std::make_shared<TextTool>(text, 14, 0xFF202020));
}

// A book in a folder whose name has a space and Chinese, with notes on two pages, put into the
// archive out of reading order: page 2 first, and on page 1 the lowest note first.
struct MarkedBook {
    // Deletes the folder with the PDF and the exported notes when the book goes, so files must be
    // read while the book is alive.
    QTemporaryDir dir;
    QString pdf;
    Archive archive = Archive::create();

    MarkedBook() {
        QDir(dir.path()).mkpath(QStringLiteral("读书 笔记"));
        // The # matters as much as the space: left bare in a URL it would end the path and start
        // the fragment.
        pdf = pdf_fixture::write(
            dir.filePath(QStringLiteral("读书 笔记/my book#1.pdf")),
            {pdf_fixture::textPage({"First line of words", "second line here", "third line"}),
             pdf_fixture::textPage({"Another page", "more text"})});
        archive.markers.append(2,
                               marker(std::make_shared<HighlightMarkerTool>(), 2, {0}, 0xB3FFEB3B));
        archive.strokes.append(1, textNote(1, {72, 300}, QStringLiteral("页边\n笔记")));
        archive.markers.append(
            1, marker(std::make_shared<StrikethroughMarkerTool>(), 1, {2}, 0xFFF44336));
        // A colour without a name: it is expected as #123456, where the other markers give 红色 and
        // 黄色.
        archive.markers.append(1,
                               marker(std::make_shared<UnderlineMarkerTool>(UnderlineStyle::wavy),
                                      1, {0, 1}, 0xFF123456));
        // Not a note: drawings are left out.
        archive.strokes.append(1, std::make_shared<Stroke>(QList<QPointF>{{10, 10}, {20, 20}}, 1,
                                                           Paint{}, std::make_shared<Pen>()));
    }
};

TEST(NotesMarkdownTest, NotesComeOutPerPageInReadingOrderWithLinksBackToThePage) {
    MarkedBook book;
    ASSERT_FALSE(book.pdf.isEmpty());
    const QString out = book.dir.filePath(QStringLiteral("notes.md"));
    // The result holds the error text, so an empty one means success.
    const auto failed = NotesMarkdown::write(*PdfDocument::open(book.pdf), book.archive, out);
    ASSERT_FALSE(failed) << failed->toStdString();
    const QString markdown = QString::fromUtf8(file_helpers::read(out));

    const QString link1 = NotesMarkdown::pageLink(book.pdf, 1);
    const QString link2 = NotesMarkdown::pageLink(book.pdf, 2);
    // The line break inside the note becomes two spaces and a newline, which Markdown shows as a
    // break within the paragraph.
    EXPECT_EQ(markdown, QStringLiteral("# 《my book#1》笔记\n"
                                       "\n## [第 1 页](%1)\n"
                                       "\n> First line of words\n> second line here\n"
                                       "\n*下划线 · #123456*\n"
                                       "\n> third line\n\n*删除线 · 红色*\n"
                                       "\n**笔记**：页边  \n笔记\n"
                                       "\n## [第 2 页](%2)\n"
                                       "\n> Another page\n\n*高亮 · 黄色*\n")
                            .arg(link1, link2));

    // The links are plain ASCII and lead any reader of URLs back to the file and the page.
    for (const auto& [link, page] : {std::pair{link1, 1}, std::pair{link2, 2}}) {
        SCOPED_TRACE(page);
        EXPECT_FALSE(link.contains(QLatin1Char(' ')));
        // Characters outside Latin-1 do not survive toLatin1(), so the two are equal only if the
        // Chinese folder name was percent-encoded.
        EXPECT_TRUE(QString::fromLatin1(link.toLatin1()) == link);
        const QUrl url(link, QUrl::StrictMode);
        ASSERT_TRUE(url.isValid());
        // toLocalFile() undoes the percent-encoding and drops the fragment, so a match proves that
        // # was encoded in the path but not before page=.
        EXPECT_EQ(url.toLocalFile(), book.pdf);
        EXPECT_EQ(url.fragment(), QStringLiteral("page=%1").arg(page));
    }
}

TEST(NotesMarkdownTest, MarkersWithoutTextAndEmptyArchivesStillGiveAFile) {
    const QString pdf = QStringLiteral("/books/a.pdf");
    Archive empty = Archive::create();
    EXPECT_EQ(NotesMarkdown::fromArchive(QStringLiteral("a"), pdf, empty, {}),
              QStringLiteral("# 《a》笔记\n\n没有笔记。\n"));

    // A page whose text is not known (beyond the end of the file): the note is kept, textless.
    Archive lost = Archive::create();
    lost.markers.append(9, marker(std::make_shared<HighlightMarkerTool>(), 9, {0}, 0xFF4CAF50));
    EXPECT_EQ(NotesMarkdown::fromArchive(QStringLiteral("a"), pdf, lost, {}),
              QStringLiteral("# 《a》笔记\n\n## [第 9 页](file:///books/a.pdf#page=9)\n"
                             "\n> （此处没有文字）\n\n*高亮 · 绿色*\n"));
}

TEST(NotesMarkdownTest, AFailedWriteIsToldAndLeavesNoFile) {
    MarkedBook book;
    const QString out = book.dir.filePath(QStringLiteral("missing folder/notes.md"));
    // A plain file takes the name of the folder, so nothing can be created below it, not even by
    // making the missing folders first.
    ASSERT_TRUE(
        QFile(book.dir.filePath(QStringLiteral("missing folder"))).open(QIODevice::WriteOnly));
    const auto failed = NotesMarkdown::write(*PdfDocument::open(book.pdf), book.archive, out);
    EXPECT_TRUE(failed);
    EXPECT_FALSE(QFileInfo::exists(out));
}

TEST(NotesMarkdownTest, TheArchiveToolExportsTheNotesTheProgramKeepsForAPdf) {
    MarkedBook book;
    const std::optional<QString> md5 = FileUtils::md5OfFile(book.pdf);
    ASSERT_TRUE(md5);
    // The tool is given just the path of the PDF, so the notes have to be stored under the MD5 of
    // its bytes to be found.
    ASSERT_FALSE(ArchiveRepository::saveArchive(ArchiveRepository::archivePath(*md5),
                                                book.archive.toText()));
    QString error;
    // Makes sure the archive text can be read back, so that a failure further down points to the
    // tool.
    ASSERT_TRUE(ArchiveRepository::decode(book.archive.toText(), &error)) << error.toStdString();
    const QString out = NotesMarkdown::defaultOutputPath(book.pdf);
    EXPECT_EQ(QFileInfo(out).fileName(), QStringLiteral("my book#1_笔记.md"));

    const ToolRun run = runBuiltTool(QStringLiteral("lekto-archive"),
                                     {QStringLiteral("export-notes"), book.pdf, out});
    ASSERT_EQ(run.exitCode, 0);
    const QString markdown = QString::fromUtf8(file_helpers::read(out));
    EXPECT_TRUE(markdown.contains(QStringLiteral("> Another page\n\n*高亮 · 黄色*")))
        << markdown.toStdString();

    // The output of the first run is still there, so the exit code is what tells this failure.
    const ToolRun broken = runBuiltTool(
        QStringLiteral("lekto-archive"),
        {QStringLiteral("export-notes"), book.dir.filePath(QStringLiteral("none.pdf")), out});
    EXPECT_EQ(broken.exitCode, 1);
}

} // namespace
