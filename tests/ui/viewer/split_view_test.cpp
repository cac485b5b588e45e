/*
 * Drives the reader's split view and its Markdown pane through real widgets, files in temporary
 * folders and corpus PDFs. One fixture opens a reader on a PDF and works the split through its
 * buttons and view model; the other shows Markdown files one at a time in a viewer of its own.
 * Loading is asynchronous, so a test has to wait for a document or for the end of loading, with
 * events running, before it checks the result. Controls are looked up by their Chinese labels, so
 * a changed caption breaks these tests as surely as changed behaviour.
 */
#include "pdf/pdf_text_searcher.h"
#include "ui/common/short_message.h"
#include "ui/viewer/vm/markdown_resolver.h"
#include "ui/viewer/vm/reader_view_model.h"
#include "ui/viewer/widgets/custom_pdf_viewer.h"
#include "ui/viewer/widgets/reader_screen.h"
#include "ui/viewer/widgets/split/markdown_text_browser.h"
#include "ui/viewer/widgets/split/markdown_viewer.h"
#include "ui/viewer/widgets/split/secondary_pdf_viewer.h"
#include "ui/viewer/widgets/split/split_pdf_viewer.h"
#include "ui/viewer/widgets/top_bar_button.h"
#include "utils/work_pool.h"

#include "support/file_helpers.h"
#include "support/test_paths.h"
#include "ui/pdftools/widget_driver.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>

namespace {

using WidgetDriver::click;
using WidgetDriver::find;

// Encodes a plain picture in memory, with the buffer writing straight into the returned bytes.
// Tests give their pictures different sizes, so the size that comes back tells which file was
// loaded.
QByteArray png(QSize size, QColor color) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Collects the texts of the messages on screen by walking down from the top-level windows. Hidden
// messages are skipped, so one that has already gone away does not count.
QStringList shortMessages() {
    QStringList texts;
    for (QWidget* w : QApplication::topLevelWidgets())
        for (ShortMessage* m : w->findChildren<ShortMessage*>())
            if (m->isVisible())
                texts << m->text();
    return texts;
}

// A reader tab on a real PDF, with the split view driven through its controls.
class SplitViewTest : public ::testing::Test {
protected:
    // An ASSERT that fails here keeps the test body from running, so the tests can rely on a shown
    // window and an open main document. The document arrives after the screen is built, hence the
    // wait of up to 10 seconds.
    void SetUp() override {
        ASSERT_TRUE(_dir.isValid());
        auto book = std::make_shared<Book>();
        book->path = test_paths::corpus(QStringLiteral("real/hyperref.pdf"));
        book->name = QStringLiteral("hyperref");
        book->lastReadPage = 3;
        _screen = std::make_unique<ReaderScreen>(book);
        _screen->resize(1200, 700);
        _screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(_screen.get()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return viewer()->document() != nullptr; }, 10000));
    }

    ReaderViewModel* reader() const { return _screen->readerViewModel(); }
    CustomPdfViewer* viewer() const { return _screen->pdfViewer(); }
    // Looked up afresh at each call, because closing the split removes the widget and reopening
    // needs a new lookup. Null means the split is not open, so do not keep the pointer across a
    // toggle.
    SplitPdfViewer* split() const { return _screen->findChild<SplitPdfViewer*>(); }

    // The same button opens and closes the split, so the effect depends on the current state: an
    // odd number of calls leaves it open, an even number closed.
    void toggle() { click(find<TopBarButton>(_screen.get(), QStringLiteral("分屏"))); }

    QString file(const QString& name, const QByteArray& bytes = "x") {
        const QString path = _dir.filePath(name);
        EXPECT_TRUE(file_helpers::write(path, bytes));
        return path;
    }

    // Declared before the screen so that it is destroyed after it: members go in reverse order,
    // and the folder must outlive the widgets that may still have files in it open.
    QTemporaryDir _dir;
    std::unique_ptr<ReaderScreen> _screen;
};

