/*
 * Runs the lekto-pdf tool as a separate process to export a book's stored marks, as an annotated
 * PDF or as XFDF, and checks its exit code, its messages and the files it leaves. The marks reach
 * the tool through an archive on disk whose path comes from the MD5 of the book's bytes, so a book
 * must be in its final form before saveArchiveOf() is called for it. The fixture gives each test
 * an empty documents folder and a one-page book, and keeps the book's bytes to show that the input
 * is left alone.
 */
#include "pdf/pdf_fixture.h"
#include "support/file_helpers.h"

#include "data/annotated_copy.h"
#include "data/repositories/archive_repository.h"
#include "pdf/annotations/xfdf.h"
#include "pdf/pdf_document.h"
#include "utils/file_utils.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pdfannotations;

namespace {

// Serves both as the text of the page and as the text expected back from the highlight.
const QStringList kLines = {"Marked words on a line", "and the next line too"};

// A highlight over the first line and a text note, as the reader stores them.
Archive markedArchive() {
    Archive archive = Archive::create();
    auto marker = std::make_shared<Marker>();
    marker->timestamp = DateTime::fromQDateTime(QDateTime::fromSecsSinceEpoch(1700000000));
    marker->paint.color = 0xB3FFEB3B;
    marker->pageNumber = 1;
    // Opposite corners of a box 140 wide and 14 high, which lies over the first of kLines; move it
    // and the text expected of the highlight no longer holds.
    marker->points = {QPointF(70, 711), QPointF(210, 697)};
    marker->tool = std::make_shared<HighlightMarkerTool>();
    archive.markers.append(1, marker);
    Paint paint;
    paint.color = 0xFFC02020;
    archive.strokes.append(
        1, std::make_shared<Stroke>(
               QList<QPointF>{{80, 300}}, 1, paint,
               std::make_shared<TextTool>(QStringLiteral("页边 note"), 14, 0xFFC02020)));
    return archive;
}

// Takes raw text rather than an Archive so that a test can also store a broken one.
void saveArchiveOf(const QString& pdf, const QByteArray& text) {
    // Any change to the PDF changes its MD5 and with it the path, so an archive saved before the
    // book is encrypted would not belong to the encrypted file.
    const QString path = ArchiveRepository::archivePath(*FileUtils::md5OfFile(pdf));
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_FALSE(ArchiveRepository::saveArchive(path, text).has_value());
}

struct CliRun {
    // Stays apart from the tool's own codes, so that a crash is not taken for a refusal, which is
    // 1.
    int exitCode = -1;
    QByteArray err;
};

// A lekto-pdf command with `stdinText` (the password) on its standard input.
CliRun runCli(const QString& command, const QStringList& args, const QByteArray& stdinText = {}) {
    QProcess process;
    process.start(QStringLiteral(LEKTO_BINARY_DIR "/tools/lekto-pdf"), QStringList{command} + args);
    process.write(stdinText);
    // Gives the tool an end of input, so a command that reads on for a password cannot wait for
    // ever.
    process.closeWriteChannel();
    // Waits up to two minutes; a timeout is recorded as a failure and whatever has been read so
    // far is returned.
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardError()};
}

CliRun exportCli(const QStringList& args, const QByteArray& stdinText = {}) {
    return runCli(QStringLiteral("export-annotations"), args, stdinText);
}

CliRun xfdfCli(const QStringList& args, const QByteArray& stdinText = {}) {
    return runCli(QStringLiteral("export-xfdf"), args, stdinText);
}

class AnnotatedCopyCliTest : public testing::Test {
protected:
    void SetUp() override {
        // Keeps archives saved by other tests from being found for this book.
        file_helpers::freshDocumentsDir();
        input = pdf_fixture::write(dir.filePath("book.pdf"), {pdf_fixture::textPage(kLines)});
        original = file_helpers::read(input);
    }
    // The book encrypted with the password "secret", with the marks of markedArchive().
    QString lockedMarkedBook() {
        const QString locked = dir.filePath("locked.pdf");
        // Encryption comes first: the archive is then filed under the locked file's MD5, not that
        // of the plain book.
        pdftools::encrypt(input, "secret", "owner", {}, {locked});
        saveArchiveOf(locked, markedArchive().toText());
        return locked;
    }
    QTemporaryDir dir;
    QString input;
    QByteArray original;
};

