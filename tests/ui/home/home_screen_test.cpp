/*
 * Drives the home screen as a user would, with clicks, keys, drags and menus, and checks the
 * shelf, the tabs, the alerts and the files left on disk. A fixture wires a view model, a cover
 * loader with a fake renderer and the screen together; input goes to widgets, and results are read
 * from the view model, the tab controller or a newly loaded repository. Adding a book finishes
 * later than the click or drop that starts it, so tests wait for the book to arrive before looking
 * further. Preferences and the tab controller instance are shared by the whole process and are
 * reset around tests. Small helpers find open dialogs and menus among the top-level widgets.
 */
#include "data/cover_loader.h"
#include "ui/common/alert_dialog.h"
#include "ui/common/short_message.h"
#include "ui/home/book_card.h"
#include "ui/home/book_opener.h"
#include "ui/home/bookshelf_widget.h"
#include "ui/home/cover.h"
#include "ui/home/dashboard_screen.h"
#include "ui/home/navigation_rail.h"
#include "ui/home/vm/dashboard_view_model.h"
#include "ui/tabs/new_tabbed_view_controller.h"
#include "utils/preferences.h"

#include "support/file_helpers.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// The unit is picked from the byte count before rounding, so 1048575 stays in KB: divided by 1024
// it is 1023.999, shown as "1024.0 KB". One byte more gives "1.0 MB". Plain bytes carry no
// decimal, and 1234567 / 1048576 = 1.177 becomes "1.2 MB".
TEST(BookCardTest, FormatsFileSizes) {
    const std::pair<qint64, const char*> cases[] = {
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1.0 KB"},
        {1536, "1.5 KB"},
        {1048575, "1024.0 KB"},
        {1048576, "1.0 MB"},
        {5 * 1048576, "5.0 MB"},
        {1234567, "1.2 MB"},
        {4508876, "4.3 MB"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(BookCard::_formatFileSize(bytes).toStdString(), text) << bytes;
}

// The stored size is text. Empty means unknown and shows nothing, while text that is not a number
// counts as 0 bytes. 3614365 / 1048576 = 3.447 gives "3.4 MB".
TEST(BookCardTest, SizeTextOfABookFollowsItsStoredSize) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"abc", "0 B"}, {"2048", "2.0 KB"}, {"3614365", "3.4 MB"}};
    for (const auto& [stored, text] : cases) {
        Book book;
        book.fileSize = QString::fromUtf8(stored);
        EXPECT_EQ(BookCard::sizeText(book).toStdString(), text) << stored;
    }
}

// Only the year loses its leading zero: 0987 shows as 987, while month and day keep two digits.
// The time of day is dropped without rounding up, even a millisecond before midnight.
TEST(BookCardTest, FormatsDatesWithoutPaddingTheYear) {
    const std::pair<const char*, const char*> cases[] = {
        {"2024-05-01T09:30:00", "2024-05-01"},
        {"0987-12-09T12:00:00", "987-12-09"},
        {"2024-12-31T23:59:59.999", "2024-12-31"},
    };
    for (const auto& [iso, text] : cases)
        EXPECT_EQ(BookCard::_formatDate(*DateTime::parse(QString::fromUtf8(iso))).toStdString(),
                  text);
}

// Runs the event loop until the condition holds, for at most ten seconds, and returns whether it
// did. Sleeping instead would block the queued work the condition waits for.
bool waitUntil(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 10000);
}

// Returns the first visible alert, or null. A closed alert can stay among the top-level widgets
// until its deferred deletion runs, which is why visibility is tested.
AlertDialog* openAlert() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* alert = qobject_cast<AlertDialog*>(w); alert && alert->isVisible())
            return alert;
    return nullptr;
}

