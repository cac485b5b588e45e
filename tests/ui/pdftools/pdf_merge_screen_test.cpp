/*
 * Drives the merge form on screen and checks what it shows, writes and refuses. Most tests build a
 * MergeForm, which loads two PDFs generated once per process, act on it through clicks, drags and
 * keys, and read the result back from labels, the view model or the merged file. The input PDFs
 * are shared between tests, so a test must leave them unchanged. The path picker and the replace
 * confirmer are static hooks: a test sets one before the click that needs it and clears it
 * afterwards, because the stubs can refer to the test's locals.
 */
#include "ui/pdftools/file_item.h"
#include "ui/pdftools/file_list_view.h"
#include "ui/pdftools/form_screen_frame.h"
#include "ui/pdftools/path_chooser_field.h"
#include "ui/pdftools/pdf_merge_screen.h"
#include "ui/pdftools/tool_fixtures.h"
#include "ui/pdftools/tool_result_bar.h"
#include "ui/pdftools/vm/pdf_merge_view_model.h"
#include "ui/pdftools/vm/pdf_tool_runner.h"
#include "ui/pdftools/widget_driver.h"

#include "pdf/pdf_document.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

// Two real files, as the samples the form once started with: 10 and 8 pages.
struct Documents {
    Documents() {
        first = tool_fixtures::pages(dir.path(), "document1.pdf", 10);
        second = tool_fixtures::pages(dir.path(), "document2.pdf", 8);
    }
    // Owns the folder on disk: QTemporaryDir removes it on destruction, so the two paths are valid
    // only as long as this object lives.
    QTemporaryDir dir;
    QString first, second;
};

// The static local is built on the first call and kept until the process ends, so the PDFs are
// written once and every caller gets the same paths.
Documents& documents() {
    static Documents shared;
    return shared;
}

// Formats bytes as the summary does, with 1 MB as 1024 * 1024 bytes: 1572864 gives "1.5 MB". A
// product such as size * 0.95 loses its fraction of a byte on the way in, which is far below the
// one decimal shown.
QString mb(qint64 bytes) {
    return QString::number(bytes / 1048576.0, 'f', 1) + " MB";
}

// A merge form on screen holding the two documents, with the steps the tests take on it.
struct MergeForm {
    MergeForm() {
        // The first document's folder becomes the default save location, which the merge test
        // relies on.
        _screen.addFiles({documents().first, documents().second});
        _screen.resize(1100, 700);
        _screen.show();
        // EXPECT rather than ASSERT, because the ASSERT macros return from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&_screen));
    }

    // Looks the entry up on each call, so a test gets the current widget after entries have been
    // moved or removed.
    FileItem* item(const QString& name) { return WidgetDriver::find<FileItem>(&_screen, name); }

    // The names as the list shows them, top to bottom.
    QStringList shownOrder() {
        QList<FileItem*> items = _screen.fileList()->items();
        // Sorting by y tests where the entries really stand on screen, whatever order items()
        // returns them in.
        std::sort(items.begin(), items.end(),
                  [](FileItem* a, FileItem* b) { return a->y() < b->y(); });
        QStringList names;
        for (FileItem* i : items)
            names << i->fileName();
        return names;
    }

    // A value label carries its caption as its accessible description, so the caption finds the
    // value without relying on the layout.
    QString summary(const QString& label) {
        for (QLabel* value : _screen.findChildren<QLabel*>())
            if (value->accessibleDescription() == label)
                return value->text();
        // An unknown caption gives a null string, which matches none of the expected values and so
        // fails the comparison.
        return {};
    }

    void deleteEntry(const QString& name) {
        FileItem* entry = item(name);
        ASSERT_NE(entry, nullptr) << name.toStdString();
        auto* button = WidgetDriver::find<QToolButton>(entry, "删除");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), "删除");
        WidgetDriver::click(button);
        // Lets the removed entry be destroyed before a caller lists what is left.
        WidgetDriver::flushDeletes();
    }

    // Drags an entry by its handle `dy` pixels down (up when negative).
    void dragEntry(const QString& name, int dy) {
        FileItem* entry = item(name);
        ASSERT_NE(entry, nullptr) << name.toStdString();
        // A point 16 pixels from the left at half the entry's height, where the press has to land
        // on the drag handle.
        const QPoint handle(16, FileItem::kHeight / 2);
        WidgetDriver::drag(entry, handle, handle + QPoint(0, dy));
        WidgetDriver::flushDeletes();
    }

    PDFMergeScreen _screen;
};

