/*
 * Lets the user pick pages of a PDF and extract them into one file or one file per range. Choosing
 * a source rebuilds the tiles and starts their thumbnails. After that the tile marks and the range
 * field mirror each other: a click rewrites the text, and valid typed text resets the marks.
 * Extraction reads the range field, not the marks, and runs as a job on the runner, whose finished
 * signal updates the start button again.
 */
#include "ui/pdftools/pdf_extract_screen.h"

#include "pdf/pdf_document.h"
#include "pdf/pdf_render_service.h"
#include "pdf/tools/page_selection.h"
#include "ui/common/app_theme.h"
#include "ui/common/icons.h"
#include "ui/pdftools/aspect_grid_layout.h"
#include "ui/pdftools/form_screen_frame.h"
#include "ui/pdftools/form_style.h"
#include "ui/pdftools/page_preview_card.h"
#include "ui/pdftools/page_tile_renderer.h"
#include "ui/pdftools/path_chooser_field.h"
#include "ui/pdftools/tool_result_bar.h"
#include "ui/pdftools/vm/pdf_tool_runner.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kTileGap = 16;
// Equals 140 / 200, the proportions of the tile's own size hint.
constexpr qreal kTileAspect = 0.7;
} // namespace

QString PDFExtractScreen::tabLabel() {
    return tr("PDF 分割");
}

PDFExtractScreen::PDFExtractScreen(QWidget* parent)
    : QWidget(parent)
    , _runner(new PdfToolRunner(this)) {
    const FormScreenFrame::Halves halves =
        FormScreenFrame::build(this, Icons::callSplit, tr("PDF 页面提取"));
    halves.left->addWidget(FormStyle::label(tr("页面预览"), 18, this, QFont::Medium));
    halves.left->addWidget(_buildPageGrid(), 1);
    halves.right->addWidget(_buildSettings());
    _start = FormScreenFrame::addActions(this, halves, tr("开始提取"), _runner);
    connect(_start, &QPushButton::clicked, this, &PDFExtractScreen::_extract);
    connect(_runner, &PdfToolRunner::finished, this, &PDFExtractScreen::_updateStart);
    // Nothing is open yet, so the button starts out disabled.
    _updateStart();
}

PDFExtractScreen::~PDFExtractScreen() = default;

QList<int> PDFExtractScreen::selectedPages() const {
    // The tiles are created in page order, so the result is ascending whatever order they were
    // clicked in.
    QList<int> pages;
    for (PagePreviewCard* tile : _tiles)
        if (tile->isChecked())
            pages.append(tile->pageNumber());
    return pages;
}

QWidget* PDFExtractScreen::_buildPageGrid() {
    _scroll = FormStyle::scrollArea(this);
    _grid = new QWidget(_scroll);
    auto* layout = new AspectGridLayout(3, kTileGap, kTileAspect, _grid);
    // Room for the selected tile's border; the scroll bar takes its own width.
    layout->setContentsMargins(2, 2, 12, 2);
    _scroll->setWidget(_grid);
    _thumbnails = new PageTileRenderer(_scroll, this);
    return _scroll;
}

QWidget* PDFExtractScreen::_buildSettings() {
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    _selectedFile = FormScreenFrame::addSourceChooser(panel, layout);
    connect(_selectedFile, &PathChooserField::valueChanged, this, &PDFExtractScreen::_openSource);
    layout->addSpacing(16);

    layout->addWidget(FormStyle::label(tr("页面范围"), 18, panel, QFont::Medium));
    _pageRange = FormStyle::textField(tr("请输入页面范围，如 1,3,5-7"), tr("页面范围"), panel);
    // textEdited fires for typing but not for setText(), so a range written after a click does not
    // come back here and reset the marks.
    connect(_pageRange, &QLineEdit::textEdited, this, &PDFExtractScreen::_rangeEdited);
    layout->addWidget(_pageRange);
    layout->addWidget(FormStyle::label(tr("支持单个页码、多个页码和页码范围，用逗号分隔"), 12,
                                       &FormStyle::mutedColor, panel));
    _rangeError = FormStyle::label(QString(), 12, AppTheme::role(&ColorScheme::error), panel);
    _rangeError->setAccessibleName(tr("页面范围错误"));
    _rangeError->hide();
    layout->addWidget(_rangeError);
    _filePerRange = FormStyle::checkBox(tr("每个范围一个文件"), panel);
    layout->addWidget(_filePerRange);
    layout->addSpacing(16);

    const FormScreenFrame::OutputRows output =
        FormScreenFrame::addOutputRows(panel, layout, _runner);
    _outputName = output.name;
    _saveLocation = output.location;
    _result = output.result;
    return panel;
}