// Flushing the deferred deletions removes the dismissed alert at once, so the next openAlert call
// cannot meet it. The pointer may be dangling after this call.
void closeAlert(AlertDialog* alert) {
    QTest::mouseClick(alert->okButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The home screen in a window, over a shelf stored in the test's private preferences, with
// covers rendered by a stand-in that counts its calls.
class HomeScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The preferences are emptied before the view model is built, so no shelf or sort choice
        // of an earlier test is loaded.
        openPreferences()->clear();
        // The tab controller is one instance for the process. Starting it afresh is what lets
        // tests expect exactly two tabs, home and the one just opened.
        NewTabbedViewController::resetInstance();
        _viewModel = std::make_unique<DashboardViewModel>(
            std::make_unique<BookRepository>(QStringLiteral("bookshelf")));
        _covers = std::make_unique<CoverLoader>(
            CoverCache(_dir.filePath(QStringLiteral("covers"))), [this](const QString&, int width) {
                // Counting the calls shows whether books share a cover. The picture is blank and
                // 4:3 in height, so a width of 150 gives 200.
                ++_renders;
                QImage image(width, width * 4 / 3, QImage::Format_RGB32);
                image.fill(Qt::white);
                return image;
            });
        // The screen works on raw pointers to the view model and the loader, both owned by the
        // fixture, so it must be destroyed before them.
        _screen = std::make_unique<DashboardScreen>(_viewModel.get(), _covers.get());
        _screen->resize(1100, 660);
        QCursor::setPos(600, 400); // away from the rail's hot zone
        _screen->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        // Alerts are top-level windows and would be found by the next test's openAlert, so any
        // that a test left open are dismissed while the screen still exists.
        while (AlertDialog* alert = openAlert())
            closeAlert(alert);
        _screen.reset();
        NewTabbedViewController::resetInstance();
    }

    // Copies of the same document have equal bytes and therefore equal md5 sums, whatever their
    // names. QFile::copy does not overwrite, so each name should be used once per test.
    QString pdfCopy(const QString& name) {
        const QString path = _dir.filePath(name);
        QFile::copy(test_paths::corpus(QStringLiteral("real/hyperref.pdf")), path);
        return path;
    }

    // Sends a drag-enter and then a drop straight to the shelf, without the window system. The
    // mime data lives on this function's stack, so the shelf has to take the URLs while it handles
    // the event.
    void drop(const QList<QUrl>& urls) {
        QMimeData mime;
        mime.setUrls(urls);
        BookshelfWidget* shelf = _screen->shelf();
        const QPoint at = shelf->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(shelf, &enter);
        QDropEvent dropEvent(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(shelf, &dropEvent);
    }

    QStringList shelfNames() const {
        QStringList out;
        for (const BookPtr& b : _viewModel->books())
            out << b->name;
        return out;
    }

    // Declared ahead of the loader, so the directory with the cover cache is removed only after
    // the loader is gone.
    QTemporaryDir _dir;
    // The render callback increments this through the fixture, so it too is declared ahead of the
    // loader.
    int _renders = 0;
    std::unique_ptr<DashboardViewModel> _viewModel;
    std::unique_ptr<CoverLoader> _covers;
    std::unique_ptr<DashboardScreen> _screen;
};

TEST_F(HomeScreenTest, PickedFileIsAddedNamedUpToItsFirstDotAndStored) {
    const QString path = pdfCopy(QStringLiteral("annual.report.pdf"));
    // Replaces the file dialog, which a test could not operate. The path is captured by reference
    // and has to outlive the clicks that follow.
    _screen->setFilePicker([&](QWidget*) { return path; });
    QTest::mouseClick(_screen->addButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return _viewModel->books().size() == 1; }));
    const BookPtr book = _viewModel->books().first();
    EXPECT_EQ(book->name, QStringLiteral("annual"));
    EXPECT_EQ(book->path, path);
    // The md5 is stored in lower case, 32 hexadecimal digits long.
    EXPECT_EQ(book->md5, QStringLiteral("%1").arg(book->md5.toLower()));
    EXPECT_EQ(book->md5.size(), 32);
    // A picked book leaves the format empty, whereas a dropped one gets "PDF".
    EXPECT_TRUE(book->fileFormat.isEmpty());
    BookRepository stored(QStringLiteral("bookshelf"));
    ASSERT_EQ(stored.loadBooks(), BookRepository::LoadResult::loaded);
    EXPECT_EQ(stored.books().first()->md5, book->md5);

    // The same file again, picked or dropped, is reported and not added.
    QTest::mouseClick(_screen->addButton(), Qt::LeftButton);
    // No wait is needed: the duplicate is noticed while the click is still being handled.
    AlertDialog* alert = openAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), QStringLiteral("添加失败"));
    EXPECT_EQ(alert->message(), QStringLiteral("《annual》已经存在于书架中。"));
    closeAlert(alert);
    // The dropped file is reported under its full file name, while a picked one uses the name cut
    // at the first dot. Hence the two alerts differ for the same path.
    drop({QUrl::fromLocalFile(path)});
    alert = openAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), QStringLiteral("《annual.report.pdf》已经存在于书架中。"));
    EXPECT_EQ(_viewModel->books().size(), 1);
}

