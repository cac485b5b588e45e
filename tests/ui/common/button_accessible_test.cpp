// Screen-reader users act on checkable controls through their accessible action: it has to do
// what a click does, on every screen.
#include "data/app_settings.h"
#include "ui/common/button_accessible.h"
#include "ui/overlay_canvas/text_input_overlay.h"
#include "ui/overlay_canvas/vm/tool_handler.h"
#include "ui/pdftools/page_edit_grid.h"
#include "ui/pdftools/page_edit_screen.h"
#include "ui/pdftools/path_chooser_field.h"
#include "ui/pdftools/pdf_extract_screen.h"
#include "ui/pdftools/pdf_tool_form.h"
#include "ui/pdftools/pdf_tool_forms.h"
#include "ui/pdftools/pdf_tools_screen.h"
#include "ui/pdftools/widget_driver.h"
#include "ui/settings/settings_screen.h"
#include "ui/tabs/new_tabbed_view_controller.h"
#include "ui/viewer/vm/drawing_view_model.h"
#include "ui/viewer/vm/side_view_model.h"
#include "ui/viewer/widgets/custom_pdf_viewer.h"
#include "ui/viewer/widgets/reader_screen.h"

#include "support/settings_test_fixture.h"
#include "support/test_paths.h"
#include "support/written_pdf.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Null means either that the widget has no accessible interface or that the interface offers no
// actions; one check covers both.
QAccessibleActionInterface* actionsOf(QWidget* widget) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->actionInterface() : nullptr;
}

// Does what a screen reader does to a control: its first accessible action (Toggle for a
// checkable one, Press otherwise).
void actThroughTree(QWidget* widget) {
    QAccessibleActionInterface* actions = actionsOf(widget);
    // A fatal check leaves only this function, not the test that called it, so callers check the
    // effect of the action themselves.
    ASSERT_NE(actions, nullptr);
    ASSERT_FALSE(actions->actionNames().isEmpty());
    actions->doAction(actions->actionNames().first());
    // Delivers what the action has queued, so that callers can look at its effect straight away.
    QApplication::processEvents();
}

QAbstractButton* control(QWidget* root, const QString& name) {
    auto* button = WidgetDriver::find<QAbstractButton>(root, name);
    // A control that is not found fails the test but is still returned as null; callers have to
    // stop before they use it.
    EXPECT_NE(button, nullptr) << name.toStdString();
    return button;
}

class ButtonAccessibleTest : public SettingsTestFixture {
protected:
    void SetUp() override {
        // Comes before a test makes its widgets, because Qt caches the accessible interface it
        // first builds for an object and would go on using it.
        installButtonAccessibility();
        SettingsTestFixture::SetUp();
    }

    // Acts through the tree on every checkable control shown in `root`, once each, and checks
    // that each clicked as a mouse click does. A control hidden by an earlier one is left out.
    void actOnEveryCheckable(QWidget* root) {
        // The list is taken once, before the first action. An action may delete controls further
        // down the list, and QPointer then turns null instead of dangling.
        QList<QPointer<QAbstractButton>> buttons;
        for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
            if (b->isCheckable() && b->isVisibleTo(root) && b->isEnabled())
                buttons << b;
        // Without this, a screen on which no control was found would pass with nothing checked.
        ASSERT_FALSE(buttons.isEmpty());
        for (const QPointer<QAbstractButton>& button : buttons) {
            // Checked again because the actions before this one may have deleted, hidden or
            // disabled the control.
            if (!button || !button->isVisibleTo(root) || !button->isEnabled())
                continue;
            const QString name = WidgetDriver::accessibleName(button);
            SCOPED_TRACE(
                QStringLiteral("%1 %2").arg(button->metaObject()->className(), name).toStdString());
            // A control without a name could not be announced by a screen reader.
            EXPECT_FALSE(name.isEmpty());
            // QAbstractButton emits clicked() from click() but not from setChecked() or toggle().
            // Exactly one signal therefore shows that the action went the way of a mouse click and
            // did not merely flip the state.
            QSignalSpy clicked(button.data(), &QAbstractButton::clicked);
            actThroughTree(button);
            ASSERT_EQ(clicked.size(), 1);
        }
    }

