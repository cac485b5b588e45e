/*
 * Shows the start page of the PDF tools: a heading, a row of category tabs and titled sections of
 * cards in one scrolling column. The constructor builds all of it from a table of sections, in
 * which each card carries the action that opens its tool. An action passes a factory and a label
 * to the installed TabRequests, so opening a tool leaves this page as it is. The category tabs
 * only change which tab is highlighted.
 */
#include "ui/pdftools/pdf_tools_screen.h"

#include "ui/common/app_theme.h"
#include "ui/common/icons.h"
#include "ui/common/tab_requests.h"
#include "ui/pdftools/aspect_grid_layout.h"
#include "ui/pdftools/form_style.h"
#include "ui/pdftools/page_edit_screen.h"
#include "ui/pdftools/pdf_extract_screen.h"
#include "ui/pdftools/pdf_merge_screen.h"
#include "ui/pdftools/pdf_tool_form.h"
#include "ui/pdftools/pdf_tool_forms.h"
#include "ui/pdftools/tool_card.h"
#include "utils/logger.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kCardGap = 16;
constexpr qreal kCardAspect = 1.5;

void openTab(const TabRequests::ContentFactory& make, const QString& label) {
    // TabRequests has to be installed by the time a card is clicked. It is looked up on each call,
    // not when the page is built.
    TabRequests::installed()->openScreen(make, label);
}

} // namespace

QStringList PDFToolsScreen::categories() {
    // The first entry is the one selected when the page opens, so its place in the list matters.
    return {tr("所有工具"), tr("转换工具"), tr("编辑工具"), tr("安全工具")};
}

PDFToolsScreen::PDFToolsScreen(QWidget* parent)
    : QWidget(parent)
    , _selectedCategory(categories().first())
    , _categoryGroup(new QButtonGroup(this)) {
    // The colours are read once here and put into a copy of the palette, which takes effect only
    // when it is set back on the widget.
    const ColorScheme& theme = AppTheme::current();
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme.surfaceContainerLowest);
    setPalette(palette);

    QScrollArea* scroll = FormStyle::scrollArea(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(0);
    column->addWidget(FormStyle::label(tr("PDF 工具"), 24, AppTheme::role(&ColorScheme::primary),
                                       content, QFont::DemiBold));
    column->addSpacing(8);
    column->addWidget(
        FormStyle::label(tr("管理您的 PDF 文件，轻松高效"), 16, &FormStyle::mutedColor, content));
    column->addSpacing(24);
    // Uses the selected category and the button group, so both must be set up before this call;
    // the initializer list sees to that.
    column->addWidget(_buildCategoryTabs());
    column->addSpacing(24);

    const auto merge = [] {
        // The factory creates a new screen each time it is called, so no widget is shared between
        // tabs.
        openTab([] { return new PDFMergeScreen; }, PDFMergeScreen::tabLabel());
    };
    const auto split = [] {
        openTab([] { return new PDFExtractScreen; }, PDFExtractScreen::tabLabel());
    };
    const auto pageEdit = [] {
        openTab([] { return new PageEditScreen; }, PageEditScreen::tabLabel());
    };
    // Each one-file tool opens its form in a tab named after its card.
    const auto form = [](PdfToolForm* (*make)(), const QString& label) {
        // The label is copied into the action because the parameter refers to a temporary string
        // that is gone by the time a card is clicked.
        return [make, label] { openTab([make] { return make(); }, label); };
    };
    // The fields of each card are given by position: title, description, icon, feature line and
    // action. The label passed to form() repeats the card's title, and the two must be changed
    // together to keep the tab named after its card.
    const QList<std::pair<QString, QList<ToolItem>>> sections = {
        {tr("常用工具"),
         {{tr("PDF 转换"), tr("将 PDF 文件转换为其他格式，或将其他格式转换为 PDF"),
           Icons::swapHoriz, tr("支持多种格式"), form(PdfToolForms::convert, tr("PDF 转换"))},
          {tr("PDF 合并"), tr("将多个 PDF 文件合并为一个文档，可调整顺序"), Icons::mergeType,
           tr("支持拖放排序"), merge},
          {tr("PDF 分割"), tr("将 PDF 文件分割为多个独立文档，可按页码或范围"), Icons::callSplit,
           tr("支持多种分割方式"), split}}},
        {tr("转换工具"),
         {{tr("PDF 转 Word"), tr("将 PDF 文件转换为可编辑的 Word 文档"), Icons::description,
           tr("保留原始格式"), form(PdfToolForms::convertToWord, tr("PDF 转 Word"))},
          {tr("PDF 转 Excel"), tr("将 PDF 表格转换为可编辑的 Excel 电子表格"), Icons::tableChart,
           tr("自动识别表格"), form(PdfToolForms::convertToExcel, tr("PDF 转 Excel"))},
          {tr("PDF 转 PPT"), tr("将 PDF 文件转换为可编辑的 PowerPoint 演示文稿"), Icons::slideshow,
           tr("保留幻灯片布局"), form(PdfToolForms::convertToPowerPoint, tr("PDF 转 PPT"))}}},
        {tr("编辑工具"),
         {{tr("PDF 压缩"), tr("减小 PDF 文件大小，保持适当的质量"), Icons::compress,
           tr("多级压缩选项"), form(PdfToolForms::compress, tr("PDF 压缩"))},
          {tr("页面编辑"), tr("旋转、删除或重新排序 PDF 文件中的页面"), Icons::autoStories,
           tr("批量处理页面"), pageEdit},
          {QStringLiteral("PDF OCR"), tr("识别扫描文档中的文本，使其可搜索和编辑"),
           Icons::findInPage, tr("支持多种语言"),
           form(PdfToolForms::ocr, QStringLiteral("PDF OCR"))}}},
        {tr("安全工具"),
         {{tr("PDF 加密"), tr("使用密码保护 PDF 文件，限制查看或编辑"), Icons::lock,
           tr("高级加密选项"), form(PdfToolForms::encrypt, tr("PDF 加密"))},
          {tr("PDF 解密"), tr("移除 PDF 文件的密码保护和使用限制"), Icons::lockOpen,
           tr("需要授权密码"), form(PdfToolForms::decrypt, tr("PDF 解密"))},
          {tr("PDF 水印"), tr("为 PDF 文件添加文本或图像水印，保护文档版权"),
           Icons::brandingWatermark, tr("自定义水印样式"),
           form(PdfToolForms::watermark, tr("PDF 水印"))}}},
    };
    for (const auto& [title, items] : sections) {
        column->addLayout(_buildToolSection(title, items));
        column->addSpacing(32);
    }
    // Takes up spare height, so in a tall window the sections stay at the top instead of spreading
    // out.
    column->addStretch(1);
    // The content gets its layout and widgets before this call, as QScrollArea expects, and the
    // scroll area owns it from here on.
    scroll->setWidget(content);
    logger().info(QStringLiteral("PDF 工具页面已打开"));
}