TEST_F(HomeScreenTest, CancelledOrUnreadablePicksAddNothing) {
    // An empty path is how the picker reports a cancelled dialog; it must pass without an alert.
    _screen->setFilePicker([](QWidget*) { return QString(); });
    QTest::mouseClick(_screen->addButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(_viewModel->books().isEmpty());
    EXPECT_EQ(openAlert(), nullptr);

    // The file is never created, so the picker returns a path that cannot be read. That is told by
    // a passing message in the window, not by an alert.
    const QString vanished = _dir.filePath(QStringLiteral("vanished.pdf"));
    _screen->setFilePicker([&](QWidget*) { return vanished; });
    QTest::mouseClick(_screen->addButton(), Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([&] { return _screen->window()->findChild<ShortMessage*>() != nullptr; }));
    EXPECT_EQ(_screen->window()->findChild<ShortMessage*>()->text(),
              QStringLiteral("无法读取文件: ") + vanished);
    EXPECT_TRUE(_viewModel->books().isEmpty());
}

TEST_F(HomeScreenTest, DroppedFilesFollowTheShelfRules) {
    // Every one of several files is added; the extension test ignores case; the name keeps it.
    const QString report = pdfCopy(QStringLiteral("REPORT.PDF"));
    drop({QUrl::fromLocalFile(report), QUrl::fromLocalFile(pdfCopy(QStringLiteral("b.pdf"))),
          QUrl::fromLocalFile(pdfCopy(QStringLiteral("c.pdf")))});
    ASSERT_TRUE(waitUntil([&] { return _viewModel->books().size() == 3; }));
    // Allows extra time for an unwanted alert or an additional book to turn up.
    QTest::qWait(50);
    QStringList names = shelfNames();
    // The books may arrive in any order. This plain sort respects case, unlike the shelf's, and
    // puts "REPORT.PDF" before "b.pdf".
    names.sort();
    EXPECT_EQ(names, (QStringList{"REPORT.PDF", "b.pdf", "c.pdf"}));
    // The format is "PDF" whichever case the extension has.
    for (const BookPtr& book : _viewModel->books())
        EXPECT_EQ(book->fileFormat, QStringLiteral("PDF"));
    EXPECT_EQ(openAlert(), nullptr);

    // A file that is not a PDF among PDFs: the PDFs go on the shelf, the alert comes once.
    drop({QUrl::fromLocalFile(pdfCopy(QStringLiteral("d.pdf"))),
          QUrl::fromLocalFile(_dir.filePath(QStringLiteral("x.txt"))),
          QUrl::fromLocalFile(_dir.filePath(QStringLiteral("y.doc"))),
          QUrl::fromLocalFile(pdfCopy(QStringLiteral("e.pdf")))});
    // Three books were there, and d.pdf and e.pdf make five. x.txt and y.doc do not exist on disk,
    // so they are turned away by their names.
    ASSERT_TRUE(waitUntil([&] { return _viewModel->books().size() == 5; }));
    int alerts = 0;
    // Closes alerts until none is left and counts them: two unsuitable files in one drop must give
    // one alert, not two.
    while (AlertDialog* alert = openAlert()) {
        EXPECT_EQ(alert->title(), QStringLiteral("不支持的文件格式"));
        closeAlert(alert);
        ++alerts;
    }
    EXPECT_EQ(alerts, 1);

    // Not a PDF by name: the format alert.
    QFile text(_dir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.close();
    drop({QUrl::fromLocalFile(text.fileName())});
    AlertDialog* alert = openAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), QStringLiteral("不支持的文件格式"));
    EXPECT_EQ(alert->message(), QStringLiteral("只支持 PDF 文件格式。"));
    closeAlert(alert);

    // A web address and a folder add nothing.
    drop({QUrl(QStringLiteral("https://example.org/a.pdf"))});
    // The folder's name ends in .pdf, so the extension check alone would let it through.
    QDir(_dir.path()).mkdir(QStringLiteral("folder.pdf"));
    drop({QUrl::fromLocalFile(_dir.filePath(QStringLiteral("folder.pdf")))});
    // Adding runs in the background, so a wrongly accepted item would need this time to reach the
    // shelf.
    QTest::qWait(100);
    EXPECT_EQ(_viewModel->books().size(), 5);
    EXPECT_EQ(openAlert(), nullptr);
}

