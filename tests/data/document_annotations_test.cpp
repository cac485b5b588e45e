#include "data/document_annotations.h"

#include "support/file_helpers.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString kMd5 = QStringLiteral("0123456789abcdef0123456789abcdef");

// Loads the state of the test book's archive, as a reader tab does.
std::shared_ptr<DocumentAnnotations> openState() {
    auto state = DocumentAnnotations::acquire(ArchiveRepository::archivePath(kMd5));
    QSignalSpy changed(state.get(), &DocumentAnnotations::changed);
    Book book;
    book.md5 = kMd5;
    state->load(ArchiveRepository(), book);
    EXPECT_TRUE(state->archive() || changed.wait(10000));
    return state;
}

void drawOn(DocumentAnnotations& state, int page) {
    state.archive()->strokes.append(
        page,
        std::make_shared<Stroke>(QList<QPointF>{{1, 2}}, page, Paint{}, std::make_shared<Pen>()));
    state.edited();
}

// The last tab on a document closes while its edits cannot be written (the notes folder's place
// is taken by a file): the edits must not go with the tab.
TEST(DocumentAnnotationsRelease, EditsThatCouldNotBeSavedOutliveTheTab) {
    const QString documents = file_helpers::freshDocumentsDir();
    const QString path = ArchiveRepository::archivePath(kMd5);
    const QString blocker = documents + QStringLiteral("/Lekto");

    std::shared_ptr<DocumentAnnotations> tab = openState();
    ASSERT_NE(tab->archive(), nullptr);
    ASSERT_TRUE(file_helpers::write(blocker, "not a folder"));
    drawOn(*tab, 1);
    drawOn(*tab, 2);
    ASSERT_FALSE(tab->flush());
    tab.reset();
    EXPECT_FALSE(QFile::exists(path));

    // Opened again before the fault is gone: the edits are still there.
    tab = openState();
    ASSERT_NE(tab->archive(), nullptr);
    EXPECT_EQ(tab->archive()->strokes.size(), 2);
    tab.reset();

    // Room again: the kept edits are written without a tab, by the saver's own retry.
    ASSERT_TRUE(QFile::remove(blocker));
    const QByteArray saved = [&] {
        for (int i = 0; i < 300 && !QFile::exists(path); ++i)
            QTest::qWait(100);
        return file_helpers::read(path);
    }();
    ASSERT_FALSE(saved.isEmpty());
    const std::optional<Archive> archive = ArchiveRepository::decode(saved);
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->strokes.size(), 2);
}

} // namespace
