/*
 * These tests check how PDF comments are read, and how the dates and text strings inside them are
 * decoded. Most write a small PDF into a temporary directory, open it with PdfDocument::open and
 * compare what readComments returns, page by page, with values known in advance. Corpus tests do
 * the same on files from disk and skip when those are absent. The last tests call parsePdfDate and
 * decodeTextString directly on tables of inputs. Results that depend on local time are fixed by a
 * LocalZone, which has to exist before the expected or parsed date is made.
 */
#include "pdf/pdf_fixture.h"
#include "support/local_zone.h"
#include "support/test_paths.h"

#include "pdf/annotations/pdf_comments.h"
#include "pdf/pdf_document.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace pdfannotations;
using namespace Qt::StringLiterals;

namespace {

// Keeps the offset written in the string, so "+08:00" gives a QDateTime whose offsetFromUtc() is
// 28800. The tests compare that offset as well as the instant.
QDateTime at(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

class PdfCommentsTest : public ::testing::Test {
protected:
    // A fatal assertion here makes GoogleTest skip the test body, so the tests can use _document
    // without checking that the fixture was written.
    void SetUp() override {
        ASSERT_TRUE(_dir.isValid());
        const QString path = pdf_fixture::writeCommented(_dir.filePath("commented.pdf"));
        ASSERT_FALSE(path.isEmpty());
        _document = PdfDocument::open(path);
    }
    // Declared before _document so that it is destroyed after it: the fixture lets go of the
    // document before the directory and its file are deleted.
    QTemporaryDir _dir;
    std::shared_ptr<PdfDocument> _document;
};

TEST_F(PdfCommentsTest, ReadsEveryCommentOfAPageWithItsValues) {
    // Local time where the note without a zone was written.
    const LocalZone zone("Asia/Tokyo");
    // A field left as {} means the comment must come back without that value; for the date this is
    // an invalid QDateTime.
    struct Expected {
        int page;
        const char* subtype;
        PageSpaceRect rect;
        QString author;
        QDateTime date;
        QString text;
        QString name;
    };
    // Built after the zone is set, because QDateTime(QDate, QTime) means local time: midnight on
    // 2023-12-01 in Tokyo is 2023-11-30T15:00Z, with an offset of 32400 seconds. Page 2 has no
    // entry, so a comment read from it would upset the count.
    const Expected expected[] = {
        {1,
         "Text",
         {100, 720, 120, 700},
         "Ada",
         at("2024-03-15T09:30:00+08:00"),
         "Check this proof\ntwice",
         "note-1"},
        {1,
         "Highlight",
         {72, 705, 200, 690},
         u"张三"_s,
         QDateTime(QDate(2023, 12, 1), QTime(0, 0)),
         u"重要"_s,
         "hl-2"},
        {1, "Highlight", {72, 665, 200, 650}, {}, {}, "from the popup", {}},
        // The /Rect's corners in the other order still make the same box.
        {1,
         "FreeText",
         {300, 540, 400, 500},
         {},
         at("2024-01-01T12:00:00Z"),
         "Typed on the page",
         {}},
        {3,
         "Text",
         {50, 70, 70, 50},
         {},
         QDateTime(QDate(2024, 6, 1), QTime(0, 0)),
         u"批注 ok"_s,
         {}},
        {3, "Square", {200, 300, 300, 200}, {}, {}, "AB", {}},
    };
    QList<PdfComment> read;
    // Pages are read in ascending order into one flat list that is compared by index, so the order
    // of comments within a page is checked too.
    for (int page = 1; page <= _document->pageCount(); ++page)
        read << readComments(*_document, page);
    // Fatal because the loop below indexes expected[i] up to read.size(); a longer result would
    // run past the array.
    ASSERT_EQ(read.size(), std::size(expected));
    for (qsizetype i = 0; i < read.size(); ++i) {
        const Expected& e = expected[i];
        const PdfComment& c = read[i];
        SCOPED_TRACE(e.text.toStdString());
        EXPECT_EQ(c.pageNumber, e.page);
        EXPECT_EQ(c.subtype, QString::fromLatin1(e.subtype));
        EXPECT_EQ(c.rect, e.rect);
        EXPECT_EQ(c.author, e.author);
        EXPECT_EQ(c.text, e.text);
        EXPECT_EQ(c.name, e.name);
        EXPECT_EQ(c.date.isValid(), e.date.isValid());
        if (e.date.isValid()) {
            // Equal instants can have different offsets, so both are compared: 09:30+08:00 and
            // 01:30Z are the same moment, but only the first has the offset 28800.
            EXPECT_EQ(c.date.toUTC(), e.date.toUTC()) << c.date.toString(Qt::ISODate).toStdString();
            EXPECT_EQ(c.date.offsetFromUtc(), e.date.offsetFromUtc());
        }
    }
}

TEST_F(PdfCommentsTest, APageOutsideTheDocumentIsRefused) {
    // The nearest numbers on either side of the valid pages 1 to 3.
    for (int page : {0, 4}) {
        SCOPED_TRACE(page);
        try {
            readComments(*_document, page);
            // Reached only when readComments returns normally. ADD_FAILURE is not fatal, so the
            // other page number is still tried.
            ADD_FAILURE() << "no error";
        } catch (const PdfError& e) {
            EXPECT_EQ(e.kind(), PdfError::Kind::pageOutOfRange);
        }
    }
}

TEST(PdfCommentsCorpusTest, LinksOfARealManualAreNoComments) {
    const QString path = test_paths::corpus("real/hyperref.pdf");
    if (!QFile::exists(path))
        GTEST_SKIP() << "no corpus";
    const auto document = PdfDocument::open(path);
    // The first five pages are enough, since page 2 already carries links into the document.
    for (int page = 1; page <= std::min(5, document->pageCount()); ++page)
        EXPECT_TRUE(readComments(*document, page).isEmpty()) << page;
}

TEST(PdfCommentsManyTest, APageWithThousandsOfNotesIsReadWhole) {
    constexpr int kNotes = 3000;
    QByteArray kids;
    // Index n holds PDF object n + 1. The empty third entry reserves object 3 for the page, whose
    // /Annots array can be written only once the loop has collected the references; note i is
    // object 4 + i.
    QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", {}};
    for (int i = 0; i < kNotes; ++i) {
        kids += QByteArray::number(4 + i) + " 0 R ";
        // Keeps x inside the 612-wide page. Note 600 gets the same rectangle as note 0, so notes
        // that share a place must still be read separately.
        const QByteArray x = QByteArray::number(i % 600);
        objects << "<< /Type /Annot /Subtype /Text /Rect [" + x + " 10 " + x +
                       " 20] /Contents (note " + QByteArray::number(i) + ") >>";
    }
    objects[2] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [" + kids + "] >>";
    QTemporaryDir dir;
    QFile file(dir.filePath("many.pdf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf_fixture::fromObjects(objects));
    // Flushes the buffered bytes to disk before PdfDocument::open reads the file by its path.
    file.close();
    const QList<PdfComment> comments = readComments(*PdfDocument::open(file.fileName()), 1);
    ASSERT_EQ(comments.size(), kNotes);
    EXPECT_EQ(comments.first().text, "note 0");
    EXPECT_EQ(comments.last().text, "note 2999");
}

// Damaged files: every page's comments are read or refused with PdfError, never a crash.
TEST(PdfCommentsCorpusTest, DamagedFilesAreReadOrRefused) {
    const QDir broken(test_paths::corpus("broken"));
    const QStringList files = broken.entryList({"*.pdf"}, QDir::Files);
    if (files.isEmpty())
        GTEST_SKIP() << "no corpus";
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        std::shared_ptr<PdfDocument> document;
        try {
            document = PdfDocument::open(broken.filePath(name));
        } catch (const PdfError&) {
            // A file refused on opening is an accepted outcome, so the loop moves on to the next
            // one.
            continue;
        }
        for (int page = 1; page <= std::min(50, document->pageCount()); ++page) {
            try {
                for (const PdfComment& comment : readComments(*document, page))
                    EXPECT_FALSE(comment.text.trimmed().isEmpty());
            } catch (const PdfError& e) {
                // The loop stays within 1 to pageCount(), so a refusal may blame the damage but
                // not the page number.
                EXPECT_NE(e.kind(), PdfError::Kind::pageOutOfRange) << page;
            }
        }
    }
}

TEST(PdfDateTest, ReadsTheFormsWritersUse) {
    // The offset is subtracted to reach UTC: 09:30 at -05'30' is 15:00Z, with an offset of -19800
    // seconds. Month 13, 30 February, hour 25 and a 25-hour offset must give an invalid date, not
    // one rolled over into the next unit.
    const struct {
        const char* text;
        const char* utc; // empty: not a date
        int offset;      // seconds ahead of UTC
    } cases[] = {
        {"D:20240315093000+08'00'", "2024-03-15T01:30:00Z", 8 * 3600},
        {"D:20240315093000-05'30'", "2024-03-15T15:00:00Z", -(5 * 3600 + 30 * 60)},
        {"D:20240315093000+08'00", "2024-03-15T01:30:00Z", 8 * 3600},
        {"D:20240315093000+0800", "2024-03-15T01:30:00Z", 8 * 3600},
        {"D:20240315093000+08", "2024-03-15T01:30:00Z", 8 * 3600},
        {"20240101120000Z", "2024-01-01T12:00:00Z", 0},
        {"D:202403151200Z", "2024-03-15T12:00:00Z", 0},
        {"D:20241315", "", 0},
        {"D:20240230", "", 0},
        {"D:20240315253000Z", "", 0},
        {"D:20240315093000+25'00'", "", 0},
        {"yesterday", "", 0},
        {"", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QDateTime date = parsePdfDate(QString::fromLatin1(c.text));
        if (!*c.utc) {
            EXPECT_FALSE(date.isValid()) << date.toString(Qt::ISODate).toStdString();
            continue;
        }
        EXPECT_EQ(date.toUTC(), at(c.utc));
        EXPECT_EQ(date.offsetFromUtc(), c.offset);
    }
}

TEST(PdfDateTest, ADateWithoutZoneIsLocalTime) {
    // Missing parts take their lowest value, so "D:2023" is midnight on 1 January; New York is
    // then five hours behind UTC, which gives 05:00Z.
    const LocalZone zone("America/New_York");
    const QDateTime date = parsePdfDate(QStringLiteral("D:2023"));
    EXPECT_EQ(date.toUTC(), at("2023-01-01T05:00:00Z"));
}

TEST(PdfTextStringTest, DecodesWhatWritersStore) {
    // Rows with an empty pdfDoc can get their text only from the bytes. A lone E9 is not valid
    // UTF-8, so that row falls back to pdfDoc. In the cut-short row 00 41 gives "A" and the odd
    // last byte is dropped. The lengths are explicit because a zero byte would otherwise end the
    // literal.
    const struct {
        const char* name;
        QByteArray bytes;
        QString pdfDoc; // MuPDF's reading as PDFDocEncoding
        QString text;
    } cases[] = {
        {"UTF-16BE", QByteArray("\xFE\xFF\x4E\x2D\x65\x87", 6), {}, u"中文"_s},
        {"UTF-16LE", QByteArray("\xFF\xFE\x2D\x4E\x87\x65", 6), {}, u"中文"_s},
        {"UTF-16 cut short", QByteArray("\xFE\xFF\x00\x41\x00", 5), {}, "A"},
        {"UTF-8 with mark", QByteArray("\xEF\xBB\xBF\xE4\xB8\xAD", 6), {}, u"中"_s},
        {"UTF-8 without mark", QByteArray("\xE4\xB8\xAD", 3), {}, u"中"_s},
        {"PDFDocEncoding", QByteArray("caf\xE9", 4), u"café"_s, u"café"_s},
        {"line breaks and controls", QByteArray("a\r\nb\rc\x01", 7), "a\r\nb\rc\x01", "a\nb\nc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeTextString(c.bytes, c.pdfDoc), c.text);
    }
}

} // namespace