TEST_F(AnnotatedCopyCliTest, WritesTheArchivesMarksIntoACopy) {
    saveArchiveOf(input, markedArchive().toText());
    const QString output = dir.filePath("out.pdf");
    const CliRun run = exportCli({input, output});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const QList<StoredAnnotation> stored = readAnnotations(output);
    // An ASSERT, because the lines below index into the list. The marks are expected in a fixed
    // order, the highlight before the note.
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].annotation.kind, PdfAnnotationKind::highlight);
    // markedArchive() gives the marker no text, so these words have to come from the page beneath
    // it.
    EXPECT_EQ(stored[0].annotation.text, kLines[0]);
    EXPECT_EQ(stored[1].annotation.kind, PdfAnnotationKind::freeText);
    EXPECT_EQ(stored[1].annotation.text, QStringLiteral("页边 note"));

    const QString flat = dir.filePath("flat.pdf");
    ASSERT_EQ(exportCli({input, flat, "--flatten"}).exitCode, 0);
    // A flattened copy has no annotations left to read, yet is still a one-page document; the book
    // itself keeps its bytes through both exports.
    EXPECT_TRUE(readAnnotations(flat).isEmpty());
    EXPECT_EQ(PdfDocument::open(flat)->pageCount(), 1);
    EXPECT_EQ(file_helpers::read(input), original);
}

struct RefusalCase {
    const char* name;
    // An empty text stands for that of markedArchive(), and "page 9" for the same archive with a
    // stroke added on page 9 of the one-page book; other texts are stored as they are.
    const char* archive; // the archive file's text; nullptr for none
    const char* in;      // in the temporary folder
    const char* out;
};

// GoogleTest finds this by its name and argument type, and prints the case's name instead of its
// raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

const RefusalCase kRefusals[] = {
    {"NoArchive", nullptr, "book.pdf", "out.pdf"},
    {"UnreadableArchive", "{not json", "book.pdf", "out.pdf"},
    {"MissingInput", "", "gone.pdf", "out.pdf"},
    {"OutputIsTheInput", "", "book.pdf", "book.pdf"},
    {"OutputIsTheInputByAnotherName", "", "book.pdf", "./sub/../book.pdf"},
    {"MarkOnAPageTheBookLacks", "page 9", "book.pdf", "out.pdf"},
};

// Takes the book and folder from the fixture and adds the parameters: two commands by six cases
// make twelve tests.
class AnnotatedCopyRefusalTest
    : public AnnotatedCopyCliTest,
      public testing::WithParamInterface<std::tuple<const char*, RefusalCase>> {};

// Each refusal, of the PDF copy and of the XFDF alike, ends in one line on stderr with exit
// code 1, and nothing is written or changed.
TEST_P(AnnotatedCopyRefusalTest, SaysWhyAndWritesNothing) {
    const auto& [command, c] = GetParam();
    // The path "./sub/../book.pdf" leads to the book only if "sub" exists.
    QDir(dir.path()).mkdir("sub");
    if (c.archive && QByteArray(c.archive) == "page 9") {
        Archive archive = markedArchive();
        const StrokePtr text = archive.strokes.list(1)->first();
        // The same stroke object is listed again under page 9, a page the book lacks; its other
        // place on page 1 remains.
        archive.strokes.append(9, text);
        saveArchiveOf(input, archive.toText());
    } else if (c.archive) {
        saveArchiveOf(input, QByteArray(c.archive).isEmpty() ? markedArchive().toText()
                                                             : QByteArray(c.archive));
    }
    const CliRun run = runCli(command, {dir.filePath(c.in), dir.filePath(c.out)});
    EXPECT_EQ(run.exitCode, 1);
    // Qt's own warnings may come before it.
    const QList<QByteArray> said = run.err.trimmed().split('\n');
    // With nothing on stderr the split still yields one empty entry, so last() is valid and this
    // check fails instead.
    EXPECT_TRUE(said.last().startsWith("lekto-pdf: ")) << run.err.toStdString();
    // The prefix takes 11 characters, so at least 10 are left for the reason.
    EXPECT_GT(said.last().size(), 20) << run.err.toStdString();
    // Lists the whole folder, so a half-written or temporary file left behind fails the test as
    // well as a finished output.
    EXPECT_EQ(file_helpers::entries(dir.path()), (QStringList{"book.pdf", "sub"}));
    EXPECT_EQ(file_helpers::read(input), original);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, AnnotatedCopyRefusalTest,
    testing::Combine(testing::Values("export-annotations", "export-xfdf"),
                     testing::ValuesIn(kRefusals)),
    [](const testing::TestParamInfo<std::tuple<const char*, RefusalCase>>& test) {
        // Test names may hold only letters, digits and underscores, so the hyphenated command
        // becomes a prefix, as in "PdfNoArchive". The prefix also keeps the two runs of a case
        // apart, since names must be unique.
        const std::string command = std::get<0>(test.param);
        return (command == "export-xfdf" ? "Xfdf" : "Pdf") +
               std::string(std::get<1>(test.param).name);
    });