    void showScreen(QWidget* screen) {
        screen->resize(1100, 700);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen));
    }

    // Returns a shown reader once it is usable, waiting in two stages: up to 15 s for the
    // document, then for the drawing archive to be ready. A stage that times out is reported as a
    // failure, but the reader is still returned. The caller owns it.
    std::unique_ptr<ReaderScreen> openReader() {
        auto book = std::make_shared<Book>();
        book->md5 = QStringLiteral("00000000000000000000000000000000");
        book->name = QStringLiteral("hyperref.pdf");
        book->path = test_paths::corpus(QStringLiteral("real/hyperref.pdf"));
        book->lastReadPage = 1;
        auto reader = std::make_unique<ReaderScreen>(book);
        showScreen(reader.get());
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return reader->pdfViewer()->document() != nullptr; }, 15000));
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return reader->drawingViewModel()->archiveState() ==
                   DrawingViewModel::ArchiveState::ready;
        }));
        QApplication::processEvents();
        return reader;
    }
};

// The page-edit screen with a three-page file chosen, so that its page tiles are there.
QWidget* pageEditingWithAFile() {
    // Static so that the file outlives this function: the returned screen goes on working with it.
    static QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("pages.pdf"));
    EXPECT_TRUE(written_pdf::withText(source, {"one", "two", "three"}));
    // Handed to the caller, who has to delete it.
    auto* screen = new PageEditScreen;
    screen->resize(1100, 700);
    screen->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(screen));
    // Stands in for the file dialog, so that the click on the browse button gets the path at once
    // with nobody there to choose. The picker is shared by all fields, so it is taken away again
    // after the click.
    PathChooserField::setPicker(
        [source](QWidget*, PathChooserField::Mode, const QString&) { return QStringList{source}; });
    WidgetDriver::click(screen->selectedFile()->browseButton());
    PathChooserField::setPicker({});
    // The pages load after the click. The file has three, so the tile of the last one is waited
    // for.
    EXPECT_TRUE(QTest::qWaitFor([screen] { return screen->grid()->tile(3) != nullptr; }, 10000));
    return screen;
}

TEST_F(ButtonAccessibleTest, EveryCheckableControlOfThePdfToolsClicksOnItsToggle) {
    // Each entry holds a function and not a widget, so a screen is built only when its turn comes
    // and is destroyed before the next one is made.
    const struct {
        const char* name;
        std::function<QWidget*()> make;
    } screens[] = {
        {"PDF tools", [] { return new PDFToolsScreen; }},
        {"extract", [] { return new PDFExtractScreen; }},
        {"page editing", [] { return pageEditingWithAFile(); }},
        {"encrypt", [] { return PdfToolForms::encrypt(); }},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(s.name);
        std::unique_ptr<QWidget> screen(s.make());
        showScreen(screen.get());
        actOnEveryCheckable(screen.get());
    }
}

TEST_F(ButtonAccessibleTest, EveryCheckableControlOfTheSettingsClicksOnItsToggle) {
    SettingsScreen::open();
    auto* tabs = NewTabbedViewController::_instance()->controller();
    // The screen belongs to its tab; the pointer is only borrowed and must not be deleted here.
    QWidget* screen = tabs->tabs()[tabs->indexOf(SettingsScreen::tabLabel())].content;
    ASSERT_NE(screen, nullptr);
    showScreen(screen);
    actOnEveryCheckable(screen);
}

TEST_F(ButtonAccessibleTest, EveryCheckableControlOfTheReaderAndItsPanelsClicksOnToggle) {
    std::unique_ptr<ReaderScreen> reader = openReader();
    SideViewModel* side = reader->sideViewModel();
    // The panels are opened one after another in the same reader, so whatever the actions on one
    // have changed carries over to the next. "no panel" comes first, while the reader is as it was
    // opened.
    const struct {
        const char* name;
        std::function<void()> open;
    } panels[] = {
        {"no panel", [] {}},
        {"outline", [&] { side->toggleOutline(SideViewModel::kOutlinePanel); }},
        {"thumbnails", [&] { side->toggleOutline(SideViewModel::kThumbnailPanel); }},
        {"search", [&] { side->toggleOutline(SideViewModel::kSearchPanel); }},
        {"translation", [&] { side->toggleROutline(SideViewModel::kTranslationPanel); }},
        {"chat", [&] { side->toggleROutline(SideViewModel::kChatPanel); }},
    };
    for (const auto& p : panels) {
        SCOPED_TRACE(p.name);
        p.open();
        // The panel's controls have to be in place now, since actOnEveryCheckable() lists them
        // only once, at its start.
        QApplication::processEvents();
        actOnEveryCheckable(reader.get());
    }
}