TEST(PDFMergeScreenTest, SummaryFollowsTheList) {
    struct Case {
        const char* name;
        // Receives a newly built form and performs the case's one action, or nothing for "start".
        std::function<void(MergeForm&)> act;
        QStringList order;
        QStringList summary; // files, pages, size, estimate
        bool canMerge;
    };
    // Sizes are read from disk because the generated PDFs have no size fixed in the test.
    const qint64 size1 = QFileInfo(documents().first).size();
    const qint64 size2 = QFileInfo(documents().second).size();
    // 10 + 8 pages make 18, and the estimate is 95% of the total size. Reordering must not change
    // any of these, so the drag cases reuse the same list.
    const QStringList both = {"2 个文件", "18 页", mb(size1 + size2), mb((size1 + size2) * 0.95)};
    // The two longer drags go past a full entry height and swap the pair; the 20 pixel drag is too
    // short and leaves the order alone. One remaining file can still be merged, while an empty
    // list cannot.
    const QList<Case> cases = {
        {"start", [](auto&) {}, {"document1.pdf", "document2.pdf"}, both, true},
        {"remove second",
         [](auto& t) { t.deleteEntry("document2.pdf"); },
         {"document1.pdf"},
         {"1 个文件", "10 页", mb(size1), mb(size1 * 0.95)},
         true},
        {"remove both",
         [](auto& t) {
             t.deleteEntry("document1.pdf");
             t.deleteEntry("document2.pdf");
         },
         {},
         {"0 个文件", "0 页", "0.0 MB", "0.0 MB"},
         false},
        {"drag second above first",
         [](auto& t) { t.dragEntry("document2.pdf", -FileItem::kHeight - 20); },
         {"document2.pdf", "document1.pdf"},
         both,
         true},
        {"drag first below second",
         [](auto& t) { t.dragEntry("document1.pdf", FileItem::kHeight + 16); },
         {"document2.pdf", "document1.pdf"},
         both,
         true},
        {"drag first a little",
         [](auto& t) { t.dragEntry("document1.pdf", 20); },
         {"document1.pdf", "document2.pdf"},
         both,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new form per case, so deletions and drags do not carry over; only the files on disk
        // are shared.
        MergeForm fresh;
        c.act(fresh);
        EXPECT_EQ(fresh.shownOrder(), c.order);
        EXPECT_EQ(QStringList({fresh.summary("总文件数"), fresh.summary("总页数"),
                               fresh.summary("总大小"), fresh.summary("预计合并后大小")}),
                  c.summary);
        auto* start = WidgetDriver::find<QPushButton>(&fresh._screen, "开始合并");
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(start->isEnabled(), c.canMerge);
    }
}

TEST(PDFMergeScreenTest, EntriesShowSizeAndPages) {
    MergeForm form;
    // Entries under 1 MB show two decimals and larger ones show one: 262144 bytes with 10 pages
    // reads "0.25 MB • 10 页", while 1572864 bytes would read "1.5 MB".
    const auto entryLine = [](const QString& path, int pages) {
        const double size = QFileInfo(path).size() / 1048576.0;
        return QString::number(size, 'f', size < 1 ? 2 : 1) + " MB • " + QString::number(pages) +
               " 页";
    };
    for (const auto& [name, line] :
         {std::pair<QString, QString>{"document1.pdf", entryLine(documents().first, 10)},
          {"document2.pdf", entryLine(documents().second, 8)}}) {
        FileItem* entry = form.item(name);
        ASSERT_NE(entry, nullptr);
        EXPECT_NE(WidgetDriver::find<QLabel>(entry, line), nullptr) << line.toStdString();
    }
}

TEST(PDFMergeScreenTest, AltArrowsMoveTheFocusedEntry) {
    MergeForm form;
    FileItem* first = form.item("document1.pdf");
    ASSERT_NE(first, nullptr);
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Down, Qt::AltModifier);
    // From here on `first` must not be used, since the move may have replaced its widget; the
    // entry is looked up again by name.
    WidgetDriver::flushDeletes();
    EXPECT_EQ(form.shownOrder(), (QStringList{"document2.pdf", "document1.pdf"}));
    // Focus follows the entry, so a second press moves it on (here: up again).
    FileItem* moved = form.item("document1.pdf");
    ASSERT_NE(moved, nullptr);
    EXPECT_TRUE(moved->hasFocus());
    QTest::keyClick(moved, Qt::Key_Up, Qt::AltModifier);
    WidgetDriver::flushDeletes();
    EXPECT_EQ(form.shownOrder(), (QStringList{"document1.pdf", "document2.pdf"}));
}

