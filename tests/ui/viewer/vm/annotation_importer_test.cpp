#include "ui/viewer/vm/annotation_importer.h"

#include "pdf/pdf_fixture.h"
#include "ui/overlay_canvas/drawing_document.h"

#include "pdf/pdf_render_service.h"
#include "pdf/tools/pdf_tools.h"
#include "ui/viewer/vm/document_session.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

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

    qsizetype marks() const {
        const Archive* archive = _document.marker.archive();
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

// Opened again, the book leaves out of its pages the annotations its archive shows, and only
// those.
TEST_F(AnnotationImporterTest, ReopenedBookKeepsImportedAnnotationsOutOfItsPages) {
    run(_importer, [&] { _importer.importOwn(); });
    const QSet<QString> hidden = _session.document()->hiddenAnnotations();
    // The square's mark is erased: its annotation is drawn from the file again.
    const StrokePtr square = _document.marker.archive()->strokes.list(1)->at(3);
    _document.marker.removeStroke(1, square);

    DocumentSession reopened;
    open(reopened, _path);
    AnnotationImporter importer(&_document.marker, &reopened);
    QSignalSpy changed(reopened.renderService(), &PdfRenderService::hiddenAnnotationsChanged);
    importer.documentShown();
    ASSERT_TRUE(changed.wait(20000));
    EXPECT_EQ(reopened.document()->hiddenAnnotations().size(), hidden.size() - 1);
    EXPECT_TRUE(hidden.contains(reopened.document()->hiddenAnnotations()));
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

} // namespace
