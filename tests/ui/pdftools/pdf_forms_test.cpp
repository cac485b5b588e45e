// Behaviour the tool forms share: the location boxes and "取消".
#include "ui/common/app_theme.h"
#include "ui/overlay_marker/marker_view_model.h"
#include "ui/pdftools/page_edit_screen.h"
#include "ui/pdftools/path_chooser_field.h"
#include "ui/pdftools/pdf_extract_screen.h"
#include "ui/pdftools/pdf_merge_screen.h"
#include "ui/pdftools/pdf_tool_form.h"
#include "ui/pdftools/pdf_tool_forms.h"
#include "ui/pdftools/widget_driver.h"
#include "ui/tabs/new_tabbed_view_controller.h"
#include "ui/viewer/vm/annotation_export_view_model.h"
#include "ui/viewer/widgets/annotation_export_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionButton>

#include <functional>
#include <memory>

namespace {

// One row of the tab test. It holds a factory rather than a widget because the test needs two
// instances of each form: one inside a tab and one outside any.
struct FormCase {
    const char* name;
    QString tabLabel;
    std::function<QWidget*()> make;
};

// A failed ASSERT_TRUE leaves only this helper, not the test that called it. The function must
// return void for that macro to compile.
void showForm(QWidget* form) {
    form->resize(1100, 700);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
}

TEST(PDFFormsTest, CancelClosesTheFormsOwnTab) {
    const QList<FormCase> forms = {
        {"merge", PDFMergeScreen::tabLabel(), [] { return new PDFMergeScreen; }},
        {"extract", PDFExtractScreen::tabLabel(), [] { return new PDFExtractScreen; }},
        {"compress", "PDF 压缩", [] { return PdfToolForms::compress(); }},
        {"watermark", "PDF 水印", [] { return PdfToolForms::watermark(); }},
    };
    for (const FormCase& form : forms) {
        SCOPED_TRACE(form.name);
        // The workspace is a singleton, so each round starts from a new one. The counts below rest
        // on the single tab a fresh workspace has: 1 plus the added form makes 2.
        NewTabbedViewController::resetInstance();
        NewTabbedViewController* workspace = NewTabbedViewController::_instance();
        workspace->addTab(form.make, form.tabLabel);
        TabController* tabs = workspace->controller();
        ASSERT_EQ(tabs->count(), 2);
        // A QPointer turns null when its widget is destroyed, which lets the end of the round tell
        // a destroyed form from one that is merely out of the tab bar.
        QPointer<QWidget> content = tabs->tabs()[1].content;
        showForm(content);

        // A form that is not the tab's content leaves the tab alone.
        std::unique_ptr<QWidget> stray(form.make());
        // The stray is a second form of the same kind, shown as its own window while the tab is
        // open. Its "取消" must not close the tab by matching the label or the form's type.
        showForm(stray.get());
        WidgetDriver::click(WidgetDriver::find<QPushButton>(stray.get(), "取消"));
        EXPECT_EQ(tabs->count(), 2);

        WidgetDriver::click(WidgetDriver::find<QPushButton>(content, "取消"));
        EXPECT_EQ(tabs->count(), 1);
        // Checks by label as well as by count, since the count alone would also fit the wrong tab
        // having been closed.
        EXPECT_EQ(tabs->indexOf(form.tabLabel), -1);
        EXPECT_EQ(tabs->selectedIndex(), 0);
        // Pending deletes are run before the pointer is checked, so a form handed to deleteLater
        // counts as gone.
        WidgetDriver::flushDeletes();
        EXPECT_TRUE(content.isNull());
    }
    NewTabbedViewController::resetInstance();
}

// The picker is replaced by a stub that records the requested mode and hands back prepared
// answers, so no file dialog opens. Each field is clicked twice: once with an answer, once
// cancelled.
TEST(PDFFormsTest, BrowseAsksThePickerForItsKindOfPath) {
    struct Case {
        const char* name;
        std::function<QWidget*()> make;
        // Fetches the field from the form that `make` built. The lambdas use static_cast, so both
        // members of a row must name the same form class.
        std::function<PathChooserField*(QWidget*)> field;
        QString hint;
        PathChooserField::Mode mode;
    };
    const QList<Case> cases = {
        {"merge save location", [] { return new PDFMergeScreen; },
         [](QWidget* w) { return static_cast<PDFMergeScreen*>(w)->saveLocation(); }, "选择保存位置",
         PathChooserField::Mode::folder},
        {"extract file", [] { return new PDFExtractScreen; },
         [](QWidget* w) { return static_cast<PDFExtractScreen*>(w)->selectedFile(); },
         "请选择 PDF 文件", PathChooserField::Mode::pdfFile},
        {"extract save location", [] { return new PDFExtractScreen; },
         [](QWidget* w) { return static_cast<PDFExtractScreen*>(w)->saveLocation(); },
         "选择保存位置", PathChooserField::Mode::folder},
        {"decrypt source", [] { return PdfToolForms::decrypt(); },
         [](QWidget* w) { return static_cast<PdfToolForm*>(w)->source(); }, "请选择 PDF 文件",
         PathChooserField::Mode::pdfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> form(c.make());
        showForm(form.get());
        PathChooserField* field = c.field(form.get());
        EXPECT_EQ(field->value(), std::nullopt);
        EXPECT_NE(WidgetDriver::find<QLabel>(field, c.hint), nullptr);
        // One answer per click: the first is a path, the second a null string that stands for a
        // cancelled dialog.
        QStringList answers = {"/tmp/chosen", {}};
        // The picker is static and so serves every path field in the process. This one holds
        // references to `answers` and `c`, which end with the round.
        PathChooserField::setPicker([&](QWidget*, PathChooserField::Mode mode, const QString&) {
            EXPECT_EQ(mode, c.mode);
            // takeFirst needs a non-empty list, so the two answers allow exactly two clicks; a
            // field that asked twice for one click would run out.
            const QString answer = answers.takeFirst();
            // A cancelled dialog is reported as an empty list, not as a list holding an empty
            // string.
            return answer.isEmpty() ? QStringList() : QStringList{answer};
        });
        WidgetDriver::click(field->browseButton());
        EXPECT_EQ(field->value(), "/tmp/chosen");
        EXPECT_NE(WidgetDriver::find<QLabel>(field, "/tmp/chosen"), nullptr);
        // Cancelling the picker keeps what was chosen.
        WidgetDriver::click(field->browseButton());
        EXPECT_EQ(field->value(), "/tmp/chosen");
        // Removes the stub before the locals it refers to go out of scope.
        PathChooserField::setPicker({});
    }
}

// A form open while the theme changes draws its path boxes in the new theme, as its text fields.
TEST(PDFFormsTest, PathBoxesFollowAChangeOfTheme) {
    PageEditScreen form;
    showForm(&form);
    // The theme is global to the application, so it is put back however the test ends; otherwise
    // later tests would run in whatever theme came last.
    const auto restore = qScopeGuard([] { AppTheme::apply(AppTheme::lightTheme); });
    // Dark comes first, so the second pass is a real change as well, from dark back to light.
    for (const ColorScheme* scheme : {&AppTheme::darkTheme, &AppTheme::lightTheme}) {
        AppTheme::apply(*scheme);
        // Handles the events posted by the theme change before the widgets are grabbed.
        QApplication::processEvents();
        for (QWidget* box : {static_cast<QWidget*>(form.selectedFile()),
                             static_cast<QWidget*>(form.outputName())}) {
            // A box with an inner label is sampled on that label, because the label covers the box
            // there; a widget without one is sampled directly.
            auto* shown = box->findChild<QLabel*>();
            QWidget* painted = shown ? shown : box;
            const QImage image = painted->grab().toImage();
            // The sample lies on the centre column, 4 pixels below the top. The match is exact, so
            // a thicker border or text reaching that point would fail it.
            EXPECT_EQ(image.pixelColor(image.width() / 2, 4), scheme->surfaceContainerLowest)
                << (scheme == &AppTheme::darkTheme ? "dark " : "light ")
                << painted->metaObject()->className();
        }
    }
}

// How far the check box's own square stands out from what lies behind it: the largest difference,
// in any channel, between a pixel of the square and the background just left of it.
int squareContrast(QWidget* form, QCheckBox* box) {
    QStyleOptionButton option;
    // Copies the box's size and state into the option, from which the style works out where it
    // draws the square.
    option.initFrom(box);
    const QRect square = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    // The whole form is grabbed, not just the box, because the background pixel 2 to the left of
    // the square can lie outside the box.
    const QImage image = form->grab().toImage();
    // Moves the square from the box's coordinates to the form's; mapTo requires the form to be an
    // ancestor of the box.
    const QPoint origin = box->mapTo(form, square.topLeft());
    const QColor behind = image.pixelColor(origin.x() - 2, origin.y() + square.height() / 2);
    int most = 0;
    for (int y = 0; y < square.height(); ++y) {
        for (int x = 0; x < square.width(); ++x) {
            const QColor c = image.pixelColor(origin + QPoint(x, y));
            // For example, an edge of (120, 120, 120) on a background of (30, 30, 30) gives 90.
            // One such pixel is enough, so a thin outline counts as much as a filled square.
            most = std::max({most, std::abs(c.red() - behind.red()),
                             std::abs(c.green() - behind.green()),
                             std::abs(c.blue() - behind.blue())});
        }
    }
    return most;
}

// An empty check box is seen on either theme: its square's edge is not a shade of the
// background, which on the dark theme left a dark square on dark.
TEST(PDFFormsTest, EmptyCheckBoxesShowOnBothThemes) {
    // Captured by reference in the factory below, so it is declared before the list and outlives
    // each dialog built from it.
    MarkerViewModel marker;
    const QList<std::pair<const char*, std::function<QWidget*()>>> forms = {
        {"encrypt", [] { return PdfToolForms::encrypt(); }},
        {"extract", [] { return new PDFExtractScreen; }},
        {"annotation export",
         [&marker] {
             return new AnnotationExportDialog(
                 new AnnotationExportViewModel(QStringLiteral("/tmp/book.pdf"), &marker, {},
                                               &marker),
                 nullptr);
         }},
    };
    const auto restore = qScopeGuard([] { AppTheme::apply(AppTheme::lightTheme); });
    for (const auto& [name, make] : forms) {
        std::unique_ptr<QWidget> form(make());
        showForm(form.get());
        // Ending on light means the next form is again built in the light theme and meets dark as
        // a change.
        for (const ColorScheme* scheme : {&AppTheme::darkTheme, &AppTheme::lightTheme}) {
            AppTheme::apply(*scheme);
            QApplication::processEvents();
            for (QCheckBox* box : form->findChildren<QCheckBox*>()) {
                // Hidden boxes are not drawn in the grabbed image, so measuring them would read
                // unrelated pixels.
                if (!box->isVisible())
                    continue;
                // A tick would add contrast of its own and hide a faint outline.
                box->setChecked(false);
                SCOPED_TRACE(std::string(name) +
                             (scheme == &AppTheme::darkTheme ? " dark " : " light ") +
                             box->text().toStdString());
                // Channels run from 0 to 255, so the outline must differ from its background by 80
                // in at least one of them.
                EXPECT_GE(squareContrast(form.get(), box), 80);
            }
        }
    }
}

TEST(PDFFormsTest, ControlsAreNamedForScreenReaders) {
    const QList<std::pair<std::function<QWidget*()>, QStringList>> cases = {
        {[] { return new PDFMergeScreen; }, {"添加文件", "输出文件名", "浏览", "取消", "开始合并"}},
        {[] { return new PDFExtractScreen; },
         {"页面范围", "输出文件名", "每个范围一个文件", "取消", "开始提取"}},
        {[] { return PdfToolForms::encrypt(); },
         {"打开密码", "权限密码", "允许打印", "输出文件名", "开始加密"}},
        {[] { return PdfToolForms::watermark(); },
         {"水印文字", "字号", "颜色", "不透明度", "角度", "位置", "添加水印"}},
        {[] { return new PageEditScreen; },
         {"向左旋转", "向右旋转", "删除", "全选", "还原", "页面顺序", "顺时针旋转 90°", "旋转 180°",
          "逆时针旋转 90°", "输出文件名", "开始处理"}},
        {[] { return PdfToolForms::convert(); }, {"输出格式", "分辨率", "开始转换"}},
    };
    // A name passes with one or more matches, so several widgets may share it, as a radio button
    // and its text field can. Only presence is checked, not which kind of widget bears the name.
    for (const auto& [make, names] : cases) {
        std::unique_ptr<QWidget> form(make());
        for (const QString& name : names)
            EXPECT_FALSE(WidgetDriver::findAll(form.get(), name).isEmpty()) << name.toStdString();
    }
}

} // namespace