// Pointers to the view, its document and the searcher are taken before the split opens and
// compared afterwards. Equal pointers show that the view was reparented and nothing was reloaded,
// which is what keeps the reader's place and search alive.
TEST_F(SplitViewTest, TheSameMainViewMovesIntoTheLeftPaneAndBack) {
    CustomPdfViewer* main = viewer();
    const std::shared_ptr<PdfDocument> document = main->document();
    PdfTextSearcher* searcher = reader()->textSearcher();
    toggle();
    ASSERT_NE(split(), nullptr);
    EXPECT_EQ(split()->splitter()->widget(0), main) << "moved, not made again";
    EXPECT_EQ(main->document(), document);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(reader()->textSearcher(), searcher);
    // The splitter gets its real geometry from layout events, so they must run before the sizes
    // are read.
    QApplication::processEvents();
    const QList<int> sizes = split()->splitter()->sizes();
    ASSERT_EQ(sizes.size(), 2);
    EXPECT_NEAR(sizes[0], sizes[1], 10) << "the panes start at 1 : 1";
    EXPECT_NE(find(split(), QStringLiteral("请选择要在此区域显示的文档")), nullptr);

    click(find<QToolButton>(split(), QStringLiteral("关闭分屏")));
    EXPECT_FALSE(reader()->isSplitViewMode());
    // The lookup searches the children of the screen, so null here means the split has left the
    // widget tree by the time the click returns, not at some later turn of the event loop.
    EXPECT_EQ(split(), nullptr);
    EXPECT_EQ(viewer(), main);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->document(), document);
}

TEST_F(SplitViewTest, TheSecondDocumentIsShownByItsType) {
    // One row per kind of second document. The upper-case endings .MD and .PDF check that the type
    // does not depend on the case of the file name.
    struct Case {
        const char* name; // file name; null: none picked
        SecondDocumentType type;
        const char* pickLabel;
        const char* shows; // accessible name or text in the right pane
    };
    const Case cases[] = {
        {nullptr, SecondDocumentType::none, "选择第二个文档", "请选择要在此区域显示的文档"},
        {"README.MD", SecondDocumentType::markdown, "更换文档", "Markdown 文档"},
        {"Report.PDF", SecondDocumentType::pdf, "更换文档", "第二个文档"},
        {"a.txt", SecondDocumentType::unsupported, "更换文档", "不支持的文件类型: .txt"},
    };
    file(QStringLiteral("README.MD"), "# Read me\n");
    QFile::copy(test_paths::corpus(QStringLiteral("real/hyperref.pdf")),
                _dir.filePath(QStringLiteral("Report.PDF")));
    file(QStringLiteral("a.txt"), "plain");
    toggle();
    // The rows share one open split, so each file replaces the one before it. The row without a
    // name has to come first, since it sets nothing and relies on no document having been picked
    // yet.
    for (const Case& c : cases) {
        if (c.name)
            reader()->setSecondDocument(_dir.filePath(QString::fromUtf8(c.name)));
        EXPECT_EQ(reader()->getSecondDocumentType(), c.type) << c.shows;
        EXPECT_NE(find(split(), QString::fromUtf8(c.pickLabel)), nullptr) << c.shows;
        EXPECT_TRUE(split()->secondPane()->isVisible()) << c.shows;
        QWidget* shown = find(split(), QString::fromUtf8(c.shows));
        ASSERT_NE(shown, nullptr) << c.shows;
        // The text is searched for in the whole split, header included, so this makes sure that
        // the match is the right pane or something inside it.
        EXPECT_TRUE(shown == split()->secondPane() || split()->secondPane()->isAncestorOf(shown))
            << c.shows;
        if (c.name) {
            EXPECT_NE(find(split(), QString::fromUtf8(c.name)), nullptr) << "the header names it";
        }
    }
    // Closing and reopening keeps the second document.
    toggle();
    toggle();
    EXPECT_EQ(reader()->getSecondDocumentName(), QStringLiteral("a.txt"));
    EXPECT_NE(find(split(), QStringLiteral("不支持的文件类型: .txt")), nullptr);
}

