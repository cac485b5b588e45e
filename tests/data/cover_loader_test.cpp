/*
 * Loads covers of PDF files through CoverLoader and counts how often a page is really rendered.
 * The fixture gives the loader a cache folder of its own and a render callback that counts its
 * calls, so a test can tell a cached cover from a new one. Each load waits for the loader's answer
 * before the test goes on. The cache is also tested alone, for the keys it takes and the entries
 * it prunes.
 */
#include "data/cover_loader.h"
#include "pdf/pdf_document.h"

#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <atomic>

namespace {

struct Loaded {
    QImage image;
    QString error;
    bool locked = false;
    bool done = false;
};

// The members' order matters: the loader is built from the folder's path and its callback uses the
// counter, so it is declared last, to be built after both and destroyed before them.
class CoverLoaderTest : public ::testing::Test {
protected:
    CoverLoaderTest()
        : _loader(CoverCache(_dir.filePath(QStringLiteral("covers"))),
                  [this](const QString& path, int width) {
                      ++_renders;
                      return PdfDocument::open(path)->renderCover(width);
                  }) {}

    // Turns the callback into a plain return value by running the event loop until it has come,
    // for 20 seconds at most. ASSERT cannot be used in a function that returns a value, so a
    // timeout is recorded as a failure and the result comes back with done still false.
    Loaded load(const QString& path) {
        Loaded result;
        QObject context;
        _loader.load(path, &context, [&](const CoverLoader::Result& loaded) {
            result = {loaded.image, loaded.error, loaded.locked, true};
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.done; }, 20000));
        return result;
    }

    // QFile::copy does not replace an existing file, so each name can be used once per test.
    QString copy(const QString& corpusFile, const QString& name) {
        const QString path = _dir.filePath(name);
        QFile::copy(test_paths::corpus(corpusFile), path);
        return path;
    }

    QTemporaryDir _dir;
    std::atomic<int> _renders = 0;
    CoverLoader _loader;
};

TEST_F(CoverLoaderTest, RendersPageOneOnceAndServesTheCachedPngAfterwards) {
    const QString a = copy(QStringLiteral("real/ctex.pdf"), QStringLiteral("a.pdf"));
    const QString b = copy(QStringLiteral("real/ctex.pdf"), QStringLiteral("b.pdf"));
    const Loaded first = load(a);
    ASSERT_TRUE(first.error.isEmpty()) << first.error.toStdString();
    EXPECT_EQ(first.image.width(), CoverLoader::kCoverWidth);
    const QSizeF page = PdfDocument::open(a)->pageSize(1);
    // The width is written out as 200 here, so a change of kCoverWidth has to be made here too.
    // The height is cut, not rounded: a page of 595 by 842 gives 283.02 and so 283.
    EXPECT_EQ(first.image.height(), int(200 * page.height() / page.width()));
    EXPECT_EQ(QDir(_dir.filePath(QStringLiteral("covers"))).entryList(QDir::Files).size(), 1);

    // The same content under another name, and the same file again: no new render.
    const Loaded again = load(b);
    EXPECT_EQ(again.image.size(), first.image.size());
    load(a);
    EXPECT_EQ(_renders, 1);
}

TEST_F(CoverLoaderTest, FilesWithoutACoverReportWhy) {
    QFile notPdf(_dir.filePath(QStringLiteral("notes.pdf")));
    ASSERT_TRUE(notPdf.open(QIODevice::WriteOnly));
    notPdf.write("just some text, not a PDF");
    notPdf.close();
    const QString broken = copy(QStringLiteral("broken/GHOSTSCRIPT-698804-1-fuzzed.pdf"),
                                QStringLiteral("broken.pdf"));
    const QString cachedThenDeleted =
        copy(QStringLiteral("real/ctex.pdf"), QStringLiteral("gone.pdf"));
    // Loaded once so that its cover is in the cache before the file goes: a cached cover alone
    // must not be enough.
    ASSERT_TRUE(load(cachedThenDeleted).error.isEmpty());
    QFile::remove(cachedThenDeleted);

    for (const QString& path : {notPdf.fileName(), broken, cachedThenDeleted,
                                _dir.filePath(QStringLiteral("never-there.pdf"))}) {
        const Loaded result = load(path);
        // With the check below, this asks for an error from each path: an image without an error
        // fails here, no image without an error fails there. A damaged PDF may still give an image
        // beside its error.
        EXPECT_TRUE(result.image.isNull() || !result.error.isEmpty()) << path.toStdString();
        if (result.image.isNull()) {
            EXPECT_FALSE(result.error.isEmpty()) << path.toStdString();
        }
    }
    EXPECT_TRUE(load(notPdf.fileName()).image.isNull());
    EXPECT_TRUE(load(cachedThenDeleted).image.isNull()) << "no digest, no cover";
}

