#include "ui/viewer/vm/annotation_importer.h"

#include "pdf/pdf_fixture.h"
#include "ui/overlay_canvas/drawing_document.h"

#include "data/imported_annotation_store.h"
#include "pdf/pdf_render_service.h"
#include "pdf/tools/pdf_tools.h"
#include "ui/viewer/vm/document_session.h"

#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "support/file_helpers.h"

namespace {

// An open document with its loaded archive, and its importer.
class AnnotationImporterTest : public testing::Test {
protected:
    void SetUp() override {
        _path = pdf_fixture::write(_dir.filePath("annotated.pdf"),
                                   {pdf_fixture::anotherReadersPage(90)});
        open(_session, _path);
    }

    static void open(DocumentSession& session, const QString& path) {
        QSignalSpy opened(&session, &DocumentSession::opened);
        session.open(path, 1);
        ASSERT_TRUE(opened.wait(20000));
    }

    // What the importer said at the end of one import.
    struct Said {
        QString message;
        std::optional<bool> passwordWrongBefore; // when it asked for a password instead
    };

    static Said run(AnnotationImporter& importer, const std::function<void()>& start) {
        Said said;
        bool ended = false;
        auto finished =
            QObject::connect(&importer, &AnnotationImporter::finished, [&](const QString& message) {
                said.message = message;
                ended = true;
            });
        auto password = QObject::connect(&importer, &AnnotationImporter::passwordRequired,
                                         [&](const QString&, bool wrongBefore) {
                                             said.passwordWrongBefore = wrongBefore;
                                             ended = true;
                                         });
        start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, 20000));
        QObject::disconnect(finished);
        QObject::disconnect(password);
        return said;
    }

    qsizetype marks() const { return marks(_document.marker); }
    static qsizetype marks(const MarkerViewModel& marker) {
        const Archive* archive = marker.archive();
        qsizetype n = 0;
        for (const auto& [page, list] : archive->markers)
            n += list.size();
        for (const auto& [page, list] : archive->strokes)
            n += list.size();
        return n;
    }

    QTemporaryDir _dir;
    QString _path;
    DocumentSession _session;
    drawing_test::Document _document;
    AnnotationImporter _importer{&_document.marker, &_session};
};

// The open file's annotations come in as one edit that one undo takes back; the file's drawing
// of them is left out of the pages; a second import adds nothing.
TEST_F(AnnotationImporterTest, OwnAnnotationsComeInOnceAsOneEdit) {
    EXPECT_EQ(run(_importer, [&] { _importer.importOwn(); }).message,
              QStringLiteral("已导入 12 条批注，1 条无法导入"));
    EXPECT_EQ(marks(), 13); // the ink with two strokes makes two
    EXPECT_EQ(_session.document()->hiddenAnnotations().size(), 12);
    EXPECT_EQ(_document.marker.history().undoStack.size(), 1);

    EXPECT_EQ(run(_importer, [&] { _importer.importOwn(); }).message,
              QStringLiteral("这些批注已经导入过"));
    EXPECT_EQ(marks(), 13);

    // Undone, the import gives the pages the file's own drawing back; redone, it takes it away.
    QSignalSpy hiddenChanged(_session.renderService(), &PdfRenderService::hiddenAnnotationsChanged);
    _document.marker.undo();
    EXPECT_EQ(marks(), 0);
    ASSERT_TRUE(hiddenChanged.wait(20000));
    EXPECT_TRUE(_session.document()->hiddenAnnotations().isEmpty());
    _document.marker.redo();
    EXPECT_EQ(marks(), 13);
    ASSERT_TRUE(hiddenChanged.wait(20000));
    EXPECT_EQ(_session.document()->hiddenAnnotations().size(), 12);
}