// Checks the lifetime of the second document along two ways out: another path while the split
// stays open, and closing the split.
TEST_F(SplitViewTest, TheSecondPdfHasItsOwnBudgetAndIsReleasedWithTheSplit) {
    const QString second = _dir.filePath(QStringLiteral("second.pdf"));
    QFile::copy(test_paths::corpus(QStringLiteral("real/source2e.pdf")), second);
    toggle();
    reader()->setSecondDocument(second);
    auto* pdf = qobject_cast<SecondaryPdfViewer*>(split()->secondPane());
    ASSERT_NE(pdf, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pdf->renderService() != nullptr; }, 10000));
    // A weak pointer, because a shared one held by the test would keep the document alive and the
    // waits for its release could not succeed. The lock() calls below make temporaries that are
    // gone at the end of their statement.
    std::weak_ptr<PdfDocument> opened = pdf->document();
    EXPECT_NE(opened.lock(), viewer()->document());
    EXPECT_EQ(reader()->secondController()->document(), opened.lock());

    // Another path: the first second document goes.
    reader()->setSecondDocument(_dir.filePath(QStringLiteral("none.md")));
    // Page loads under way finish on the thread pool first.
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened.expired(); }, 5000))
        << "released when the path changes";

    reader()->setSecondDocument(second);
    // The pane is fetched again, since the earlier pointer belongs to the pane that was showing
    // before the path changed.
    pdf = qobject_cast<SecondaryPdfViewer*>(split()->secondPane());
    ASSERT_TRUE(QTest::qWaitFor([&] { return pdf->document() != nullptr; }, 10000));
    opened = pdf->document();
    toggle();
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened.expired(); }, 5000))
        << "released when the split closes";
}

// The window closes (the program quits) with a tab in split mode and the keyboard focus in
// the main view: everything goes down without touching what was already destroyed.
TEST_F(SplitViewTest, AWindowClosingWithASplitTabGoesDownCleanly) {
    const QString notes = file(QStringLiteral("notes.md"), "# Notes\n");
    // A bare pointer on purpose: the test deletes the window itself, and that deletion is the
    // event under test. Being the parent, the window takes the screen down with it, which is why
    // the fixture must give up its own pointer first or the screen would be deleted twice.
    auto* window = new QWidget;
    _screen->setParent(window);
    window->resize(1200, 700);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    toggle();
    reader()->setSecondDocument(notes);
    ASSERT_NE(split(), nullptr);
    viewer()->setFocus();
    QApplication::processEvents();
    // QPointer turns null when its object is destroyed, so the check after the delete proves that
    // the main view went down with the window and was not left behind by its move into the split.
    QPointer<CustomPdfViewer> view = viewer();
    (void)_screen.release(); // the window owns it now
    delete window;
    EXPECT_TRUE(view.isNull());
}

TEST_F(SplitViewTest, ThePickerIsQtsOwnDialog) {
    const QString notes = file(QStringLiteral("notes.md"), "# Notes\n");
    toggle();
    // Drive the dialog as a user would: choose the file and accept.
    QTimer::singleShot(200, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(w)) {
                // The steps below depend on this option: a native dialog has no Qt line edit
                // inside it to find and type into.
                EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
                // Typed into the name field, as a user would; the list fills in the background.
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(name, nullptr);
                name->setText(notes);
                // accept() is protected in QFileDialog, so it is called by name through the
                // meta-object.
                QMetaObject::invokeMethod(dialog, "accept");
            }
    });
    click(find<QPushButton>(split(), QStringLiteral("选择文档")));
    ASSERT_EQ(reader()->secondDocumentPath(), notes);
    EXPECT_NE(qobject_cast<MarkdownViewer*>(split()->secondPane()), nullptr);

    // A cancelled pick changes nothing.
    split()->setFilePicker([](QWidget*) { return std::nullopt; });
    // The picker set above returns nothing instead of opening a dialog, so this click stands for a
    // user who cancels. The path from the first pick has to survive it.
    click(find<QToolButton>(split(), QStringLiteral("更换文档")));
    EXPECT_EQ(reader()->secondDocumentPath(), notes);
}

// The Markdown view on files in a temporary folder.
class MarkdownViewerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(_dir.isValid()); }

    // Names may hold subfolders, as in "docs/a.md". The tests do not create these folders first
    // and count on the helper to do it; a failed write shows up here.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = _dir.filePath(name);
        EXPECT_TRUE(file_helpers::write(path, bytes));
        return path;
    }

    // Replaces the viewer of an earlier call and destroys it, so a pointer returned before is dead
    // after the next call. It returns once loading has ended, whether that gave a text or an
    // error.
    MarkdownViewer* show(const QString& path) {
        _viewer = std::make_unique<MarkdownViewer>(path);
        _viewer->resize(600, 500);
        _viewer->show();
        EXPECT_TRUE(waitLoaded());
        return _viewer.get();
    }

    // Runs the event loop until loading ends and gives false after 10 seconds. When nothing is
    // being loaded, as after a link that only shows a message, it returns at once.
    bool waitLoaded() {
        return QTest::qWaitFor([&] { return !_viewer->isLoading(); }, 10000);
    }

    QTemporaryDir _dir;
    std::unique_ptr<MarkdownViewer> _viewer;
};

