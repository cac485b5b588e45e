/*
 * Tests how ArchiveRepository finds and reads the archive of a book. The book's digest is turned
 * into a file path under the documents folder, and the file there is read into an Archive. The
 * tests separate three outcomes: a missing or empty file gives a fresh archive, content that
 * cannot be parsed gives a fresh archive and a logged error, and something that cannot be read as
 * a file throws ArchiveStoreError. Reading is also expected to leave the disk as it was.
 */
#include "data/repositories/archive_repository.h"

#include "support/file_helpers.h"
#include "support/test_paths.h"
#include "utils/logger.h"

#include <gtest/gtest.h>

#include <QDir>

#include <functional>

#include <sys/stat.h>

namespace {

// Has the accepted form of a digest: 32 lower-case hexadecimal digits.
const QString kMd5 = QStringLiteral("0123456789abcdef0123456789abcdef");

// Collects the logger's error entries while it lives.
class ErrorLog {
public:
    ErrorLog() {
        logger().setSink([this](LogLevel level, const QString& block) {
            if (level == LogLevel::error)
                entries << block;
        });
    }
    // The sink holds a pointer to this object, so it has to be removed before the object goes.
    ~ErrorLog() { logger().setSink({}); }
    QStringList entries;
};

class ArchiveStore : public ::testing::Test {
protected:
    void SetUp() override { documents = file_helpers::freshDocumentsDir(); }

    // The digest alone decides which archive belongs to the book; path and name may differ between
    // copies.
    Book book(const QString& path, const QString& md5 = kMd5) {
        Book b;
        b.md5 = md5;
        b.path = path;
        b.name = QFileInfo(path).fileName();
        return b;
    }
    // Put together by hand, so the expected place does not depend on archivePath(), which is
    // itself under test.
    QString archiveFile() const {
        return documents + QStringLiteral("/Lekto/notes/") + kMd5 + ".json";
    }

