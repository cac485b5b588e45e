#include "pdf/pdf_fixture.h"

#include "pdf/pdf_document.h"
#include "pdf/pdf_job_limits.h"
#include "pdf/pdf_render_service.h"
#include "pdf/pdf_text_searcher.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <future>

using namespace std::chrono_literals;

namespace {

// A page that takes MuPDF practically forever: each form draws the next one twice, so the page
// paints 2^depth little squares (and a display list of it grows without end).
QByteArray nestedFormsPdf(int depth) {
    QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R"
        " /Resources << /XObject << /F 5 0 R >> >> >>",
        "<< /Length 5 >>\nstream\n/F Do\nendstream",
    };
    for (int level = 0; level < depth; ++level) {
        const bool leaf = level == depth - 1;
        const QByteArray content = leaf ? "0 0 1 1 re f" : "/F Do /F Do";
        const QByteArray resources =
            leaf ? QByteArray()
                 : "/Resources << /XObject << /F " + QByteArray::number(6 + level) + " 0 R >> >> ";
        objects << "<< /Type /XObject /Subtype /Form /BBox [0 0 200 200] " + resources +
                       "/Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
                       "\nendstream";
    }
    return pdf_fixture::fromObjects(objects);
}

class PdfLimitsTest : public testing::Test {
protected:
    void SetUp() override {
        _saved = pdfJobLimits();
        QFile file(_dir.filePath("slow.pdf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(nestedFormsPdf(40));
        _slow = file.fileName();
    }
    void TearDown() override { setPdfJobLimits(_saved); }

    // Waits for a call on another thread; false when it is still running after `limit`.
    template <class T> static bool endsWithin(std::future<T>& result, std::chrono::seconds limit) {
        return result.wait_for(limit) == std::future_status::ready;
    }

    QTemporaryDir _dir;
    QString _slow;
    PdfJobLimits _saved;
};

PdfError::Kind kindOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const PdfError& e) {
        return e.kind();
    }
    return PdfError::Kind::other;
}

} // namespace

TEST_F(PdfLimitsTest, WorkPastItsTimeOrMemoryIsStoppedAndSaysSo) {
    // Drawing straight into a bitmap and reading text keep nothing of the squares, so only
    // time stops them; a display list keeps every square, so memory stops it first.
    const struct {
        const char* name;
        PdfJobLimits limits;
        bool direct;
    } cases[] = {
        {"time", {500ms, qint64(2) << 30}, true},
        {"memory", {10min, qint64(48) << 20}, false},
    };
    for (const auto& c : cases) {
        setPdfJobLimits(c.limits);
        const auto doc = PdfDocument::open(_slow);
        if (c.direct) {
            auto render = std::async(std::launch::async,
                                     [&] { return kindOf([&] { doc->renderPage(1, 1.0); }); });
            ASSERT_TRUE(endsWithin(render, 60s)) << c.name;
            EXPECT_EQ(render.get(), PdfError::Kind::overLimit) << c.name;
            auto text =
                std::async(std::launch::async, [&] { return kindOf([&] { doc->pageText(1); }); });
            ASSERT_TRUE(endsWithin(text, 60s)) << c.name;
            EXPECT_EQ(text.get(), PdfError::Kind::overLimit) << c.name;
        }

        // The render service shows such a page as failed, with the text the reader shows.
        PdfRenderService service(doc, {1, 64 << 20, PdfRenderStrategy::sharedDocument});
        QSignalSpy rendered(&service, &PdfRenderService::rendered);
        service.request({1, 1.0, 1.0, {}, PdfRenderPriority::visible, 0});
        ASSERT_TRUE(QTest::qWaitFor([&] { return rendered.size() == 1; }, 60000)) << c.name;
        const auto result = rendered.first().first().value<PdfRenderResult>();
        EXPECT_TRUE(result.image.isNull()) << c.name;
        EXPECT_EQ(result.error, QStringLiteral("此页无法显示")) << c.name;
    }
}

TEST_F(PdfLimitsTest, AbortStopsRunningWorkAndRefusesMore) {
    setPdfJobLimits({10min, qint64(2) << 30});
    const auto doc = PdfDocument::open(_slow);
    auto render =
        std::async(std::launch::async, [&] { return kindOf([&] { doc->renderPage(1, 1.0); }); });
    EXPECT_FALSE(endsWithin(render, 1s)) << "the page is slow enough to be stopped";
    doc->abort();
    ASSERT_TRUE(endsWithin(render, 20s));
    EXPECT_EQ(render.get(), PdfError::Kind::cancelled);
    EXPECT_EQ(kindOf([&] { doc->pageText(1); }), PdfError::Kind::cancelled);
    // Other documents are not touched.
    EXPECT_EQ(PdfDocument::open(_slow)->pageCount(), 1);
}

TEST_F(PdfLimitsTest, OwnersGoAwayWithoutWaitingForAPageInProgress) {
    setPdfJobLimits({10min, qint64(2) << 30});
    const auto doc = PdfDocument::open(_slow);
    const struct {
        const char* name;
        std::function<std::shared_ptr<QObject>()> start;
    } owners[] = {
        {"render service",
         [&] {
             // Drawing straight into the bitmap: the page holds no memory while it runs.
             auto service = std::make_shared<PdfRenderService>(
                 doc, PdfRenderService::Options{1, 64 << 20, PdfRenderStrategy::direct});
             service->request({1, 1.0, 1.0, {}, PdfRenderPriority::visible, 0});
             return std::static_pointer_cast<QObject>(service);
         }},
        {"text searcher",
         [&] {
             auto searcher = std::make_shared<PdfTextSearcher>(doc);
             searcher->setDebounceInterval(0);
             searcher->startSearch(QStringLiteral("anything"));
             return std::static_pointer_cast<QObject>(searcher);
         }},
    };
    for (const auto& owner : owners) {
        std::shared_ptr<QObject> running = owner.start();
        QTest::qWait(500); // the worker is inside the page now
        // Waiting for the page would take the whole ten minutes.
        QElapsedTimer clock;
        clock.start();
        running.reset();
        EXPECT_LT(clock.elapsed(), 10000) << owner.name;
    }
}
