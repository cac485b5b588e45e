/*
 * Drives the annotation import and export menu inside a real reader screen opened on a PDF written
 * to a temporary folder. A shared fixture builds the screen and finds its button; its tests read
 * the entries through Qt's accessibility interfaces and open the menu by keyboard. The import test
 * builds its own screen, because it needs a PDF that already carries annotations, and waits for
 * document and archive before it presses the entry.
 */
#include "pdf/pdf_fixture.h"

#include "ui/overlay_marker/marker_view_model.h"
#include "ui/viewer/vm/document_session.h"
#include "ui/viewer/widgets/annotation_menu_button.h"
#include "ui/viewer/widgets/reader_screen.h"
#include "utils/file_utils.h"

#include "support/annotation_menu.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

namespace {

class AnnotationMenuButtonTest : public testing::Test {
protected:
    void SetUp() override {
        const QString pdf = pdf_fixture::write(dir.filePath(QStringLiteral("book.pdf")),
                                               {pdf_fixture::textPage({"Some words"})});
        auto book = std::make_shared<Book>();
        book->path = pdf;
        book->name = QStringLiteral("book");
        book->md5 = FileUtils::md5OfFile(pdf).value();
        screen = std::make_unique<ReaderScreen>(book);
        screen->resize(1000, 700);
        screen->show();
        button = screen->findChild<AnnotationMenuButton*>();
        ASSERT_TRUE(button);
    }
    // The key tests leave the menu open, so it is closed while the button and its screen still
    // exist.
    void TearDown() override { button->menu()->close(); }

    // Members are destroyed in reverse order, so the screen goes before the folder holding its PDF
    // is removed.
    QTemporaryDir dir;
    std::unique_ptr<ReaderScreen> screen;
    AnnotationMenuButton* button = nullptr;
};

// One button carries every way in and out, exports first, as a screen reader lists them.
TEST_F(AnnotationMenuButtonTest, ListsTheExportsThenTheImports) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("批注的导入与导出"));
    EXPECT_EQ(face->role(), QAccessible::Button);
    QStringList entries;
    // A separator is recorded as "|", so the comparison also fixes where the break between exports
    // and imports falls.
    for (const QAction* action : button->menu()->actions())
        entries << (action->isSeparator() ? QStringLiteral("|") : action->text());
    EXPECT_EQ(entries, (QStringList{"导出带批注的 PDF…", "导出笔记…", "导出 XFDF…", "|", "导入批注",
                                    "从其他 PDF 导入批注…", "导入 XFDF…"}));
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(button->menu());
    ASSERT_TRUE(menu);
    for (int i = 0; i < menu->childCount(); ++i) {
        QAccessibleInterface* item = menu->child(i);
        if (item->role() == QAccessible::Separator)
            continue;
        SCOPED_TRACE(item->text(QAccessible::Name).toStdString());
        ASSERT_TRUE(item->actionInterface());
        EXPECT_TRUE(item->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
    }
}

// The import entry, pressed as a screen reader presses it, brings the file's own annotations into
// the archive.
TEST(AnnotationMenuImportTest, ImportEntryBringsTheFilesAnnotationsIn) {
    QTemporaryDir dir;
    const QString pdf = pdf_fixture::write(dir.filePath(QStringLiteral("annotated.pdf")),
                                           {pdf_fixture::anotherReadersPage(0)});
    auto book = std::make_shared<Book>();
    book->path = pdf;
    book->name = QStringLiteral("annotated");
    book->md5 = FileUtils::md5OfFile(pdf).value();
    ReaderScreen screen(book);
    screen.resize(1000, 700);
    screen.show();
    MarkerViewModel* marker = screen.markerViewModel();
    // Both arrive while the event loop runs. marks() below dereferences the archive, so it must
    // not be called before this wait has succeeded.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return screen.documentSession()->document() && marker->archive(); }, 20000));
    // Counts markers and strokes over all pages, reading the archive afresh on each call, so the
    // same lambda serves as the baseline and as the condition polled after the press.
    const auto marks = [marker] {
        qsizetype n = 0;
        for (const auto& [page, list] : marker->archive()->markers)
            n += list.size();
        for (const auto& [page, list] : marker->archive()->strokes)
            n += list.size();
        return n;
    };
    ASSERT_EQ(marks(), 0);
    ASSERT_TRUE(annotation_menu::press(&screen, QStringLiteral("导入批注")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return marks() > 0; }, 20000));
}

struct KeyCase {
    const char* name;
    Qt::Key key;
};

// Inherits the fixture, so each key starts from a freshly built screen.
class AnnotationMenuKeyTest : public AnnotationMenuButtonTest,
                              public testing::WithParamInterface<KeyCase> {};

// The keys that open a menu button open this one, with the first entry ready for the arrows.
TEST_P(AnnotationMenuKeyTest, OpensTheMenu) {
    screen->activateWindow();
    button->setFocus(Qt::TabFocusReason);
    // Focus may arrive only after the window is activated, so it is awaited before the key is
    // sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->hasFocus(); }, 5000));
    QTest::keyClick(button, GetParam().key);
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->menu()->isVisible(); }, 5000));
    EXPECT_EQ(button->menu()->activeAction(), button->menu()->actions().constFirst());
}

// The case names become suffixes of the test names, as in OpensTheMenu/Return, so each must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, AnnotationMenuKeyTest,
    testing::Values(KeyCase{"Return", Qt::Key_Return}, KeyCase{"Enter", Qt::Key_Enter},
                    KeyCase{"Space", Qt::Key_Space}, KeyCase{"Down", Qt::Key_Down}),
    [](const testing::TestParamInfo<KeyCase>& param) { return std::string(param.param.name); });

} // namespace
