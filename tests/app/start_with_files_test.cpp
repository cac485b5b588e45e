#include "pdf/pdf_fixture.h"

#include "app/my_app.h"
#include "data/repositories/book_repository.h"
#include "data/shortcut_bindings.h"
#include "ui/common/deferred_content.h"
#include "ui/common/short_message.h"
#include "ui/home/book_card.h"
#include "ui/home/bookshelf_widget.h"
#include "ui/home/dashboard_screen.h"
#include "ui/home/vm/app_scope.h"
#include "ui/home/vm/dashboard_view_model.h"
#include "ui/tabs/new_tabbed_view_controller.h"
#include "ui/viewer/widgets/custom_pdf_viewer.h"
#include "ui/viewer/widgets/lsb/comments_panel.h"
#include "ui/viewer/widgets/lsb/outline.h"
#include "ui/viewer/widgets/lsb/search_panel.h"
#include "ui/viewer/widgets/lsb/thumbnail_view.h"
#include "ui/viewer/widgets/reader_screen.h"
#include "ui/viewer/widgets/rsb/ai_chat_view.h"
#include "utils/preferences.h"

#include "support/preferences_test.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The program as it starts with files named: the window opens them before it shows.
class StartWithFilesTest : public PreferencesTest {
protected:
    void SetUp() override {
        PreferencesTest::SetUp();
        NewTabbedViewController::resetInstance();
        AppScope::reset();
        ASSERT_TRUE(_dir.isValid());
    }
    void TearDown() override {
        _window.reset();
        NewTabbedViewController::resetInstance();
        AppScope::reset();
        PreferencesTest::TearDown();
    }

    // A PDF of three text pages, and a shelf that holds it and a book whose file is gone.
    QString shelvedPdf() {
        const QString pdf = pdf_fixture::write(_dir.filePath(QStringLiteral("manual.pdf")),
                                               {pdf_fixture::textPage({QStringLiteral("One")}),
                                                pdf_fixture::textPage({QStringLiteral("Two")}),
                                                pdf_fixture::textPage({QStringLiteral("Three")})});
        QList<BookPtr> books;
        for (const QString& path : {pdf, _dir.filePath(QStringLiteral("gone.pdf"))}) {
            auto book = std::make_shared<Book>();
            book->path = path;
            book->name = QFileInfo(path).completeBaseName();
            book->md5 = QString::fromLatin1(
                QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Md5).toHex());
            books << book;
        }
        EXPECT_EQ(BookRepository(QStringLiteral("bookshelf")).saveBooks(books), std::nullopt);
        return pdf;
    }

    MyApp& start(const QList<BookToOpen>& books) {
        _window = std::make_unique<MyApp>();
        if (!books.isEmpty())
            _window->openFiles(books);
        _window->showCentred();
        return *_window;
    }

    static DeferredContent* home() { return NewTabbedViewController::_instance()->home(); }
    static QWidget* shownTab() {
        const TabController* tabs = NewTabbedViewController::_instance()->controller();
        return tabs->tabs().value(tabs->selectedIndex()).content;
    }
    ReaderScreen* reader() const { return _window->findChild<ReaderScreen*>(); }

    QTemporaryDir _dir;
    std::unique_ptr<MyApp> _window;
};