// Another PDF of the book: a locked one asks for its password (again when it was wrong); a
// damaged one says why and leaves the archive as it was.
TEST_F(AnnotationImporterTest, OtherFilesAskForTheirPasswordOrSayWhyNot) {
    const QString locked = _dir.filePath("locked.pdf");
    pdftools::encrypt(_path, QStringLiteral("secret"), {}, {}, {locked});
    const QString damaged = _dir.filePath("damaged.pdf");
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\ntrailer\n");
    }
    const QByteArray before = _document.marker.archive()->toText();

    Said said = run(_importer, [&] { _importer.importFrom(locked); });
    EXPECT_EQ(said.passwordWrongBefore, std::optional<bool>(false));
    said = run(_importer, [&] { _importer.importFrom(locked, QStringLiteral("wrong")); });
    EXPECT_EQ(said.passwordWrongBefore, std::optional<bool>(true));
    said = run(_importer, [&] { _importer.importFrom(damaged); });
    EXPECT_TRUE(said.message.startsWith(QStringLiteral("无法导入批注：")))
        << said.message.toStdString();
    EXPECT_EQ(_document.marker.archive()->toText(), before);

    said = run(_importer, [&] { _importer.importFrom(locked, QStringLiteral("secret")); });
    EXPECT_EQ(said.message, QStringLiteral("已导入 12 条批注，1 条无法导入"));
    // Another file's annotations are its own: the open one's pages are drawn as they were.
    EXPECT_TRUE(_session.document()->hiddenAnnotations().isEmpty());
}

// The archive's marks go out as XFDF and come into another book's archive as the same marks;
// XFDF that is broken or names a page the book lacks changes nothing.
TEST_F(AnnotationImporterTest, XfdfCarriesTheMarksAndBrokenXfdfChangesNothing) {
    run(_importer, [&] { _importer.importOwn(); });
    const QString xfdf = _dir.filePath("marks.xfdf");
    EXPECT_EQ(run(_importer, [&] { _importer.exportXfdf(xfdf); }).message,
              QStringLiteral("已导出 13 条批注"));

    drawing_test::Document other;
    DocumentSession otherSession;
    open(otherSession, _path);
    AnnotationImporter importer(&other.marker, &otherSession);
    const QByteArray empty = other.marker.archive()->toText();
    const QList<std::pair<const char*, QByteArray>> broken = {
        {"cut", "<xfdf xmlns=\"http://ns.adobe.com/xfdf/\"><annots><square page=\"0\""},
        {"page", "<xfdf><annots><square page=\"7\" rect=\"1,1,9,9\"/></annots></xfdf>"},
    };
    for (const auto& [name, text] : broken) {
        SCOPED_TRACE(name);
        const QString path = _dir.filePath(QString::fromLatin1(name) + ".xfdf");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        const QString message = run(importer, [&] { importer.importXfdf(path); }).message;
        EXPECT_TRUE(message.startsWith(QStringLiteral("无法导入批注："))) << message.toStdString();
        EXPECT_EQ(other.marker.archive()->toText(), empty);
        EXPECT_TRUE(other.marker.history().undoStack.isEmpty());
    }

    EXPECT_EQ(run(importer, [&] { importer.importXfdf(xfdf); }).message,
              QStringLiteral("已导入 13 条批注"));
    const Archive* mine = _document.marker.archive();
    const Archive* theirs = other.marker.archive();
    ASSERT_EQ(theirs->markers.pages(), mine->markers.pages());
    EXPECT_EQ(theirs->markers.list(1)->size(), mine->markers.list(1)->size());
    EXPECT_EQ(theirs->strokes.list(1)->size(), mine->strokes.list(1)->size());
    // Imported again, the XFDF's marks are known by their names.
    EXPECT_EQ(run(importer, [&] { importer.importXfdf(xfdf); }).message,
              QStringLiteral("这些批注已经导入过"));
}

// The file's own annotations as the page draws them: the filled square and the highlight of the
// unturned page, each looked for by its colour inside its own box.
struct Drawn {
    bool square = false;
    bool highlight = false;
    bool operator==(const Drawn&) const = default;
};