PDFToolsScreen::~PDFToolsScreen() {
    logger().info(QStringLiteral("PDF 工具页面已关闭"));
}

QWidget* PDFToolsScreen::_buildCategoryTabs() {
    const ColorScheme& theme = AppTheme::current();
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("categoryTabs"));
    // Lets a plain QWidget paint the bottom border that the style sheet gives it.
    row->setAttribute(Qt::WA_StyledBackground);
    // The object name limits the first rule to this row, so the tabs do not inherit its border.
    // Unchecked tabs have a transparent line as thick as the coloured one, which keeps the text
    // from moving when the selection changes.
    row->setStyleSheet(
        QStringLiteral("#categoryTabs{border-bottom:1px solid %1;}"
                       "QPushButton{border:none;border-bottom:2px solid transparent;"
                       "background:transparent;color:%2;font-size:14px;"
                       "padding:10px 16px;}"
                       "QPushButton:checked{color:%3;font-weight:500;"
                       "border-bottom:2px solid %3;}")
            .arg(theme.outlineVariant.name(), theme.onSurfaceVariant.name(), theme.primary.name()));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (const QString& category : categories()) {
        auto* tab = new QPushButton(category, row);
        tab->setCheckable(true);
        tab->setChecked(category == _selectedCategory);
        tab->setCursor(Qt::PointingHandCursor);
        // A QButtonGroup is exclusive by default: checking one tab clears the previous one, and
        // clicking the current tab does not uncheck it.
        _categoryGroup->addButton(tab);
        connect(tab, &QPushButton::clicked, this, [this, category] {
            // Only the highlight moves: every section stays on screen.
            _selectedCategory = category;
        });
        layout->addWidget(tab);
    }
    layout->addStretch(1);
    return row;
}

QLayout* PDFToolsScreen::_buildToolSection(const QString& title, const QList<ToolItem>& items) {
    auto* section = new QVBoxLayout;
    section->setSpacing(16);
    // The label and the cards start as children of the screen. Qt moves them to the scrolled
    // content when the constructor adds the returned layout to its column, which also takes
    // ownership of that layout.
    section->addWidget(FormStyle::label(title, 20, this, QFont::Medium));
    auto* grid = new AspectGridLayout(3, kCardGap, kCardAspect);
    for (const ToolItem& item : items)
        grid->addWidget(new ToolCard(item, this));
    section->addLayout(grid);
    return section;
}