// After a choice made through the tree and "保存设置" pressed through it, the preferences file
// holds the choice.
TEST_F(ButtonAccessibleTest, SettingsChosenThroughTheTreeAreSaved) {
    SettingsScreen::open();
    auto* tabs = NewTabbedViewController::_instance()->controller();
    QWidget* screen = tabs->tabs()[tabs->indexOf(SettingsScreen::tabLabel())].content;
    ASSERT_NE(screen, nullptr);
    showScreen(screen);
    // Pairs a control's name with the preference it sets and the value expected there. The two can
    // differ in form: the colour named "#42A5F5" is stored as "#42a5f5".
    const struct {
        QString control;
        QString key;
        QVariant stored;
    } cases[] = {
        {"English", "settings/language", "en"},
        {"深色", "settings/theme", "dark"},
        {"打开最后阅读的文档", "settings/startupAction", "lastDocument"},
        {"双页", "settings/defaultReadingMode", "double"},
        {"无动画", "settings/pageTurnAnimation", "none"},
        {"5页", "settings/preloadPages", 5},
        {"256 MiB", "settings/pageCacheMiB", 256},
        {"#42A5F5", "settings/annotationColor", "#42a5f5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control.toStdString());
        QAbstractButton* button = control(screen, c.control);
        ASSERT_NE(button, nullptr);
        // Makes sure the control offers Toggle, so that it is reached as a checkable control and
        // not as a plain push button.
        ASSERT_TRUE(
            actionsOf(button)->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        actThroughTree(button);
        EXPECT_TRUE(button->isChecked());
    }
    actThroughTree(control(screen, "保存设置"));
    // The save need not be finished when the press returns, so the first key is waited for before
    // the values are compared.
    ASSERT_TRUE(QTest::qWaitFor([&] { return openPreferences()->contains(cases[0].key); }));

    QSettings file(openPreferences()->fileName(), QSettings::IniFormat);
    // Compared as text, because an INI file keeps no number type: the 5 expected for the preloaded
    // pages may come back as "5".
    for (const auto& c : cases)
        EXPECT_EQ(file.value(c.key).toString(), c.stored.toString()) << c.key.toStdString();
}

// Each drawing tool chosen through the tree is the tool the page overlays use; the text tool
// then opens its editor where the page is clicked.
TEST_F(ButtonAccessibleTest, DrawingToolsChosenThroughTheTreeAreTheActiveTool) {
    std::unique_ptr<ReaderScreen> reader = openReader();
    DrawingViewModel* drawing = reader->drawingViewModel();
    // The text tool has to stay last: the click after the loop relies on it still being the active
    // tool.
    const struct {
        QString control;
        ToolType tool;
    } cases[] = {
        {"钢笔", ToolType::pen},      {"马克笔", ToolType::marker}, {"形状", ToolType::shape},
        {"橡皮擦", ToolType::eraser}, {"套索", ToolType::lasso},    {"文本", ToolType::text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control.toStdString());
        QAbstractButton* button = control(reader.get(), c.control);
        ASSERT_NE(button, nullptr);
        actThroughTree(button);
        EXPECT_EQ(drawing->currentTool(), c.tool);
        EXPECT_TRUE(drawing->acceptsInput());
        // The view model and the tool manager both report a tool, and the two must agree. The null
        // check is fatal because the next line uses the handler.
        ASSERT_NE(drawing->toolManager()->currentHandler(), nullptr);
        EXPECT_EQ(drawing->toolManager()->currentHandler()->toolType(), c.tool);
    }

    WidgetDriver::click(reader->pdfViewer()->viewport());
    EXPECT_TRUE(QTest::qWaitFor([&] {
        // Looked up anew on each poll, since the editor may appear only some time after the click;
        // a missing editor and a hidden one both mean "not yet".
        auto* editor = reader->findChild<TextInputOverlay*>();
        return editor && editor->isVisible();
    }));
}

} // namespace