// The first frame of a start with a book is its reader, whether or not the book opens; the shelf
// is made after the book's first pages are shown, or when the user goes to it, and then shows the
// books.
TEST_F(StartWithFilesTest, TheReaderComesFirstAndTheShelfAfterItsFirstPages) {
    const QString pdf = shelvedPdf();
    const struct {
        const char* name;
        QString path;
        bool opens;
    } cases[] = {
        {"a book that opens", pdf, true},
        {"a book whose file is gone", _dir.filePath(QStringLiteral("gone.pdf")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        _window.reset();
        NewTabbedViewController::resetInstance();
        AppScope::reset();
        MyApp& window = start({BookToOpen{c.path}});
        ASSERT_NE(reader(), nullptr);
        EXPECT_EQ(shownTab(), reader());
        EXPECT_TRUE(reader()->isVisible());
        ASSERT_FALSE(home()->isBuilt());

        CustomPdfViewer* viewer = reader()->pdfViewer();
        if (c.opens) {
            // Made after the pages, not before them.
            bool madeBeforePages = true;
            QObject::connect(viewer, &PdfView::firstPagesShown, viewer,
                             [&madeBeforePages] { madeBeforePages = home()->isBuilt(); });
            ASSERT_TRUE(QTest::qWaitFor([&] { return home()->isBuilt(); }, 20000));
            EXPECT_FALSE(madeBeforePages);
            EXPECT_EQ(shownTab(), reader()) << "making the shelf leaves the reader in front";
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer->errorText().isEmpty(); }, 20000));
            QApplication::processEvents();
            EXPECT_FALSE(home()->isBuilt()) << "nobody has seen the shelf yet";
        }

        // Ctrl+Tab to the home tab shows the shelf at once, its books on it.
        QApplication::setActiveWindow(&window);
        QTest::keyClick(&window, Qt::Key_Tab, Qt::ControlModifier);
        ASSERT_EQ(shownTab(), home());
        auto* dashboard = qobject_cast<DashboardScreen*>(home()->content());
        ASSERT_NE(dashboard, nullptr);
        EXPECT_TRUE(dashboard->isVisible());
        EXPECT_EQ(dashboard->geometry(), home()->rect());
        QStringList names;
        for (const BookCard* card : dashboard->shelf()->cards())
            names << card->book()->name;
        EXPECT_EQ(names, (QStringList{QStringLiteral("gone"), QStringLiteral("manual")}));
        EXPECT_TRUE(dashboard->addButton()->isVisible());
        EXPECT_EQ(dashboard->addButton()->accessibleName(), QStringLiteral("添加"));
    }
}

// Without files the shelf is the first frame: it is made as the window shows, not a frame later.
TEST_F(StartWithFilesTest, WithoutFilesTheShelfIsInTheFirstFrame) {
    shelvedPdf();
    start({});
    ASSERT_TRUE(home()->isBuilt());
    EXPECT_EQ(shownTab(), home());
    QWidget* dashboard = home()->content();
    EXPECT_TRUE(dashboard->isVisible());
    EXPECT_EQ(dashboard->geometry(), home()->rect());
    // The shelf is read after that frame, and shows its books then.
    auto* shelf = qobject_cast<DashboardScreen*>(dashboard)->shelf();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shelf->cards().size() == 2; }));
}

// The reader's side panels are made when first shown, and their keys work before: the search
// key of a tab just opened makes the search panel and shows it.
TEST_F(StartWithFilesTest, ThePanelsOfTheReaderAreMadeWhenFirstShown) {
    MyApp& window = start({BookToOpen{shelvedPdf()}});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return reader()->pdfViewer()->currentPage().has_value(); }, 20000));
    const auto panels = [this] {
        return reader()->findChildren<Outline*>().size() +
               reader()->findChildren<ThumbnailView*>().size() +
               reader()->findChildren<SearchPanel*>().size() +
               reader()->findChildren<CommentsPanel*>().size() +
               reader()->findChildren<AiChatView*>().size();
    };
    EXPECT_EQ(panels(), 0);

    QApplication::setActiveWindow(&window);
    reader()->pdfViewer()->setFocus();
    QTest::keySequence(&window, ShortcutBindings().keys(QStringLiteral("openSearch")));
    const QList<SearchPanel*> search = reader()->findChildren<SearchPanel*>();
    ASSERT_EQ(search.size(), 1);
    EXPECT_TRUE(search.first()->isVisible());
    EXPECT_EQ(panels(), 1);
}

// What the shelf has to say at a start with a file (here: its stored list cannot be read) is said
// over the window, although the home tab has not been made.
TEST_F(StartWithFilesTest, AnUnreadableShelfIsToldBeforeTheHomeTabIsMade) {
    const QString pdf = shelvedPdf();
    openPreferences()->setValue(QStringLiteral("bookshelf"), QStringLiteral("[{broken"));
    _window = std::make_unique<MyApp>();
    _window->openFiles({BookToOpen{pdf}});
    ASSERT_FALSE(home()->isBuilt());
    auto* message = _window->findChild<ShortMessage*>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(),
              QStringLiteral("书架数据无法读取，原内容已保存为 bookshelf.unreadable"));
    _window->showCentred();
    // The file still opens, put on the shelf anew.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader() != nullptr; }, 20000));
    EXPECT_NE(AppScope::dashboardViewModel()->bookAt(pdf), nullptr);
}

} // namespace
