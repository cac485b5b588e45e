#include "ui/viewer/vm/document_opening.h"
#include "ui/viewer/vm/document_session.h"
#include "ui/viewer/vm/page_content_loader.h"
#include "ui/viewer/vm/page_size_loader.h"
#include "ui/viewer/vm/pdf_view_controller.h"
#include "ui/viewer/widgets/pdf_view.h"

#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

using Kind = DocumentSession::Failure::Kind;

// How one open ended: the failure, or none when the document opened.
struct Outcome {
    std::optional<DocumentSession::Failure> failure;
};

Outcome openAndWait(DocumentSession& session, const QString& path, const QString& password = {}) {
    std::optional<Outcome> outcome;
    QMetaObject::Connection opened =
        QObject::connect(&session, &DocumentSession::opened, [&] { outcome = Outcome{}; });
    QMetaObject::Connection failed = QObject::connect(
        &session, &DocumentSession::failed,
        [&](const DocumentSession::Failure& failure) { outcome = Outcome{failure}; });
    session.open(path, 1, password);
    const bool ended = QTest::qWaitFor([&] { return outcome.has_value(); }, 30000);
    QObject::disconnect(opened);
    QObject::disconnect(failed);
    if (!ended)
        ADD_FAILURE() << "the open did not end";
    return outcome.value_or(Outcome{});
}

class DocumentSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        _source = test_paths::corpus(QStringLiteral("real/ctex.pdf"));
        if (!QFile::exists(_source))
            GTEST_SKIP() << "corpus not found";
        const QString qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
        if (qpdf.isEmpty())
            GTEST_SKIP() << "qpdf is not installed";
        _locked = _dir.filePath(QStringLiteral("locked.pdf"));
        ASSERT_EQ(QProcess::execute(qpdf, {QStringLiteral("--encrypt"), QStringLiteral("secret"),
                                           QStringLiteral("owner"), QStringLiteral("256"),
                                           QStringLiteral("--"), _source, _locked}),
                  0);
    }

    QTemporaryDir _dir;
    QString _source;
    QString _locked;
};

} // namespace