TEST_F(HomeScreenTest, DragOverTheEmptyShelfShowsTheDropHintUntilItLeaves) {
    BookshelfWidget* shelf = _screen->shelf();
    EXPECT_FALSE(shelf->dropHint()->isVisible());
    QMimeData mime;
    // The dragged file need not exist: the hint depends on there being a file URL, and nothing is
    // dropped in this test.
    mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/x.pdf"))});
    QDragEnterEvent enter(shelf->rect().center(), Qt::CopyAction, &mime, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(shelf, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    EXPECT_TRUE(shelf->isDragOver());
    EXPECT_TRUE(shelf->dropHint()->isVisible());
    QDragLeaveEvent leave;
    QApplication::sendEvent(shelf, &leave);
    EXPECT_FALSE(shelf->isDragOver());
    EXPECT_FALSE(shelf->dropHint()->isVisible());

    // Plain text without URLs cannot become a book, so the drag is refused on entry.
    QMimeData textOnly;
    textOnly.setText(QStringLiteral("hello"));
    QDragEnterEvent refused(shelf->rect().center(), Qt::CopyAction, &textOnly, Qt::LeftButton,
                            Qt::NoModifier);
    QApplication::sendEvent(shelf, &refused);
    EXPECT_FALSE(refused.isAccepted());
}

// A book on the shelf named at start is in its reader tab before the window's first frame, with
// no event run yet, and is the shelf's own book: the home screen shown after it does not read the
// shelf again, which would part the open book from the one whose reading position is saved.
TEST(BookOpenerTest, AFileNamedAtStartIsInItsTabBeforeTheFirstFrame) {
    // No fixture is used here, since the files must be opened before any screen exists. The test
    // therefore resets the shared state itself, here and at the end.
    openPreferences()->clear();
    NewTabbedViewController::resetInstance();
    auto stored = std::make_shared<Book>();
    stored->md5 = QStringLiteral("00000000000000000000000000000000");
    stored->name = QStringLiteral("hyperref");
    stored->path = test_paths::corpus(QStringLiteral("real/hyperref.pdf"));
    stored->lastReadPage = 3;
    // saveBooks returns an error when it fails, so nullopt means the shelf was written.
    ASSERT_EQ(BookRepository(QStringLiteral("bookshelf")).saveBooks({stored}), std::nullopt);

    DashboardViewModel shelf(std::make_unique<BookRepository>(QStringLiteral("bookshelf")));
    BookOpener opener(&shelf, nullptr);
    // No event loop runs between this call and the checks below, so the shelf must be loaded and
    // the tab opened before openFiles returns.
    opener.openFiles({BookToOpen{stored->path}});
    const TabController* tabs = NewTabbedViewController::_instance()->controller();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(tabs->tabs()[1].documentPath, stored->path);
    // Kept to compare object identity later. Page 3 shows that the book came from the store and
    // was not newly made from its path.
    const BookPtr opened = shelf.bookAt(stored->path);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->lastReadPage, 3);

    QTemporaryDir dir;
    CoverLoader covers(
        CoverCache(dir.filePath(QStringLiteral("covers"))),
        [](const QString&, int width) { return QImage(width, width, QImage::Format_RGB32); });
    DashboardScreen home(&shelf, &covers);
    home.show();
    QApplication::processEvents();
    // Compares pointers: a shelf read again would hold an equal but different object, and the page
    // turned in the open tab would not be the one saved.
    EXPECT_EQ(shelf.bookAt(stored->path), opened);
    NewTabbedViewController::resetInstance();
}

TEST_F(HomeScreenTest, CardsFollowTheShelfOrderAndOpenTheirBookInATab) {
    // The files are dropped out of order, so cards in the order a, b, c show the shelf's sorting
    // and not the order of arrival.
    for (const char* name : {"b.pdf", "a.pdf", "c.pdf"})
        drop({QUrl::fromLocalFile(pdfCopy(QString::fromUtf8(name)))});
    ASSERT_TRUE(waitUntil([&] { return _viewModel->books().size() == 3; }));
    QList<BookCard*> cards = _screen->shelf()->cards();
    ASSERT_EQ(cards.size(), 3);
    EXPECT_EQ(cards[0]->accessibleName(), QStringLiteral("a.pdf"));
    EXPECT_EQ(cards[2]->accessibleName(), QStringLiteral("c.pdf"));
    // Cells: at most 200 wide, 0.7 as wide as high, 16 apart.
    EXPECT_LE(cards[0]->width(), BookshelfWidget::kMaxCellWidth);
    // Sizes are whole pixels, so the ratio is allowed to be off by one.
    EXPECT_NEAR(cards[0]->width(), cards[0]->height() * 0.7, 1.0);
    // In Qt, right() is x + width - 1. A card at 0 that is 200 wide has right() 199, and with the
    // next at 216 the gap is 216 - 199 - 1 = 16.
    EXPECT_EQ(cards[1]->x() - cards[0]->geometry().right() - 1, BookshelfWidget::kSpacing);

    // The second click must select the tab that is already open, so the count stays at two.
    QTest::mouseClick(cards[1], Qt::LeftButton);
    QTest::mouseClick(cards[1], Qt::LeftButton);
    const TabController* tabs = NewTabbedViewController::_instance()->controller();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabs()[1].label, QStringLiteral("b.pdf"));
    EXPECT_EQ(tabs->selectedIndex(), 1);

    // All three files have equal content: one render serves every cover.
    ASSERT_TRUE(waitUntil([&] {
        return std::none_of(cards.begin(), cards.end(),
                            [](BookCard* c) { return c->cover()->isLoading(); });
    }));
    // Covers are shared by md5, so equal files need a single render even though each card shows
    // its own picture.
    EXPECT_EQ(_renders, 1);
    for (BookCard* card : cards)
        EXPECT_TRUE(card->cover()->hasPicture());
}