// Starts at docs/index.md, so "./a.md" means docs/a.md and "../x.md" means x.md in the folder
// above. The bare "a.md" is expected to leave the page as it is, unlike "./a.md".
TEST_F(MarkdownViewerTest, LinksOpenMarkdownInPlaceAndRefreshBringsBackTheFirstFile) {
    write(QStringLiteral("docs/a.md"), "# Page A\n");
    write(QStringLiteral("x.md"), "# Page X\n");
    write(QStringLiteral("docs/doc.pdf"), "%PDF-1.4\n");
    const QString first = write(QStringLiteral("docs/index.md"), "# Index\n");
    struct Case {
        const char* target;
        const char* content; // what the view shows afterwards; null: unchanged
        QString message;     // the short message, if any
    };
    const Case cases[] = {
        {"./a.md", "# Page A\n", {}},
        {"a.md", nullptr, {}},
        {"../x.md", "# Page X\n", {}},
        {"./missing.md", nullptr,
         QStringLiteral("文件不存在: ") + _dir.filePath("docs/missing.md")},
        {"./doc.pdf", nullptr, QStringLiteral("不支持的文件类型: .pdf")},
        {"#section", nullptr, {}},
    };
    show(first);
    for (const Case& c : cases) {
        // Back to the index before each link: relative targets are resolved from the file on show,
        // and after "../x.md" that is a file in another folder. It also tests refresh from
        // whatever page the last row left.
        _viewer->refresh();
        ASSERT_TRUE(waitLoaded());
        ASSERT_EQ(_viewer->content(), QStringLiteral("# Index\n"));
        _viewer->_handleLinkTap(QString::fromUtf8(c.target));
        ASSERT_TRUE(waitLoaded());
        EXPECT_FALSE(_viewer->hasError()) << c.target;
        EXPECT_EQ(_viewer->content(),
                  c.content ? QString::fromUtf8(c.content) : QStringLiteral("# Index\n"))
            << c.target;
        if (!c.message.isEmpty()) {
            // Looks for the message among those visible rather than for an exact list, since one
            // from an earlier row may still be on screen.
            EXPECT_TRUE(shortMessages().contains(c.message))
                << c.target << ": " << shortMessages().join(" | ").toStdString();
        }
    }
    // The last row changed nothing, so the index is still shown and the link resolves inside docs.
    // This time the way back is the toolbar button, not a direct call.
    _viewer->_handleLinkTap(QStringLiteral("./a.md"));
    ASSERT_TRUE(waitLoaded());
    click(find<QToolButton>(_viewer.get(), QStringLiteral("刷新")));
    ASSERT_TRUE(waitLoaded());
    EXPECT_EQ(_viewer->content(), QStringLiteral("# Index\n"));
}

TEST_F(MarkdownViewerTest, ImagesResolveNextToTheFileShown) {
    write(QStringLiteral("img/x.png"), png({20, 10}, Qt::red));
    write(QStringLiteral("my pics/y z.png"), png({7, 7}, Qt::blue));
    write(QStringLiteral("broken.png"), "not a picture");
    write(QStringLiteral("sub/img/own.png"), png({5, 5}, Qt::green));
    const QString shown = write(QStringLiteral("index.md"), "# x\n");
    const QString absolute = _dir.filePath(QStringLiteral("img/x.png"));
    // Full encoding turns the spaces into %20, so this row and the relative "my%20pics/y%20z.png"
    // both need decoding before the file can be found.
    const QString fileUrl = QUrl::fromLocalFile(_dir.filePath(QStringLiteral("my pics/y z.png")))
                                .toString(QUrl::FullyEncoded);
    struct Case {
        QString address;
        QSize size; // the image; empty: a message instead
        QString message;
    };
    const Case cases[] = {
        {QStringLiteral("img/x.png"), {20, 10}, {}},
        {QStringLiteral("./img/x.png"), {20, 10}, {}},
        {absolute, {20, 10}, {}},
        {fileUrl, {7, 7}, {}},
        {QStringLiteral("my%20pics/y%20z.png"), {7, 7}, {}},
        {QStringLiteral("img/missing.png"), {}, QStringLiteral("图片不存在: img/missing.png")},
        {QStringLiteral("broken.png"), {}, QStringLiteral("图片加载失败")},
        {QStringLiteral("data:image/png;base64,") +
             QString::fromLatin1(png({3, 4}, Qt::black).toBase64()),
         {3, 4},
         {}},
        {QStringLiteral("data:image/png;base64,AAAA"), {}, QStringLiteral("图片加载失败")},
        {QStringLiteral("ftp://example.com/a.png"),
         {},
         QStringLiteral("无法加载图片: ftp://example.com/a.png")},
    };
    for (const Case& c : cases) {
        const MarkdownImage image = loadMarkdownImage(c.address, shown);
        // A row without a size holds a default QSize, which is -1 by -1 and invalid, while a null
        // QImage reports 0 by 0; the expected value is mapped to match. The address is cut to 60
        // characters to keep data URLs from filling the failure text.
        EXPECT_EQ(image.image.size(), c.size.isValid() ? c.size : QSize(0, 0))
            << c.address.left(60).toStdString();
        EXPECT_EQ(image.message, c.message) << c.address.left(60).toStdString();
    }

    // A file reached by a link finds its own images, next to itself.
    write(QStringLiteral("sub/b.md"), "![own](img/own.png)\n");
    show(shown);
    _viewer->_handleLinkTap(QStringLiteral("./sub/b.md"));
    ASSERT_TRUE(waitLoaded());
    EXPECT_EQ(_viewer->browser()->shownFile(), _dir.filePath(QStringLiteral("sub/b.md")));
    // The relative name is passed as the document would ask for it. The root img folder has no
    // own.png, so a 5 by 5 picture can only have come from sub/img, next to the linked file.
    const QImage own = _viewer->browser()
                           ->loadResource(QTextDocument::ImageResource, QUrl("img/own.png"))
                           .value<QImage>();
    EXPECT_EQ(own.size(), QSize(5, 5));
}