void PrintTo(const Drawn& d, std::ostream* os) {
    *os << "{square " << d.square << ", highlight " << d.highlight << "}";
}

Drawn drawn(const PdfDocument& document) {
    const QImage page = document.renderPage(1, 1.0).convertToFormat(QImage::Format_RGB32);
    // Page space boxes (y up) on the 792 points high page drawn one pixel per point.
    auto any = [&page](QRectF box, auto is) {
        for (int x = int(box.left()) + 3; x < int(box.right()) - 3; ++x)
            for (int y = 792 - int(box.bottom()) + 3; y < 792 - int(box.top()) - 3; ++y)
                if (is(QColor(page.pixel(x, y))))
                    return true;
        return false;
    };
    Drawn d;
    d.square = any(QRectF(100, 300, 100, 80), [](const QColor& c) {
        return c.green() > 200 && c.red() < 100 && c.blue() < 100;
    });
    d.highlight = any(QRectF(71, 697, 77, 14), [](const QColor& c) {
        return c.red() > 200 && c.green() > 200 && c.blue() < 180;
    });
    return d;
}

// The book's own annotations imported, then its marks edited: the page never draws the file's
// annotations again while the import stands, also after the book is opened again; undone, the
// import gives them back; a record that is not one is ignored.
class KeptImportTest : public AnnotationImporterTest {
protected:
    void SetUp() override {
        _path = pdf_fixture::write(_dir.filePath("plain.pdf"), {pdf_fixture::anotherReadersPage()});
        open(_session, _path);
    }

    // Runs `edit` and waits until the importer has worked out again what the pages leave out.
    static void settle(AnnotationImporter& importer, const std::function<void()>& edit) {
        QSignalSpy updated(&importer, &AnnotationImporter::leftOutUpdated);
        edit();
        ASSERT_TRUE(updated.wait(20000));
    }

    // The record as written, once the writes asked so far are done.
    static bool recordHolds(const QString& md5, const QSet<QString>& keys) {
        return QTest::qWaitFor([&] { return ImportedAnnotationStore::load(md5) == keys; }, 20000);
    }

    const Drawn _both{true, true};
    const Drawn _neither{false, false};
};

// The page's one highlight (the squiggle comes in as an underline).
MarkerPtr highlightOf(const MarkerViewModel& marker) {
    for (const MarkerPtr& m : *marker.archive()->markers.list(1))
        if (m->tool && m->tool->type() == MarkerType::highlight)
            return m;
    return nullptr;
}

struct Edit {
    const char* name;
    std::function<void(MarkerViewModel&)> apply;
};

const Edit kEdits[] = {
    {"SquareMoved",
     [](MarkerViewModel& marker) {
         const StrokePtr square = marker.archive()->strokes.list(1)->at(3);
         QList<QPointF> moved = square->points;
         for (QPointF& p : moved)
             p += QPointF(40, 40);
         marker.reshapeStrokes(1, {{square, square->points, moved}});
     }},
    {"SquareErased",
     [](MarkerViewModel& marker) {
         marker.removeStroke(1, marker.archive()->strokes.list(1)->at(3));
     }},
    {"HighlightMarkedAgainInRed",
     [](MarkerViewModel& marker) {
         const MarkerPtr highlight = highlightOf(marker);
         auto red = std::make_shared<Marker>(*highlight);
         red->paint.color = 0xB3FF0000;
         marker.removeMarker(1, highlight);
         marker.addMarker(red);
     }},
    {"HighlightErased",
     [](MarkerViewModel& marker) { marker.removeMarker(1, highlightOf(marker)); }},
};