// Cards are push buttons named by their book: Enter, Space and a screen reader's press open the
// book; arrow keys move the focus through the grid, which shows a ring on the focused card.
TEST_F(HomeScreenTest, CardsAreButtonsForTheKeyboardAndScreenReaders) {
    for (const char* name : {"a.pdf", "b.pdf", "c.pdf", "d.pdf", "e.pdf", "f.pdf", "g.pdf"})
        drop({QUrl::fromLocalFile(pdfCopy(QString::fromUtf8(name)))});
    ASSERT_TRUE(waitUntil([&] { return _viewModel->books().size() == 7; }));
    // Lets the layout settle, as the number of columns is worked out from the viewport's width.
    QApplication::processEvents();
    const QList<BookCard*> cards = _screen->shelf()->cards();
    const int columns =
        BookshelfWidget::columnsFor(_screen->shelf()->scrollArea()->viewport()->width());
    // The moves below need at least two columns and a second row. With seven cards that means 2 to
    // 6 columns, so the card at index columns exists and starts the second row.
    ASSERT_GT(columns, 1);
    ASSERT_LT(columns, 7);

    QAccessibleInterface* card = QAccessible::queryAccessibleInterface(cards[2]);
    ASSERT_TRUE(card && card->actionInterface());
    EXPECT_EQ(card->role(), QAccessible::Button);
    EXPECT_EQ(card->text(QAccessible::Name), cards[2]->book()->name);
    EXPECT_TRUE(card->state().focusable);
    const TabController* tabs = NewTabbedViewController::_instance()->controller();
    // This is the route a screen reader takes: the press goes through the accessibility interface,
    // with no mouse or key event.
    card->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabs()[1].label, cards[2]->book()->name);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        // Going back to the home tab first makes each key prove itself. Without it, Space would
        // pass merely because Return had already selected the tab.
        NewTabbedViewController::_instance()->controller()->select(0);
        QTest::keyClick(cards[3], key);
        EXPECT_EQ(tabs->tabs()[tabs->selectedIndex()].label, cards[3]->book()->name) << key;
    }
    NewTabbedViewController::_instance()->controller()->select(0);
    QApplication::processEvents();

    // A widget has keyboard focus only in the active window, so hasFocus would stay false without
    // activating it.
    _screen->activateWindow();
    QApplication::setActiveWindow(_screen.get());
    // Left on the first card, Up in the top row and Right on the last card stay put. Right at the
    // end of a row goes on to the next: with four columns, card 3 leads to card 4, and Down from
    // card 0 also reaches card 4.
    const struct {
        int from;
        Qt::Key key;
        int to;
    } moves[] = {
        {0, Qt::Key_Right, 1},
        {1, Qt::Key_Left, 0},
        {0, Qt::Key_Left, 0},
        {0, Qt::Key_Down, columns},
        {columns, Qt::Key_Up, 0},
        {0, Qt::Key_Up, 0},
        {columns - 1, Qt::Key_Right, columns},
        {6, Qt::Key_Right, 6},
    };
    for (const auto& m : moves) {
        // The focus is placed anew for every move, so one failed move does not upset the following
        // ones.
        cards[m.from]->setFocus(Qt::TabFocusReason);
        QTest::keyClick(cards[m.from], m.key);
        EXPECT_TRUE(cards[m.to]->hasFocus()) << m.from << " " << m.key;
    }
    // The focused card is drawn with a ring: it looks different with and without the focus.
    cards[1]->setFocus(Qt::TabFocusReason);
    // The same card is grabbed with and without the focus, so the ring is the difference being
    // looked for.
    const QImage focused = cards[1]->grab().toImage();
    cards[0]->setFocus(Qt::TabFocusReason);
    EXPECT_NE(cards[1]->grab().toImage(), focused);
}