TEST_F(MarkdownViewerTest, FilesThatCannotBeShownGiveTheErrorViewWithAWayOut) {
    const QString vanished = _dir.filePath(QStringLiteral("gone.md"));
    const QString big = _dir.filePath(QStringLiteral("big.md"));
    {
        // The inner scope closes the file before a viewer tries to read it.
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(50LL * 1024 * 1024)); // sparse: costs no disk
    }
    // A folder whose name ends in .md, so the ending alone cannot tell it from a document.
    QDir(_dir.path()).mkpath(QStringLiteral("folder.md"));
    struct Case {
        QString path;
        const char* reason;
    };
    // The missing file must stay last: the steps after the loop go on with the viewer it leaves
    // behind. In the first row the byte E9 would open a three-byte UTF-8 sequence, but a space
    // follows it, so the text is invalid.
    const Case cases[] = {
        {write(QStringLiteral("latin1.md"), "caf\xe9 cr\xe8me\n"), "文件不是有效的 UTF-8 文本"},
        {big, "文件太大（50 MB），最多可显示 8 MB"},
        {_dir.filePath(QStringLiteral("folder.md")), "这是一个文件夹，不是文件"},
        {vanished, "文件不存在"},
    };
    for (const Case& c : cases) {
        MarkdownViewer* viewer = show(c.path);
        EXPECT_TRUE(viewer->hasError()) << c.reason;
        EXPECT_EQ(viewer->errorMessage().value_or(QString()), QString::fromUtf8(c.reason));
        EXPECT_NE(find(viewer, QStringLiteral("加载Markdown文件时出错")), nullptr) << c.reason;
        EXPECT_TRUE(find(viewer, QString::fromUtf8(c.reason))->isVisible()) << c.reason;
    }
    // The file appears: refresh shows it and the error is gone.
    write(QStringLiteral("gone.md"), "# Back\n");
    QPushButton* retry = nullptr;
    // The toolbar has a button with the same text, but that one is a QToolButton and does not
    // match this type. The search is for the visible push button that the error view offers.
    for (QPushButton* b : _viewer->findChildren<QPushButton*>())
        if (b->isVisible() && b->text() == QStringLiteral("刷新"))
            retry = b;
    ASSERT_NE(retry, nullptr);
    click(retry);
    ASSERT_TRUE(waitLoaded());
    EXPECT_FALSE(_viewer->hasError());
    EXPECT_FALSE(_viewer->errorMessage().has_value());
    EXPECT_EQ(_viewer->content(), QStringLiteral("# Back\n"));
}