void PDFExtractScreen::_openSource(const QString& path) {
    // The renderer must let go of its tile pointers before the tiles are deleted below.
    _thumbnails->stop();
    _document.reset();
    qDeleteAll(_tiles);
    _tiles.clear();
    // An index into the old tiles could lie beyond the end of a shorter document.
    _anchor = -1;
    _pageRange->clear();
    _rangeError->hide();
    _result->clearMessage();
    try {
        _document = PdfDocument::open(path);
    } catch (const PdfError& e) {
        // On failure the form stays without document and tiles, which keeps the start button
        // disabled even though the field shows the chosen path.
        _result->showError(e.message());
        _updateStart();
        return;
    }
    auto* layout = _grid->layout();
    for (int page = 1; page <= _document->pageCount(); ++page) {
        auto* tile = new PagePreviewCard(page, _grid);
        // Only clicked is connected, not toggled, so marks set from code do not run the click
        // logic.
        connect(tile, &QAbstractButton::clicked, this, [this, tile] { _tileClicked(tile); });
        layout->addWidget(tile);
        _tiles.append(tile);
    }
    const QFileInfo info(path);
    // "report.v2.pdf" becomes "report.v2_提取.pdf", as only the last suffix is removed.
    _outputName->setText(info.completeBaseName() + tr("_提取.pdf"));
    // A location already set is kept when another source is opened.
    if (!_saveLocation->value())
        _saveLocation->setValue(info.absolutePath());
    _updateStart();
    // Comes last because the renderer takes a copy of the list and sizes its request list from it.
    _thumbnails->start(_document, _tiles);
}

void PDFExtractScreen::_tileClicked(PagePreviewCard* tile) {
    const int index = int(_tiles.indexOf(tile));
    const Qt::KeyboardModifiers modifiers = QApplication::keyboardModifiers();
    // Shift takes precedence over Ctrl and leaves the anchor in place, so repeated Shift+clicks
    // pivot on the same tile. With the anchor at index 2, a click on index 6 marks pages 3 to 7,
    // and a following one on index 0 marks pages 1 to 3. Without an anchor it acts as a plain
    // click.
    if (modifiers & Qt::ShiftModifier && _anchor >= 0) {
        const auto [from, to] = std::minmax(_anchor, index);
        for (int i = 0; i < _tiles.size(); ++i)
            _tiles[i]->setChecked(i >= from && i <= to);
    } else if (modifiers & Qt::ControlModifier) {
        // The button has toggled itself already.
        _anchor = index;
    } else {
        // The clicked tile is set as well: if it was marked before, its own toggle has just
        // cleared it.
        for (PagePreviewCard* other : std::as_const(_tiles))
            other->setChecked(other == tile);
        _anchor = index;
    }
    _writeRange();
}

void PDFExtractScreen::_writeRange() {
    _pageRange->setText(PageSelection::format(PageSelection::rangesOf(selectedPages())));
    _rangeError->hide();
}

void PDFExtractScreen::_rangeEdited(const QString& text) {
    if (!_document)
        return;
    // An emptied field means no pages rather than an error while the user is editing.
    if (text.trimmed().isEmpty()) {
        for (PagePreviewCard* tile : std::as_const(_tiles))
            tile->setChecked(false);
        _rangeError->hide();
        return;
    }
    const PageSelection selection = PageSelection::parse(text, _document->pageCount());
    _rangeError->setText(selection.error());
    _rangeError->setVisible(!selection.isValid());
    // With invalid text the marks stay as the last valid text or click left them.
    if (!selection.isValid())
        return;
    const QList<int> pages = selection.pages();
    for (PagePreviewCard* tile : std::as_const(_tiles))
        tile->setChecked(pages.contains(tile->pageNumber()));
}

void PDFExtractScreen::_extract() {
    if (_runner->isRunning() || !_selectedFile->value() || !_document)
        return;
    const QString source = *_selectedFile->value();
    // Parsed again because the field may still hold text that was reported as invalid while
    // typing.
    const PageSelection selection =
        PageSelection::parse(_pageRange->text(), _document->pageCount());
    if (!selection.isValid()) {
        _result->showError(selection.error());
        return;
    }
    const QString folder = _saveLocation->value().value_or(QString());
    const QString ranges = _pageRange->text();
    if (_filePerRange->isChecked()) {
        if (folder.isEmpty()) {
            _result->showError(tr("请选择保存位置"));
            return;
        }
        QString base = _outputName->text().trimmed();
        // Only the stem is passed on: "report.PDF" becomes "report". A slash is refused below
        // because the folder is given separately.
        if (base.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            base.chop(4);
        if (base.isEmpty() || base.contains(QLatin1Char('/'))) {
            _result->showError(tr("请输入输出文件名"));
            return;
        }
        _result->showRunning();
        // The job holds its own copies of the path, range, folder and name, so it reads nothing
        // from the form once started.
        _runner->start([=](const pdftools::Progress& progress) {
            return pdftools::extractEach(source, ranges, folder, base, false, progress);
        });
    } else {
        QString error;
        // The source is passed along as an input of the job; without an output the reason is shown
        // and nothing starts.
        const std::optional<pdftools::Output> output = FormScreenFrame::chooseOutput(
            this, folder, _outputName->text(), QStringLiteral("pdf"), {source}, &error);
        if (!output) {
            _result->showError(error);
            return;
        }
        _result->showRunning();
        _runner->start([=, out = *output](const pdftools::Progress& progress) {
            pdftools::extract(source, ranges, out, progress);
            return QStringList{out.path};
        });
    }
    // Reached only when a job was started; the early returns above leave the button as it was.
    _updateStart();
}

void PDFExtractScreen::_updateStart() {
    _start->setEnabled(_document != nullptr && !_runner->isRunning());
}