    QString documents;
};

TEST_F(ArchiveStore, KeepsArchivesInTheDocumentsNotesFolderByDigest) {
    EXPECT_EQ(ArchiveRepository::archivePath(kMd5), archiveFile());
    EXPECT_EQ(documents, test_paths::home() + QStringLiteral("/Documents"));
}

TEST_F(ArchiveStore, RefusesDigestsThatCouldLeaveTheNotesFolder) {
    // Besides paths that climb out, the list has an empty digest, one in upper case and one of 16
    // digits. Their refusal shows that the full form is checked, not just the presence of slashes
    // or dots.
    for (const QString& md5 : {QStringLiteral("../../../../etc/passwd"), QString(),
                               QStringLiteral("0123456789ABCDEF0123456789ABCDEF"),
                               kMd5 + QStringLiteral("/../x"), QStringLiteral("0123456789abcdef")})
        EXPECT_THROW(ArchiveRepository::archivePath(md5), ArchiveStoreError) << md5.toStdString();
}

TEST_F(ArchiveStore, MissingFileGivesAFreshArchiveAndCreatesNothing) {
    // Taken before the load, so a creation date at or after it shows that the archive was made by
    // this call.
    const DateTime before = DateTime::now();
    const Archive archive = ArchiveRepository().loadArchive(book(QStringLiteral("/tmp/a.pdf")));
    EXPECT_TRUE(archive.markers.isEmpty());
    EXPECT_TRUE(archive.strokes.isEmpty());
    EXPECT_GE(archive.dateCreated.microsecondsSinceEpoch(), before.microsecondsSinceEpoch());
    ASSERT_TRUE(archive.dateModified);
    EXPECT_GE(archive.dateModified->microsecondsSinceEpoch(),
              archive.dateCreated.microsecondsSinceEpoch());
    // The documents folder does not exist at the start either, and a read must not create it.
    EXPECT_FALSE(QFileInfo::exists(documents));
}

struct StoredCase {
    const char* name;
    const char* fixture; // file under tests/data/archives copied to the archive path
    // False means that the caller gets an archive without markers and strokes, whatever the file
    // holds.
    bool expectAnnotations;
    int expectErrorEntries;
};

// An empty file is not an error, so it logs nothing. One stroke with an unknown tool is enough to
// drop the whole archive, since a partly read one could later be saved over the full file.
const StoredCase kStoredCases[] = {
    {"EmptyFile", "empty.json", false, 0},
    {"JsonArray", "array.json", false, 1},
    {"LassoStrokeHidesEverything", "lasso_stroke.json", false, 1},
    {"PageListedTwiceUnderTwoNames", "page_listed_twice.json", false, 1},
    {"ReferenceArchive", "reference.json", true, 0},
    {"HandWrittenArchive", "hand_written.json", true, 0},
};

class ArchiveStoreFiles : public ArchiveStore, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(ArchiveStoreFiles, ReadsOrFallsBackWithoutTouchingTheFile) {
    const StoredCase& c = GetParam();
    const QByteArray text =
        file_helpers::read(test_paths::data(QStringLiteral("archives/") + c.fixture));
    ASSERT_TRUE(file_helpers::write(archiveFile(), text));
    // Created just before the load, so the entries counted are those of the load.
    ErrorLog log;
    const Archive archive = ArchiveRepository().loadArchive(book(QStringLiteral("/tmp/a.pdf")));
    EXPECT_EQ(!archive.markers.isEmpty() || !archive.strokes.isEmpty(), c.expectAnnotations);
    ASSERT_EQ(log.entries.size(), c.expectErrorEntries);
    for (const QString& entry : log.entries)
        EXPECT_TRUE(entry.contains(QStringLiteral("Error parsing archive file: ")));
    EXPECT_EQ(file_helpers::read(archiveFile()), text);
    // No backup or temporary file may appear beside the archive.
    EXPECT_EQ(file_helpers::entries(QFileInfo(archiveFile()).absolutePath()),
              QStringList{kMd5 + ".json"});
}

INSTANTIATE_TEST_SUITE_P(Archive, ArchiveStoreFiles, ::testing::ValuesIn(kStoredCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ArchiveStore, BooksWithEqualContentShareOneFile) {
    ASSERT_TRUE(file_helpers::write(
        archiveFile(),
        file_helpers::read(test_paths::data(QStringLiteral("archives/reference.json")))));
    const ArchiveRepository store;
    const Archive first = store.loadArchive(book(QStringLiteral("/books/a.pdf")));
    const Archive second = store.loadArchive(book(QStringLiteral("/elsewhere/copy of a.pdf")));
    // Page 3 comes before page 2: the pages are not sorted by number.
    EXPECT_EQ(first.strokes.pages(), (QList<int>{3, 2}));
    EXPECT_EQ(second.strokes.pages(), first.strokes.pages());
    EXPECT_EQ(second.markers.pages(), first.markers.pages());
}

TEST_F(ArchiveStore, FileSystemFailureIsNotMistakenForAMissingArchive) {
    // What sits where the file should be cannot be read: the caller must not start afresh and
    // later write over it. A named pipe or a device must not block the reader either.
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
    } cases[] = {
        {"folder", [](const QString& path) { return QDir().mkpath(path); }},
        {"named pipe",
         [](const QString& path) {
             // Opening a pipe for reading normally waits for a writer, and none comes here, so a
             // plain open would hang the test.
             return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
         }},
        {"link to /dev/zero",
         [](const QString& path) { return QFile::link(QStringLiteral("/dev/zero"), path); }},
    };
    for (const auto& c : cases) {
        // Each case needs its own fresh folder, or the object made by the case before would occupy
        // the path.
        SetUp();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(archiveFile()).path()));
        ASSERT_TRUE(c.make(archiveFile())) << c.name;
        // Unlike a parse error, this must reach the caller as an exception, because an empty
        // archive would look like a book without notes.
        EXPECT_THROW(ArchiveRepository().loadArchive(book(QStringLiteral("/tmp/a.pdf"))),
                     ArchiveStoreError)
            << c.name;
    }
}

} // namespace