TEST_F(KeptImportTest, EditedOrErasedMarksLeaveTheirAnnotationsOutOfThePage) {
    const std::shared_ptr<PdfDocument> document = _session.document();
    ASSERT_EQ(drawn(*document), _both);
    run(_importer, [&] { _importer.importOwn(); });
    const QSet<QString> imported = document->hiddenAnnotations();
    ASSERT_EQ(imported.size(), 12);
    EXPECT_EQ(drawn(*document), _neither);
    EXPECT_TRUE(recordHolds(_document.marker.md5(), imported));

    for (const Edit& edit : kEdits) {
        SCOPED_TRACE(edit.name);
        settle(_importer, [&] { edit.apply(_document.marker); });
        EXPECT_EQ(document->hiddenAnnotations(), imported);
        EXPECT_EQ(drawn(*document), _neither);
    }

    // Every edit undone, then the import: the file draws its own again, and the record is empty.
    while (_document.marker.history().undoStack.size() > 1)
        _document.marker.undo();
    EXPECT_EQ(marks(), 13);
    settle(_importer, [&] { _document.marker.undo(); });
    EXPECT_TRUE(document->hiddenAnnotations().isEmpty());
    EXPECT_EQ(drawn(*document), _both);
    EXPECT_TRUE(recordHolds(_document.marker.md5(), {}));
    settle(_importer, [&] { _document.marker.redo(); });
    EXPECT_EQ(document->hiddenAnnotations(), imported);
    EXPECT_EQ(drawn(*document), _neither);
    EXPECT_TRUE(recordHolds(_document.marker.md5(), imported));
}

TEST_F(KeptImportTest, ReopenedBookLeavesOutWhatWasImportedEvenErased) {
    const QString md5 = drawing_test::freshMd5();
    QSet<QString> imported;
    {
        drawing_test::Document first(md5);
        AnnotationImporter importer(&first.marker, &_session);
        run(importer, [&] { importer.importOwn(); });
        imported = _session.document()->hiddenAnnotations();
        // Every mark erased: the archive shows none of the file's annotations.
        for (const MarkerPtr& marker : *first.marker.archive()->markers.list(1))
            first.marker.removeMarker(1, marker);
        for (const StrokePtr& stroke : *first.marker.archive()->strokes.list(1))
            first.marker.removeStroke(1, stroke);
        ASSERT_EQ(marks(first.marker), 0);
        ASSERT_TRUE(first.marker.flush());
    }
    ASSERT_EQ(imported.size(), 12);

    drawing_test::Document again(md5);
    ASSERT_EQ(marks(again.marker), 0);
    DocumentSession reopened;
    open(reopened, _path);
    ASSERT_EQ(drawn(*reopened.document()), _both);
    AnnotationImporter importer(&again.marker, &reopened);
    settle(importer, [&] { importer.documentShown(); });
    EXPECT_EQ(reopened.document()->hiddenAnnotations(), imported);
    EXPECT_EQ(drawn(*reopened.document()), _neither);
}

// A record that is not this book's is read as none: the page draws the file's annotations, and
// the next import writes a sound one in its place.
TEST_F(KeptImportTest, RecordThatIsNotOneIsIgnored) {
    const QString md5 = _document.marker.md5();
    const QString other = QStringLiteral("fedcba9876543210fedcba9876543210");
    const QList<std::pair<const char*, QByteArray>> records = {
        {"Cut", ImportedAnnotationStore::encode(md5, {QStringLiteral("other-hl")}).chopped(5)},
        {"OtherBook", ImportedAnnotationStore::encode(other, {QStringLiteral("other-hl")})},
        {"NotJson", QByteArray("\x00\xff garbage")},
    };
    for (const auto& [name, bytes] : records) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(file_helpers::write(ImportedAnnotationStore::path(md5), bytes));
        DocumentSession session;
        open(session, _path);
        AnnotationImporter importer(&_document.marker, &session);
        settle(importer, [&] { importer.documentShown(); });
        EXPECT_TRUE(session.document()->hiddenAnnotations().isEmpty());
        EXPECT_EQ(drawn(*session.document()), _both);
    }
    run(_importer, [&] { _importer.importOwn(); });
    EXPECT_TRUE(recordHolds(md5, _session.document()->hiddenAnnotations()));
}

} // namespace