// The popup menus work from the keyboard: Space opens the sort menu, Down and Enter choose.
TEST_F(HomeScreenTest, TheSortMenuWorksFromTheKeyboard) {
    // The button is found by its accessible name, which also checks that a screen reader can
    // announce it.
    QToolButton* sort = nullptr;
    for (auto* button : _screen->findChildren<QToolButton*>())
        if (button->accessibleName() == QStringLiteral("排序方式"))
            sort = button;
    ASSERT_NE(sort, nullptr);
    EXPECT_NE(sort->focusPolicy() & Qt::TabFocus, 0);
    sort->setFocus(Qt::TabFocusReason);
    QTest::keyClick(sort, Qt::Key_Space);
    QMenu* menu = nullptr;
    // The menu is a top-level window of its own and may appear after the key press is handled, so
    // it is polled for.
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
                menu = m;
        return menu != nullptr;
    }));
    const SortOption before = _viewModel->sortOption();
    // Two Downs are meant to reach the second entry. Choosing the first, already active, would
    // only reverse the direction and leave sortOption unchanged.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_NE(_viewModel->sortOption(), before);
}

TEST_F(HomeScreenTest, SortMenuAndRailOpenWhatTheyName) {
    QMenu* menu = _screen->sortMenu();
    ASSERT_EQ(menu->actions().size(), 2);
    // The active option is ticked and shows its direction.
    const struct {
        // Index of the menu entry to trigger; the first step has none and checks the initial
        // state. Each step continues from the one before: entry 1 gives size ascending, again size
        // descending, then entry 0 returns to name ascending.
        int press; // -1: none yet
        const char* first;
        const char* second;
        int checked;
    } steps[] = {
        {-1, "文件名 ↑", "文件大小", 0}, {1, "文件名", "文件大小 ↑", 1},
        {1, "文件名", "文件大小 ↓", 1},  {0, "文件名 ↑", "文件大小", 0},
        {0, "文件名 ↓", "文件大小", 0},
    };
    for (const auto& step : steps) {
        if (step.press >= 0)
            menu->actions()[step.press]->trigger();
        EXPECT_EQ(menu->actions()[0]->text().toStdString(), step.first);
        EXPECT_EQ(menu->actions()[1]->text().toStdString(), step.second);
        EXPECT_TRUE(menu->actions()[step.checked]->isChecked());
        // With two entries, 1 - checked is the other one, so exactly one is ticked.
        EXPECT_FALSE(menu->actions()[1 - step.checked]->isChecked());
    }
    // The last step left the name order active, so this selects size afresh and ascending, as the
    // description read out for the button must say.
    menu->actions()[1]->trigger();
    EXPECT_EQ(_viewModel->sortOption(), SortOption::fileSize);
    EXPECT_EQ(_screen->sortButton()->accessibleDescription(), QStringLiteral("文件大小，升序"));
    EXPECT_EQ(_screen->sortButton()->accessibleName(), QStringLiteral("排序方式"));

    NavigationRail* rail = _screen->rail();
    EXPECT_FALSE(rail->isExpanded());
    // The enter event is sent by hand because the real pointer was parked away from the hot zone
    // in SetUp.
    QEnterEvent enter(QPointF(5, 100), QPointF(5, 100), QPointF(5, 100));
    QApplication::sendEvent(rail->hotZone(), &enter);
    EXPECT_TRUE(rail->isExpanded());
    // isExpanded changes at once, but the width reaches its final value only later, so it is
    // waited for.
    ASSERT_TRUE(waitUntil([&] { return rail->width() == NavigationRail::kExpandedWidth; }));
    EXPECT_EQ(rail->buttons()[0]->accessibleName(), QStringLiteral("PDF 工具"));
    EXPECT_EQ(rail->buttons()[1]->accessibleName(), QStringLiteral("设置"));
    QTest::qWait(250);
    QTest::mouseClick(rail->buttons()[1], Qt::LeftButton);
    QTest::mouseClick(rail->buttons()[1], Qt::LeftButton);
    const TabController* tabs = NewTabbedViewController::_instance()->controller();
    EXPECT_EQ(tabs->count(), 2) << "a second press selects the open tab";
    EXPECT_EQ(tabs->tabs()[1].label, QStringLiteral("设置"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(rail, &leave);
    EXPECT_FALSE(rail->isExpanded());
}

TEST_F(HomeScreenTest, EmptyShelfPointsToTheAddButtonAtTheTopRight) {
    QStringList texts;
    // Gathers all label texts, so a failure prints what the shelf did show.
    for (QLabel* label : _screen->shelf()->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("书架为空，点击右上角添加书籍")))
        << texts.join('|').toStdString();
}

// A name ending in .pdf proves nothing: the engine must open the file.
TEST_F(HomeScreenTest, FilesThatAreNotPdfAreRefusedWhateverTheirName) {
    // The names end in .pdf in either case, while the contents are text, nothing at all, or other
    // binary data. Only opening the file can tell.
    const std::pair<const char*, QByteArray> cases[] = {
        {"notes.pdf", "just some text\n"},
        {"empty.pdf", ""},
        {"picture.PDF", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, '\0')},
    };
    for (const auto& [name, bytes] : cases) {
        const QString path = _dir.filePath(QString::fromUtf8(name));
        ASSERT_TRUE(file_helpers::write(path, bytes));
        // The picker refers to this pass's own path, so it has to be set again before the next
        // click.
        _screen->setFilePicker([&](QWidget*) { return path; });
        QTest::mouseClick(_screen->addButton(), Qt::LeftButton);
        // The message includes the file name, so one left from an earlier pass does not satisfy
        // the wait.
        ASSERT_TRUE(waitUntil([&] {
            auto* message = _screen->window()->findChild<ShortMessage*>();
            return message && message->text() == QStringLiteral("不是 PDF 文件: ") + name;
        })) << name;
        EXPECT_TRUE(_viewModel->books().isEmpty()) << name;
        // SetUp emptied the preferences, so a missing key means that refusing a file did not save
        // the shelf either.
        EXPECT_FALSE(openPreferences()->contains(QStringLiteral("bookshelf")));
    }
    // A real PDF gets its size with it.
    const QString real = pdfCopy(QStringLiteral("real.pdf"));
    _screen->setFilePicker([&](QWidget*) { return real; });
    QTest::mouseClick(_screen->addButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return _viewModel->books().size() == 1; }));
    // The size is kept as the byte count in decimal text, not in the shortened form a card shows.
    EXPECT_EQ(_viewModel->books().first()->fileSize, QString::number(QFileInfo(real).size()));
}

