#include "ui/pdftools/pdf_extract_screen.h"

#include "app/icons.h"
#include "ui/pdftools/aspect_grid_layout.h"
#include "ui/pdftools/form_screen_frame.h"
#include "ui/pdftools/form_style.h"
#include "ui/pdftools/page_preview_card.h"
#include "ui/pdftools/path_chooser_field.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int kTileGap = 16;
constexpr qreal kTileAspect = 0.7;
} // namespace

const QString PDFExtractScreen::tabLabel = QStringLiteral("PDF 分割");

PDFExtractScreen::PDFExtractScreen(QWidget* parent)
    : QWidget(parent)
    , _pages{1, 2, 3, 4, 5, 6, 7, 8}
    , _tileGroup(new QButtonGroup(this)) {
    const FormScreenFrame::Halves halves =
        FormScreenFrame::build(this, Icons::callSplit, QStringLiteral("PDF 页面提取"));
    halves.left->addWidget(FormStyle::label(QStringLiteral("页面预览"), 18, this, QFont::Medium));
    halves.left->addWidget(_buildPageGrid(), 1);
    halves.right->addWidget(_buildSettings());
    FormScreenFrame::addActions(this, halves.right, tabLabel, QStringLiteral("开始提取"));
}

std::optional<int> PDFExtractScreen::selectedPageIndex() const {
    const int id = _tileGroup->checkedId();
    return id >= 0 ? std::optional<int>(id) : std::nullopt;
}

QWidget* PDFExtractScreen::_buildPageGrid() {
    QScrollArea* scroll = FormStyle::scrollArea(this);
    auto* grid = new QWidget(scroll);
    auto* layout = new AspectGridLayout(3, kTileGap, kTileAspect, grid);
    // Room for the selected tile's border; the scroll bar takes its own width.
    layout->setContentsMargins(2, 2, 12, 2);
    // An exclusive group starts with nothing checked and never unchecks the checked tile.
    _tileGroup->setExclusive(true);
    for (int i = 0; i < _pages.size(); ++i) {
        auto* tile = new PagePreviewCard(_pages[i], grid);
        _tileGroup->addButton(tile, i);
        layout->addWidget(tile);
        _tiles << tile;
    }
    scroll->setWidget(grid);
    return scroll;
}

QWidget* PDFExtractScreen::_buildSettings() {
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(FormStyle::label(QStringLiteral("选择文件"), 18, panel, QFont::Medium));
    _selectedFile = new PathChooserField(QStringLiteral("请选择 PDF 文件"),
                                         QStringLiteral("example.pdf"), panel);
    layout->addWidget(_selectedFile);
    layout->addSpacing(16);

    layout->addWidget(FormStyle::label(QStringLiteral("页面范围"), 18, panel, QFont::Medium));
    _pageRange = FormStyle::textField(QStringLiteral("请输入页面范围，如 1,3,5-7"),
                                      QStringLiteral("页面范围"), panel);
    layout->addWidget(_pageRange);
    layout->addWidget(
        FormStyle::label(QStringLiteral("支持单个页码、多个页码和页码范围，用逗号分隔"), 12,
                         FormStyle::mutedColor(), panel));
    layout->addSpacing(16);

    layout->addWidget(FormStyle::label(QStringLiteral("输出设置"), 18, panel, QFont::Medium));
    layout->addWidget(FormStyle::label(QStringLiteral("输出文件名"), 14, panel));
    layout->addWidget(FormStyle::textField(QStringLiteral("请输入输出文件名"),
                                           QStringLiteral("输出文件名"), panel));
    layout->addWidget(FormStyle::label(QStringLiteral("保存位置"), 14, panel));
    _saveLocation = new PathChooserField(QStringLiteral("选择保存位置"),
                                         QStringLiteral("/Documents/PDFs"), panel);
    layout->addWidget(_saveLocation);
    return panel;
}