// Shelf entries that are not regular files get their error at once and hold up no other cover.
TEST_F(CoverLoaderTest, PipesAndDevicesGetAnErrorAndBlockNothing) {
    const QString pipe = _dir.filePath(QStringLiteral("pipe.pdf"));
    // Nobody ever writes to this pipe, so a plain open for reading would wait forever. The link to
    // /dev/zero is the other trap, a file that can be read without end.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zero = _dir.filePath(QStringLiteral("zero.pdf"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString book = copy(QStringLiteral("real/ctex.pdf"), QStringLiteral("book.pdf"));
    for (const QString& path : {pipe, zero}) {
        const Loaded result = load(path);
        EXPECT_TRUE(result.image.isNull()) << path.toStdString();
        EXPECT_FALSE(result.error.isEmpty()) << path.toStdString();
        EXPECT_FALSE(result.locked);
    }
    EXPECT_FALSE(load(book).image.isNull());
    // The one render is the book's: the callback counts before it opens anything, so neither the
    // pipe nor the device got as far as rendering.
    EXPECT_EQ(_renders, 1);
}

TEST_F(CoverLoaderTest, AnEncryptedFileIsLockedNotBroken) {
    const QString qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
    if (qpdf.isEmpty())
        GTEST_SKIP() << "qpdf is not installed";
    const QString plain = copy(QStringLiteral("real/ctex.pdf"), QStringLiteral("plain.pdf"));
    const QString locked = _dir.filePath(QStringLiteral("locked.pdf"));
    // Both passwords are set, so the file cannot be opened without one.
    ASSERT_EQ(QProcess::execute(qpdf, {QStringLiteral("--encrypt"), QStringLiteral("pw"),
                                       QStringLiteral("pw"), QStringLiteral("256"),
                                       QStringLiteral("--"), plain, locked}),
              0);
    const Loaded result = load(locked);
    EXPECT_TRUE(result.image.isNull());
    EXPECT_TRUE(result.locked);
    EXPECT_FALSE(load(plain).locked);
}

TEST(CoverCacheTest, KeepsOnlyDigestKeysAndExpiresOldAndSurplusEntries) {
    QTemporaryDir dir;
    const CoverCache cache(dir.path());
    EXPECT_FALSE(cache.put(QStringLiteral("../../etc/passwd"), "x"));
    // This key has the right length, 32 hex digits, but in upper case, and is refused.
    EXPECT_FALSE(cache.put(QStringLiteral("ABCDEF0123456789ABCDEF0123456789"), "x"));
    // The number in hex, filled up with zeros to 32 digits: 10 gives 31 zeros and an a.
    auto key = [](int i) { return QStringLiteral("%1").arg(i, 32, 16, QLatin1Char('0')); };
    for (int i = 0; i < CoverCache::kMaxEntries + 5; ++i)
        ASSERT_TRUE(cache.put(key(i), "png"));
    // Entry 0 is old and unused; entry 1 is old but was just used.
    for (int i : {0, 1}) {
        QFile file(dir.filePath(key(i) + QStringLiteral(".png")));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTime().addDays(-40),
                         QFileDevice::FileModificationTime);
    }
    // Reading counts as use and has to come before the pruning, or entry 1 would expire like entry
    // 0. Entry 0 must not be read until afterwards.
    EXPECT_TRUE(cache.get(key(1)).has_value());
    cache.prune();
    EXPECT_FALSE(cache.get(key(0)).has_value());
    EXPECT_TRUE(cache.get(key(1)).has_value());
    // Of the kMaxEntries + 5 entries, entry 0 goes for its age and four more as surplus.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), CoverCache::kMaxEntries);
}

} // namespace
