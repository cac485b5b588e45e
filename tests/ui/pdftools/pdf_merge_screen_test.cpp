#include "ui/pdftools/file_item.h"
#include "ui/pdftools/file_list_view.h"
#include "ui/pdftools/pdf_merge_screen.h"
#include "ui/pdftools/widget_driver.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <functional>

namespace {

// A merge form on screen, with the steps the tests take on it.
struct MergeForm {
    MergeForm() {
        _screen.resize(1100, 700);
        _screen.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&_screen));
    }

    FileItem* item(const QString& name) { return WidgetDriver::find<FileItem>(&_screen, name); }

    // The names as the list shows them, top to bottom.
    QStringList shownOrder() {
        QList<FileItem*> items = _screen.fileList()->items();
        std::sort(items.begin(), items.end(),
                  [](FileItem* a, FileItem* b) { return a->y() < b->y(); });
        QStringList names;
        for (FileItem* i : items)
            names << i->fileName();
        return names;
    }

    QString summary(const QString& label) {
        for (QLabel* value : _screen.findChildren<QLabel*>())
            if (value->accessibleDescription() == label)
                return value->text();
        return {};
    }

    void deleteEntry(const QString& name) {
        FileItem* entry = item(name);
        ASSERT_NE(entry, nullptr) << name.toStdString();
        auto* button = WidgetDriver::find<QToolButton>(entry, "删除");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), "删除");
        WidgetDriver::click(button);
        WidgetDriver::flushDeletes();
    }

    // Drags an entry by its handle `dy` pixels down (up when negative).
    void dragEntry(const QString& name, int dy) {
        FileItem* entry = item(name);
        ASSERT_NE(entry, nullptr) << name.toStdString();
        const QPoint handle(16, FileItem::kHeight / 2);
        WidgetDriver::drag(entry, handle, handle + QPoint(0, dy));
        WidgetDriver::flushDeletes();
    }

    PDFMergeScreen _screen;
};

TEST(PDFMergeScreenTest, SummaryFollowsTheList) {
    struct Case {
        const char* name;
        std::function<void(MergeForm&)> act;
        QStringList order;
        QStringList summary; // files, pages, size, estimate
        bool canMerge;
    };
    const QStringList both = {"2 个文件", "18 页", "4.3 MB", "4.1 MB"};
    const QList<Case> cases = {
        {"start", [](auto&) {}, {"document1.pdf", "document2.pdf"}, both, true},
        {"remove second",
         [](auto& t) { t.deleteEntry("document2.pdf"); },
         {"document1.pdf"},
         {"1 个文件", "10 页", "2.5 MB", "2.4 MB"},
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
    for (const auto& [name, line] : {std::pair<QString, QString>{"document1.pdf", "2.5 MB • 10 页"},
                                     {"document2.pdf", "1.8 MB • 8 页"}}) {
        FileItem* entry = form.item(name);
        ASSERT_NE(entry, nullptr);
        EXPECT_NE(WidgetDriver::find<QLabel>(entry, line), nullptr) << line.toStdString();
    }
}

} // namespace