TEST(PDFMergeScreenTest, MergesTheListIntoOneFile) {
    QTemporaryDir out;
    MergeForm form;
    // The first file's folder is the default location; the user picks another.
    EXPECT_EQ(form._screen.saveLocation()->value(), documents().dir.path());
    // Answers only a request for a folder. A request of another kind gets an empty list, as if
    // cancelled, and the location check below would then fail.
    PathChooserField::setPicker([&](QWidget*, PathChooserField::Mode mode, const QString&) {
        return mode == PathChooserField::Mode::folder ? QStringList{out.path()} : QStringList{};
    });
    WidgetDriver::click(form._screen.saveLocation()->browseButton());
    PathChooserField::setPicker({});
    EXPECT_EQ(form._screen.saveLocation()->value(), out.path());
    // Given without an extension; the form adds it, and the file appears as "both.pdf".
    form._screen.outputName()->setText("both");

    // The spy has to be connected before the click, or a quick run could finish unseen.
    QSignalSpy finished(form._screen.runner(), &PdfToolRunner::finished);
    WidgetDriver::click(form._screen.startButton());
    // qWaitFor tests its condition before waiting, so a signal that arrived during the click
    // counts. It is an ASSERT because the next line reads the first recorded signal.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 60000));
    // The signal carries success first and the message second; the message is printed if the merge
    // failed.
    EXPECT_TRUE(finished.first().at(0).toBool()) << finished.first().at(1).toString().toStdString();
    const QString merged = QDir(out.path()).filePath("both.pdf");
    EXPECT_EQ(form._screen.resultBar()->files(), QStringList{merged});
    EXPECT_EQ(PdfDocument::open(merged)->pageCount(), 18);
    EXPECT_TRUE(form._screen.startButton()->isEnabled());
    EXPECT_NE(WidgetDriver::find<QPushButton>(&form._screen, "打开"), nullptr);
    EXPECT_NE(WidgetDriver::find<QPushButton>(&form._screen, "在文件夹中显示"), nullptr);

    // Merging again to the same name asks first; refused, the file stays as it was.
    const QByteArray before = [&] {
        // The handle is local to the lambda, so the file is closed again before the second merge
        // is tried.
        QFile f(merged);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // Stands for a user who declines to replace the existing file.
    FormScreenFrame::setReplaceConfirmer([](QWidget*, const QString&) { return false; });
    WidgetDriver::click(form._screen.startButton());
    FormScreenFrame::setReplaceConfirmer({});
    EXPECT_FALSE(form._screen.runner()->isRunning());
    EXPECT_EQ(form._screen.resultBar()->message(), "输出文件已存在：both.pdf");
    QFile after(merged);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // Compares the whole content, since an overwritten file could keep its name and page count.
    EXPECT_EQ(after.readAll(), before);
}

TEST(PDFMergeScreenTest, AddFilesUsesThePickerAndReportsUnreadableFiles) {
    PDFMergeScreen screen;
    screen.resize(1100, 700);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    QTemporaryDir dir;
    QFile text(dir.filePath("notes.pdf"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("plain text");
    // Closing flushes the text to disk before the form tries to read it.
    text.close();
    PathChooserField::setPicker([&](QWidget*, PathChooserField::Mode mode, const QString&) {
        EXPECT_EQ(mode, PathChooserField::Mode::pdfFiles);
        return QStringList{documents().first, text.fileName()};
    });
    WidgetDriver::click(WidgetDriver::find<QPushButton>(&screen, "添加文件"));
    PathChooserField::setPicker({});
    // The readable file is kept although the other one in the same batch fails. An ASSERT, because
    // first() needs a non-empty list.
    ASSERT_EQ(screen.model()->files().size(), 1);
    EXPECT_EQ(screen.model()->files().first().pageCount, 10);
    EXPECT_TRUE(screen.resultBar()->message().contains("notes.pdf"))
        << screen.resultBar()->message().toStdString();
}

} // namespace

namespace {

// Naming an input as the output is refused at once: nobody is asked to replace a file that
// could never be replaced, and the input stays as it was.
TEST(PDFMergeScreenTest, RefusesAnInputAsTheOutputBeforeAskingToReplaceIt) {
    MergeForm form;
    form._screen.saveLocation()->setValue(documents().dir.path());
    // With the save location set to the inputs' folder, this name makes the output path equal to
    // the second input's path.
    form._screen.outputName()->setText(QFileInfo(documents().second).fileName());
    QFile input(documents().second);
    ASSERT_TRUE(input.open(QIODevice::ReadOnly));
    const QByteArray before = input.readAll();
    int asked = 0;
    // Agrees to replace, so a merge that got as far as asking would go ahead; the counter proves
    // the refusal came earlier.
    FormScreenFrame::setReplaceConfirmer([&](QWidget*, const QString&) {
        ++asked;
        return true;
    });
    WidgetDriver::click(form._screen.startButton());
    FormScreenFrame::setReplaceConfirmer({});
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(form._screen.runner()->isRunning());
    EXPECT_EQ(form._screen.resultBar()->message(), "输出文件不能是输入文件：document2.pdf");
    // The first readAll left the position at the end, so without the seek the second would return
    // nothing.
    input.seek(0);
    EXPECT_EQ(input.readAll(), before);
}

} // namespace