TEST_F(MarkdownViewerTest, AnOlderReadEndingLateNeverReplacesANewerOne) {
    QByteArray large = "# Large\n";
    // 20000 lines of 59 bytes make about 1.2 MB: slow enough to finish behind a tiny file, yet
    // well below the 8 MB limit at which the viewer would show an error instead.
    for (int i = 0; i < 20000; ++i)
        large += "A line of text to make the file slower to read and decode.\n";
    write(QStringLiteral("large.md"), large);
    const QString first = write(QStringLiteral("first.md"), "# First\n");
    show(first);
    for (int round = 0; round < 5; ++round) {
        // No wait between the two calls, so the large read is still under way or queued when the
        // refresh asks for the first file. Several rounds are run because the order in which the
        // reads end can vary.
        _viewer->_handleLinkTap(QStringLiteral("./large.md"));
        _viewer->refresh(); // the newer read
        ASSERT_TRUE(waitLoaded());
        // Loading may be over for the viewer while the outdated read is still running. Waiting for
        // the pool lets it finish, and the short wait after it delivers its result to this thread,
        // so a wrong replacement would be visible to the check.
        workPool()->waitForDone();
        QTest::qWait(20);
        EXPECT_EQ(_viewer->content(), QStringLiteral("# First\n")) << round;
    }
}

TEST_F(MarkdownViewerTest, RendersWithTheToolbarAndNamedControls) {
    write(QStringLiteral("pic.png"), png({40, 30}, Qt::red));
    const QString path =
        write(QStringLiteral("doc.md"),
              "# Title\n\n## Part\n\nSome `code` here.\n\n"
              "| a | b |\n|---|---|\n| 1 | 2 |\n\n```\nblock\n```\n\n"
              "> quoted\n\n![pic](pic.png)\n\n<img src=\"pic.png\">\n\n![](pic.png)\n\n"
              "<b>not</b> [link](./doc.md)\n\n"
              "`<img src=\"pic.png\">` the end\n");
    MarkdownViewer* viewer = show(path);
    ASSERT_FALSE(viewer->hasError());
    // The error view has a "刷新" of its own; the toolbar's buttons are tool buttons.
    for (const char* name : {"刷新", "滚动到顶部", "滚动到底部"})
        EXPECT_NE(find<QToolButton>(viewer, QString::fromUtf8(name)), nullptr) << name;
    EXPECT_NE(find(viewer, QStringLiteral("Markdown 文档")), nullptr);
    QTextDocument* document = viewer->browser()->document();
    EXPECT_TRUE(document->toPlainText().contains(QStringLiteral("Title")));
    QTextBlock heading = document->begin();
    EXPECT_EQ(heading.blockFormat().headingLevel(), 1);
    EXPECT_EQ(heading.begin().fragment().charFormat().property(QTextFormat::FontPixelSize).toInt(),
              24);
    // QTextBrowser must not follow links itself, or it would load the target on its own instead of
    // leaving the choice to the viewer.
    EXPECT_FALSE(viewer->browser()->openLinks());
    // Every image form went through our resolver and found the picture.
    int images = 0;
    // Goes through the fragments of each block. Neighbouring text of equal format is joined into
    // one fragment, so the pictures stand in separate paragraphs to be counted one by one.
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                ++images;
                const QString name = it.fragment().charFormat().toImageFormat().name();
                EXPECT_EQ(document->resource(QTextDocument::ImageResource, QUrl(name))
                              .value<QImage>()
                              .size(),
                          QSize(40, 30))
                    << name.toStdString();
            }
    // Raw HTML shows as written and the text after it is all there.
    EXPECT_TRUE(document->toPlainText().contains(QStringLiteral("<b>not</b> link")))
        << document->toPlainText().toStdString();
    EXPECT_TRUE(document->toPlainText().endsWith(QStringLiteral("the end")));
    // The two Markdown images and the bare img tag make three. The fourth mention of the picture
    // is inside backticks and has to stay text.
    EXPECT_EQ(images, 3) << document->toPlainText().toStdString();
}

// Calls the reading function directly, without a viewer, so a decoding fault shows up apart from
// any rendering.
TEST(MarkdownReadTest, ReadsUtf8AndDropsAByteOrderMark) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bom.md"));
    // The first three bytes, EF BB BF, are the UTF-8 byte order mark. Kept, they would put an
    // invisible character before the "#", and the line would no longer start as a heading.
    ASSERT_TRUE(file_helpers::write(path, "\xEF\xBB\xBF# \xE6\xA0\x87\xE9\xA2\x98\n"));
    const MarkdownFileRead read = readMarkdownFile(path);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(read.text, QStringLiteral("# 标题\n"));
}

} // namespace
