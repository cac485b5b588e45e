#include "support/test_paths.h"

#include "pdf/pdf_render_service.h"
#include "pdf/pdf_text_searcher.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

// All work on a document shares its one opened copy of the file; these check that sharing it
// changes no result and keeps the page in view from waiting for a long pass over the file.

namespace {

std::shared_ptr<PdfDocument> openCorpus(const QString& name) {
    const QString path = test_paths::corpus(QStringLiteral("real/") + name);
    return QFile::exists(path) ? PdfDocument::open(path) : nullptr;
}

} // namespace

TEST(PdfSharedDocumentTest, PagesReadTheSameAfterThePassesThatDropParsedObjects) {
    const auto doc = openCorpus(QStringLiteral("hyperref.pdf"));
    if (!doc)
        GTEST_SKIP() << "corpus not found";
    const int pages[] = {1, 10, 300};
    QList<QImage> images;
    QStringList texts;
    QList<int> links;
    for (int page : pages) {
        images << doc->renderPage(page, 1.0);
        texts << doc->pageText(page)->text();
        links << int(doc->links(page).size());
    }
    // Both read every page object and then forget what nothing holds.
    ASSERT_EQ(doc->pageSizes().size(), doc->pageCount());
    ASSERT_FALSE(doc->outline().isEmpty());
    for (int i = 0; i < int(std::size(pages)); ++i) {
        SCOPED_TRACE(pages[i]);
        EXPECT_EQ(doc->renderPage(pages[i], 1.0), images[i]);
        EXPECT_EQ(doc->pageText(pages[i])->text(), texts[i]);
        EXPECT_EQ(int(doc->links(pages[i]).size()), links[i]);
    }
}

TEST(PdfSharedDocumentTest, APageAskedForDuringASearchArrivesBeforeTheSearchEnds) {
    const auto doc = openCorpus(QStringLiteral("pgfmanual.pdf"));
    if (!doc)
        GTEST_SKIP() << "corpus not found";
    PdfTextSearcher searcher(doc);
    searcher.setDebounceInterval(0);
    QSignalSpy searched(&searcher, &PdfTextSearcher::pageSearched);
    searcher.startSearch(QStringLiteral("zebra"));
    // The search is under way on the document's copy of the file when the page is asked for.
    ASSERT_TRUE(searched.wait(10000));
    PdfRenderService service(doc, {2, 64 << 20, PdfRenderStrategy::sharedDocument});
    QSignalSpy rendered(&service, &PdfRenderService::rendered);
    PdfRenderRequest request;
    request.pageNumber = 700;
    service.request(request);
    ASSERT_TRUE(rendered.wait(30000));
    // The search takes its turns one page at a time, so it has far to go yet.
    EXPECT_TRUE(searcher.isRunning());
    EXPECT_LT(searcher.searchedPageCount(), doc->pageCount() / 2);
    EXPECT_TRUE(rendered[0][0].value<PdfRenderResult>().error.isEmpty());
}