// The XFDF holds the same marks as the copy would, on the same page and with their texts, and
// reads back as they were; a locked book needs its password for its pages; an existing file is
// replaced only when asked.
TEST_F(AnnotatedCopyCliTest, WritesTheArchivesMarksAsXfdf) {
    const QString locked = lockedMarkedBook();
    const QString output = dir.filePath("notes.xfdf");
    EXPECT_EQ(xfdfCli({locked, output}).exitCode, 1);
    EXPECT_EQ(xfdfCli({locked, output, "--password"}, "wrong\n").exitCode, 1);
    // Neither refusal may leave a file, which would also make the run below fail, as an existing
    // output is refused without --force.
    EXPECT_FALSE(QFile::exists(output));

    const CliRun run = xfdfCli({locked, output, "--password"}, "secret\n");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QByteArray xfdf = file_helpers::read(output);
    EXPECT_TRUE(xfdf.contains("locked.pdf")) << xfdf.toStdString();
    const QList<StoredAnnotation> read = fromXfdf(xfdf, 1);
    const QString copy = dir.filePath("copy.pdf");
    ASSERT_EQ(exportCli({locked, copy, "--password"}, "secret\n").exitCode, 0);
    const QList<StoredAnnotation> inCopy = readAnnotations(copy, QStringLiteral("secret"));
    ASSERT_EQ(read.size(), 2);
    ASSERT_EQ(inCopy.size(), 2);
    // Pairs the marks by index, so both exports have to give them in the same order.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const PdfAnnotation& a = read[i].annotation;
        const PdfAnnotation& b = inCopy[i].annotation;
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.pageNumber, 1);
        EXPECT_EQ(a.color.rgb(), b.color.rgb());
        // Opacity and positions pass through different file formats and their rounding, so they
        // are compared within 0.01.
        EXPECT_NEAR(a.opacity, b.opacity, 0.01);
        // The loop runs over the quads of one and indexes the other, so unequal counts must stop
        // the test here.
        ASSERT_EQ(a.quads.size(), b.quads.size());
        for (qsizetype q = 0; q < a.quads.size(); ++q)
            EXPECT_LT(QLineF(a.quads[q].upperLeft, b.quads[q].upperLeft).length(), 0.01);
    }
    EXPECT_EQ(read[0].annotation.kind, PdfAnnotationKind::highlight);
    EXPECT_EQ(read[1].annotation.kind, PdfAnnotationKind::freeText);
    EXPECT_EQ(read[1].annotation.text, QStringLiteral("页边 note"));

    // The output now exists: without --force the run is refused and the file keeps its bytes, with
    // it the run succeeds.
    EXPECT_EQ(xfdfCli({locked, output, "--password"}, "secret\n").exitCode, 1);
    EXPECT_EQ(file_helpers::read(output), xfdf);
    EXPECT_EQ(xfdfCli({locked, output, "--password", "--force"}, "secret\n").exitCode, 0);
    EXPECT_EQ(file_helpers::entries(dir.path()),
              (QStringList{"book.pdf", "copy.pdf", "locked.pdf", "notes.xfdf"}));
}

// The copy of an encrypted book is encrypted alike: it opens with the book's password only.
TEST_F(AnnotatedCopyCliTest, EncryptedBookGivesAnEncryptedCopy) {
    const QString locked = lockedMarkedBook();
    const QString output = dir.filePath("out.pdf");

    EXPECT_EQ(exportCli({locked, output}).exitCode, 1);
    EXPECT_EQ(exportCli({locked, output, "--password"}, "wrong\n").exitCode, 1);
    EXPECT_FALSE(QFile::exists(output));
    const CliRun run = exportCli({locked, output, "--password"}, "secret\n");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    EXPECT_EQ(PdfDocument::open(output, "secret")->pageCount(), 1);
    // Tries no password and a wrong one. Opening has to throw; if it returns, ADD_FAILURE reports
    // it.
    for (const QString& password : {QString(), QStringLiteral("wrong")}) {
        try {
            PdfDocument::open(output, password);
            ADD_FAILURE() << "opened with \"" << password.toStdString() << "\"";
        } catch (const PdfError& e) {
            // Either kind will do, as the point is that the copy stays shut and not how the two
            // refusals differ.
            EXPECT_TRUE(e.kind() == PdfError::Kind::passwordProtected ||
                        e.kind() == PdfError::Kind::wrongPassword);
        }
    }
}

// Only the last suffix is set aside: ".v2" stays in the name, and the addition goes between it and
// ".pdf".
TEST(AnnotatedCopyTest, DefaultPathIsBesideTheBook) {
    EXPECT_EQ(annotatedcopy::defaultPath("/books/线性代数.v2.pdf"),
              QStringLiteral("/books/线性代数.v2_批注.pdf"));
}

} // namespace