// Each way an open fails comes out as what the screen answers: a password to ask for (again,
// when the last one was wrong) or a message to show; nothing of the document is handed out.
TEST_F(DocumentSessionTest, AFailedOpenSaysWhatTheScreenShouldDo) {
    const QString notPdf = _dir.filePath(QStringLiteral("notes.pdf"));
    QFile file(notPdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("These are plain notes, not a PDF file.\n");
    file.close();
    const struct {
        const char* name;
        QString path;
        QString password;
        Kind kind;
    } cases[] = {
        {"encrypted, no password", _locked, {}, Kind::passwordNeeded},
        {"encrypted, wrong password", _locked, QStringLiteral("guess"), Kind::wrongPassword},
        {"damaged file",
         test_paths::corpus(QStringLiteral("broken/poppler-742-0-fuzzed.pdf")),
         {},
         Kind::unreadable},
        {"no pages",
         test_paths::corpus(QStringLiteral("broken/GHOSTSCRIPT-698804-1-fuzzed.pdf")),
         {},
         Kind::unreadable},
        {"not a PDF", notPdf, {}, Kind::unreadable},
        {"missing file", _dir.filePath(QStringLiteral("gone.pdf")), {}, Kind::unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentSession session;
        const Outcome outcome = openAndWait(session, c.path, c.password);
        ASSERT_TRUE(outcome.failure.has_value());
        EXPECT_EQ(outcome.failure->kind, c.kind);
        EXPECT_EQ(outcome.failure->asksForPassword(), c.kind != Kind::unreadable);
        EXPECT_FALSE(outcome.failure->message.isEmpty());
        EXPECT_EQ(session.document(), nullptr);
        EXPECT_EQ(session.renderService(), nullptr);
        EXPECT_EQ(session.content(), nullptr);
        EXPECT_EQ(session.pageSizes(), nullptr);
    }
}

// The right password opens the file with everything that reads it; a later open that fails
// hands none of the last document out any more, rather than half of it.
TEST_F(DocumentSessionTest, TheRightPasswordOpensAndALaterFailureClosesIt) {
    DocumentSession session;
    session.setRenderCacheBytes(32LL * 1024 * 1024);
    session.setPrefetchPages(3);
    ASSERT_FALSE(openAndWait(session, _locked, QStringLiteral("secret")).failure.has_value());
    ASSERT_NE(session.document(), nullptr);
    EXPECT_EQ(session.document()->pageCount(), PdfDocument::open(_source)->pageCount());
    ASSERT_NE(session.renderService(), nullptr);
    EXPECT_EQ(session.renderService()->document(), session.document());
    EXPECT_EQ(session.renderService()->prefetchPages(), 3);
    ASSERT_NE(session.pageSizes(), nullptr);
    EXPECT_EQ(session.pageSizes()->sizes().size(), session.document()->pageCount());
    ASSERT_NE(session.content(), nullptr);

    const Outcome again = openAndWait(session, _locked, QStringLiteral("guess"));
    ASSERT_TRUE(again.failure.has_value());
    EXPECT_EQ(again.failure->kind, Kind::wrongPassword);
    EXPECT_EQ(session.document(), nullptr);
    EXPECT_EQ(session.renderService(), nullptr);
}

// The files named at start are opened while the window gets ready, and each is taken by the
// first session that reads it (however its path is spelled), which then opens as it would have:
// with the password it is given, or failing as the file deserves. Later sessions read the file
// again; nothing is taken once the early opening is gone.
TEST_F(DocumentSessionTest, FilesOpenedAtStartAreTakenOnceByTheirFirstReading) {
    const QString broken = test_paths::corpus(QStringLiteral("broken/poppler-742-0-fuzzed.pdf"));
    const QString spelled =
        QFileInfo(_source).absolutePath() + QStringLiteral("/./") + QFileInfo(_source).fileName();
    std::optional<EarlyOpening> early;
    early.emplace(QStringList{spelled, _locked, broken});
    const struct {
        const char* name;
        QString path;
        QString password;
        std::optional<Kind> failure;
    } opens[] = {
        {"named file", _source, {}, std::nullopt},
        {"encrypted, no password", _locked, {}, Kind::passwordNeeded},
        {"encrypted, right password", _locked, QStringLiteral("secret"), std::nullopt},
        {"damaged file", broken, {}, Kind::unreadable},
        {"named file again", _source, {}, std::nullopt},
    };
    for (const auto& open : opens) {
        SCOPED_TRACE(open.name);
        DocumentSession session;
        const Outcome outcome = openAndWait(session, open.path, open.password);
        ASSERT_EQ(outcome.failure.has_value(), open.failure.has_value());
        if (open.failure) {
            EXPECT_EQ(outcome.failure->kind, *open.failure);
            continue;
        }
        ASSERT_NE(session.document(), nullptr);
        EXPECT_EQ(session.document()->pageCount(), PdfDocument::open(_source)->pageCount());
        EXPECT_EQ(EarlyOpening::take(open.path), nullptr) << "taken by the session";
    }

    early.emplace(QStringList{_source});
    ASSERT_NE(EarlyOpening::take(spelled), nullptr);
    early.emplace(QStringList{_source});
    early.reset();
    EXPECT_EQ(EarlyOpening::take(_source), nullptr);
}

// A view shows the session's document; when the view goes, the session and what it handed out
// (the render service the panels use) go on working.
TEST_F(DocumentSessionTest, WhatTheSessionHandsOutOutlivesTheView) {
    DocumentSession session;
    PdfViewController controller;
    auto view = std::make_unique<PdfView>(&controller, nullptr, &session);
    view->resize(600, 800);
    view->show();
    bool shown = false;
    QObject::connect(view.get(), &PdfView::firstPagesShown, [&] { shown = true; });
    view->openDocument(_source, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown; }, 30000));
    EXPECT_EQ(view->document(), session.document());
    EXPECT_EQ(view->renderService(), session.renderService());
    EXPECT_EQ(controller.renderService(), session.renderService());
    EXPECT_EQ(view->contentLoader(), session.content());

    view.reset();
    ASSERT_NE(session.renderService(), nullptr);
    EXPECT_EQ(controller.renderService(), session.renderService());
    std::optional<PdfRenderResult> result;
    quint64 asked = 0;
    QObject::connect(session.renderService(), &PdfRenderService::rendered,
                     [&](const PdfRenderResult& r) {
                         if (r.id == asked)
                             result = r;
                     });
    PdfRenderRequest request;
    request.pageNumber = 3;
    request.scale = 0.5;
    asked = session.renderService()->request(request);
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 30000));
    EXPECT_EQ(result->request.pageNumber, 3);
    EXPECT_FALSE(result->image.isNull());
}
