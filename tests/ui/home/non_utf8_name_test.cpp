/*
 * Copies a real PDF to a name whose bytes are not UTF-8 and follows that path through opening,
 * hashing, import, saving and a second load. NativePath turns the raw bytes into the QString that
 * the other classes take, and at the end turns the stored path back for a byte comparison. The
 * shelf must be saved before the second view model loads, since the two share only what the
 * "bookshelf" repository keeps.
 */
#include "pdf/pdf_document.h"
#include "ui/home/vm/book_importer.h"
#include "ui/home/vm/dashboard_view_model.h"
#include "utils/file_utils.h"
#include "utils/native_path.h"
#include "utils/preferences.h"

#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A PDF whose name is Latin-1, not UTF-8, as old archives and other systems leave them.
TEST(NonUtf8NameTest, APdfNamedInLatin1IsReadAddedKeptAndOpenedAgain) {
    openPreferences()->clear();
    QTemporaryDir dir;
    const QString source = test_paths::corpus(QStringLiteral("real/source2e.pdf"));
    QFile original(source);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    // The hex escapes stop at the space and at the m, which are no hex digits, so they give the
    // single bytes E9 and E8.
    const QByteArray native = QFile::encodeName(dir.path()) + "/caf\xe9 cr\xe8me.pdf";
    {
        // Plain ::open takes these bytes as the name, with no conversion from QString.
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.constData(), bytes.size()), bytes.size());
        ::close(fd);
    }
    const QString path = NativePath::fromBytes(native);

    EXPECT_EQ(PdfDocument::open(path)->pageCount(), PdfDocument::open(source)->pageCount());
    EXPECT_EQ(FileUtils::md5OfFile(path), FileUtils::md5OfFile(source));

    {
        DashboardViewModel shelf(std::make_unique<BookRepository>(QStringLiteral("bookshelf")));
        shelf.loadBooks();
        BookImporter importer(&shelf);
        QSignalSpy finished(&importer, &BookImporter::finished);
        importer.importBook(path, BookImporter::droppedName(path), QStringLiteral("PDF"));
        ASSERT_TRUE(finished.wait(20000));
        EXPECT_EQ(finished.first().at(0).value<BookImporter::Outcome>(),
                  BookImporter::Outcome::added);
        ASSERT_NE(shelf.bookAt(path), nullptr);
        EXPECT_EQ(shelf.bookAt(path)->fileSize, QString::number(bytes.size()));
        ASSERT_TRUE(shelf.saveShelf());
    }
    // After a restart the shelf still names the same file, byte for byte, and it still opens.
    DashboardViewModel again(std::make_unique<BookRepository>(QStringLiteral("bookshelf")));
    again.loadBooks();
    ASSERT_EQ(again.books().size(), 1);
    EXPECT_EQ(NativePath::toBytes(again.books().first()->path), native);
    EXPECT_GT(PdfDocument::open(again.books().first()->path)->pageCount(), 0);
}

} // namespace