// Finds the visible popup menu, or null. Like the alerts, menus are top-level widgets, and hidden
// ones may still exist.
QMenu* openMenu() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible())
            return menu;
    return nullptr;
}

// Finds the visible confirmation box, or null when nothing is being asked.
QMessageBox* openQuestion() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            return box;
    return nullptr;
}

// Matches the whole text of a button and returns null if there is none, so callers check before
// clicking.
QAbstractButton* buttonNamed(QMessageBox* box, const QString& text) {
    for (QAbstractButton* b : box->buttons())
        if (b->text() == text)
            return b;
    return nullptr;
}

TEST_F(HomeScreenTest, CardMenuOpensShowsAndRemovesAfterAsking) {
    const QString path = pdfCopy(QStringLiteral("kept.pdf"));
    drop({QUrl::fromLocalFile(path)});
    ASSERT_TRUE(waitUntil([&] { return _viewModel->books().size() == 1; }));
    BookCard* card = _screen->shelf()->cards().first();
    // The cover must be finished before the book is removed; otherwise the later check that its
    // file is gone could pass because it had not been written.
    ASSERT_TRUE(waitUntil([&] { return !card->cover()->isLoading(); }));
    const QString md5 = _viewModel->books().first()->md5;
    // A cached cover is named by the book's md5, so the name is taken while the book is still on
    // the shelf.
    const QString coverFile =
        _dir.filePath(QStringLiteral("covers/") + md5 + QStringLiteral(".png"));
    // The picture can show before the file is on disk, so the file gets a wait of its own.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(coverFile); }));

    // The Menu key and a right click both open it.
    struct Way {
        QContextMenuEvent::Reason reason;
    };
    for (const Way way : {Way{QContextMenuEvent::Keyboard}, Way{QContextMenuEvent::Mouse}}) {
        QContextMenuEvent event(way.reason, card->rect().center(),
                                card->mapToGlobal(card->rect().center()));
        QApplication::sendEvent(card, &event);
        QMenu* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        QStringList texts;
        for (QAction* a : menu->actions())
            texts << a->text();
        EXPECT_EQ(texts, (QStringList{"打开", "在文件夹中显示", "从书架移除"}));
        // Closed so that the next pass finds the menu its own event opened and not this one.
        menu->close();
    }

    // "打开" opens the book's tab.
    QContextMenuEvent open(QContextMenuEvent::Keyboard, card->rect().center(),
                           card->mapToGlobal(card->rect().center()));
    QApplication::sendEvent(card, &open);
    openMenu()->actions()[0]->trigger();
    EXPECT_EQ(NewTabbedViewController::_instance()->controller()->count(), 2);

    // "从书架移除" asks; "取消" keeps the book, "移除" takes it off with its cover only.
    for (const char* answer : {"取消", "移除"}) {
        // "取消" has to come first, because "移除" destroys the card. The pointer is good for the
        // second pass only as long as cancelling leaves the shelf alone.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, card->rect().center(),
                                card->mapToGlobal(card->rect().center()));
        QApplication::sendEvent(card, &event);
        // trigger() returns while the question is still open, so the box must not block; a nested
        // event loop here would keep the test from answering.
        openMenu()->actions()[2]->trigger();
        QMessageBox* ask = openQuestion();
        ASSERT_NE(ask, nullptr);
        EXPECT_TRUE(ask->text().contains(QStringLiteral("kept.pdf")));
        // Cancel is the default, so pressing Enter without reading does not remove the book.
        EXPECT_EQ(ask->defaultButton()->text(), QStringLiteral("取消"));
        QAbstractButton* button = buttonNamed(ask, QString::fromUtf8(answer));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        // Deletes the answered box now, so the next pass cannot pick it up again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(_viewModel->books().isEmpty());
    EXPECT_TRUE(_screen->shelf()->cards().isEmpty());
    // The cover can be rendered again and goes with the book, while the user's document stays
    // where it is.
    EXPECT_FALSE(QFile::exists(coverFile));
    EXPECT_TRUE(QFile::exists(path)) << "the PDF stays on disk";
    BookRepository stored(QStringLiteral("bookshelf"));
    ASSERT_EQ(stored.loadBooks(), BookRepository::LoadResult::loaded);
    EXPECT_TRUE(stored.books().isEmpty());
}

TEST_F(HomeScreenTest, CardOfAMissingFileSaysSo) {
    const QString present = pdfCopy(QStringLiteral("present.pdf"));
    const QString missing = pdfCopy(QStringLiteral("missing.pdf"));
    drop({QUrl::fromLocalFile(present)});
    drop({QUrl::fromLocalFile(missing)});
    ASSERT_TRUE(waitUntil([&] { return _viewModel->books().size() == 2; }));
    // The file is deleted only after both books are on the shelf, as a file that cannot be read
    // would not have been added.
    QFile::remove(missing);
    _viewModel->loadBooks(); // the shelf as the next start shows it
    // The cards are fetched after the reload, since those from before it may have been replaced.
    const QList<BookCard*> cards = _screen->shelf()->cards();
    ASSERT_EQ(cards.size(), 2);
    for (BookCard* card : cards) {
        // Cards are told apart by path, so the check does not depend on the sort order. A card
        // whose file exists has an empty description.
        const bool gone = card->book()->path == missing;
        EXPECT_EQ(card->isFileMissing(), gone);
        EXPECT_EQ(card->accessibleDescription(), gone ? QStringLiteral("找不到文件") : QString());
    }
}

} // namespace
