/*
 * Puts the reader's own PDF view and a second document side by side under a header bar, and keeps
 * the right pane in step with the reader model. Picking a file only tells the model; its changed
 * signal runs _refresh, which updates the header and rebuilds the right pane when the path differs
 * from _shownPath. The pane is a Markdown viewer, a second PDF view or a message with a button, by
 * the type the model reports. The left view is borrowed: to keep it, the caller must call
 * takeMainView before this widget is destroyed.
 */
#include "ui/viewer/widgets/split/split_pdf_viewer.h"

#include "ui/common/app_theme.h"
#include "ui/common/icon_button.h"
#include "ui/common/icons.h"
#include "ui/common/plain_label.h"
#include "ui/viewer/vm/markdown_resolver.h"
#include "ui/viewer/vm/reader_view_model.h"
#include "ui/viewer/widgets/split/markdown_viewer.h"
#include "ui/viewer/widgets/split/secondary_pdf_viewer.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kGrey(0xFF8E8E93u);
const QColor kRed(0xFFD32F2Fu);

QLabel* iconLabel(char16_t glyph, const QColor& color, int size, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(Icons::icon(glyph, color, size).pixmap(size, size));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A centred column: a large icon, lines of text and one button.
QWidget* centredMessage(QWidget* parent, QLabel* icon, const QList<QLabel*>& lines,
                        QPushButton* button) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->addStretch(1);
    // The parts arrive without a parent; from here the box owns them, so deleting the box removes
    // the whole message.
    icon->setParent(box);
    layout->addWidget(icon);
    for (QLabel* line : lines) {
        line->setParent(box);
        layout->addWidget(line);
    }
    button->setParent(box);
    layout->addSpacing(8);
    layout->addWidget(button, 0, Qt::AlignCenter);
    layout->addStretch(1);
    return box;
}

// Glyph and colour for the header's type icon. The type none leaves the switch and gets the plain
// grey file.
std::pair<char16_t, QColor> typeIcon(SecondDocumentType type) {
    switch (type) {
    case SecondDocumentType::pdf:
        return {Icons::pictureAsPdf, QColor(0xFFE53935u)};
    case SecondDocumentType::markdown:
        return {Icons::description, QColor(0xFF1E88E5u)};
    case SecondDocumentType::unsupported:
        return {Icons::helpOutline, QColor(0xFFFB8C00u)};
    case SecondDocumentType::none:
        break;
    }
    return {Icons::insertDriveFile, kGrey};
}

} // namespace

SplitPdfViewer::SplitPdfViewer(ReaderViewModel* reader, QWidget* mainView, QWidget* parent)
    : QWidget(parent)
    , _reader(reader)
    , _mainView(mainView)
    , _splitter(new QSplitter(Qt::Horizontal, this))
    , _pick(new QToolButton(this))
    , _typeIcon(new QLabel(this))
    , _name(new QLabel(this))
    , _close(makeIconButton(Icons::close, &ColorScheme::onSurface, 16, tr("关闭分屏"), this)) {
    auto* header = new QWidget(this);
    // The header does not exist yet when the initializer list makes these widgets, so they start
    // under this widget and move here.
    for (QWidget* w : {static_cast<QWidget*>(_pick), static_cast<QWidget*>(_typeIcon),
                       static_cast<QWidget*>(_name), static_cast<QWidget*>(_close)})
        w->setParent(header);
    header->setAutoFillBackground(true);
    _pick->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    _pick->setIconSize({16, 16});
    _pick->setAutoRaise(true);
    QFont small = _pick->font();
    small.setPixelSize(12);
    _pick->setFont(small);
    _name->setFont(small);
    _name->setTextFormat(Qt::PlainText);
    // With its size hint ignored, a long name cannot widen the window: the label takes what the
    // row has left, down to 20 pixels, and the tooltip carries the full path.
    _name->setMinimumWidth(20);
    _name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _close->setToolTip(tr("关闭分屏"));
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(8, 2, 8, 2);
    headerLayout->setSpacing(4);
    headerLayout->addWidget(_pick);
    headerLayout->addSpacing(8);
    headerLayout->addWidget(_typeIcon);
    headerLayout->addWidget(_name, 1);
    headerLayout->addWidget(_close);

    _splitter->setHandleWidth(5);
    // Without this, dragging the handle to the edge would fold a pane away completely.
    _splitter->setChildrenCollapsible(false);
    // The theme is looked up inside the callback instead of being captured, so each run uses the
    // colours in force at that time.
    AppTheme::follow(this, [this, header] {
        const ColorScheme& theme = AppTheme::current();
        QColor headerColor = theme.surfaceContainerHighest;
        headerColor.setAlphaF(0.5);
        QPalette headerPalette = header->palette();
        headerPalette.setColor(QPalette::Window, headerColor);
        header->setPalette(headerPalette);
        _pick->setIcon(Icons::icon(Icons::folderOpen, theme.primary, 16));
        QColor groove = theme.onSurface;
        groove.setAlphaF(0.3);
        // The handle is 5 pixels wide and the margin takes 2 on either side, which leaves a 1
        // pixel line to see and 5 pixels to grab. HexArgb is needed to carry the 0.3 opacity; the
        // plain name would drop it.
        _splitter->setStyleSheet(
            QStringLiteral("QSplitter::handle{background:%1;margin:0 2px;}"
                           "QSplitter::handle:hover,QSplitter::handle:pressed{background:%2;}")
                .arg(groove.name(QColor::HexArgb), theme.primary.name()));
    });
    // The splitter becomes the view's parent. Being added first gives it index 0, and the second
    // document index 1, which the stretch factors rely on.
    _splitter->addWidget(mainView);
    mainView->show();
    // Width the window gains or loses goes to the right pane.
    _splitter->setStretchFactor(0, 0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(_splitter, 1);

    connect(_pick, &QToolButton::clicked, this, &SplitPdfViewer::_selectSecondDocument);
    // The button only changes the model's mode; this widget does not remove itself.
    connect(_close, &QToolButton::clicked, _reader, &ReaderViewModel::toggleSplitViewMode);
    connect(_reader, &ReaderViewModel::changed, this, &SplitPdfViewer::_refresh);
    // _second is still null, so this first run builds the right pane; the main view has to be in
    // the splitter by now.
    _refresh();
}

SplitPdfViewer::~SplitPdfViewer() = default;

// Returns null when the view was already taken or has been deleted, which the QPointer notices.
// Without a parent the view is the caller's to own; left in the splitter it would be destroyed
// along with it.
QWidget* SplitPdfViewer::takeMainView() {
    QWidget* view = _mainView;
    if (view)
        view->setParent(nullptr);
    _mainView = nullptr;
    return view;
}

void SplitPdfViewer::_refresh() {
    const std::optional<QString>& path = _reader->secondDocumentPath();
    const QString label = path ? tr("更换文档") : tr("选择第二个文档");
    _pick->setText(label);
    _pick->setAccessibleName(label);
    _typeIcon->setVisible(path.has_value());
    _name->setVisible(path.has_value());
    if (path) {
        const auto [glyph, color] = typeIcon(_reader->getSecondDocumentType());
        _typeIcon->setPixmap(Icons::icon(glyph, color, 16).pixmap(16, 16));
        const QString name = _reader->getSecondDocumentName().value_or(QString());
        _name->setText(name);
        _name->setToolTip(*path);
        _name->setAccessibleName(name);
    }
    // The same document keeps its pane, and so its scroll position. The test of _second matters on
    // the first run, when both paths can be empty and therefore equal although no pane exists yet.
    if (_second && path == _shownPath)
        return;
    // Another document: the old pane (and with it a second PDF's file and bitmaps) goes.
    _shownPath = path;
    // The old pane must go before the new one is built: ~SecondaryPdfViewer reports a null
    // document to its controller, and with the same controller in use again that would wipe out
    // the new view's document.
    delete _second;
    _second = path ? _buildSecondDocumentViewer(*path) : _buildSelectDocumentPrompt();
    _splitter->addWidget(_second);
    // The factor is kept in the pane's own size policy, so each new pane needs it set again.
    _splitter->setStretchFactor(1, 1);
}

void SplitPdfViewer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Sizes the panes once, at the first resize with a real width; later resizes leave the user's
    // division to the splitter.
    if (_sized || width() <= 0)
        return;
    _sized = true;
    // A width of 1005 with the 5 pixel handle gives 500 for each pane.
    const int half = (width() - _splitter->handleWidth()) / 2;
    _splitter->setSizes({half, half}); // 1 : 1 to start with
}

QWidget* SplitPdfViewer::_buildSelectDocumentPrompt() {
    auto* button = new QPushButton(tr("选择文档"));
    AppTheme::follow(button, [button] {
        button->setIcon(Icons::icon(Icons::folderOpen, AppTheme::current().primary, 16));
    });
    button->setAccessibleName(tr("选择文档"));
    connect(button, &QPushButton::clicked, this, &SplitPdfViewer::_selectSecondDocument);
    return centredMessage(this, iconLabel(Icons::insertDriveFile, kGrey, 64, nullptr),
                          {makePlainLabel(tr("请选择要在此区域显示的文档"), kGrey, 14, nullptr),
                           makePlainLabel(tr("支持的格式: PDF, Markdown"), kGrey, 12, nullptr)},
                          button);
}

// `path` must be the one the model holds, since the type is asked of the model and not worked out
// from the path.
QWidget* SplitPdfViewer::_buildSecondDocumentViewer(const QString& path) {
    switch (_reader->getSecondDocumentType()) {
    case SecondDocumentType::markdown:
        return new MarkdownViewer(path, this);
    case SecondDocumentType::pdf:
        return new SecondaryPdfViewer(path, _reader->secondController(), this);
    // Takes in both unsupported and none: the pane names the extension and offers another choice.
    default:
        break;
    }
    auto* button = new QPushButton(tr("选择其他文档"));
    button->setAccessibleName(tr("选择其他文档"));
    connect(button, &QPushButton::clicked, this, &SplitPdfViewer::_selectSecondDocument);
    return centredMessage(
        this, iconLabel(Icons::errorOutline, kRed, 64, nullptr),
        {makePlainLabel(tr("不支持的文件类型: ") + fileExtension(path), kRed, 14, nullptr)},
        button);
}

// Blocks until the dialog closes. Accepting without a file counts as cancelling.
std::optional<QString> SplitPdfViewer::pickWithDialog(QWidget* parent) {
    QFileDialog dialog(parent, tr("选择文档"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // This mode allows a single existing file, so the first selected entry is the whole choice.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("PDF, Markdown (*.pdf *.PDF *.md *.MD)"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

void SplitPdfViewer::_selectSecondDocument() {
    // A cancelled dialog leaves the model, and with it the pane, untouched.
    if (const std::optional<QString> path = _picker(this))
        _reader->setSecondDocument(*path);
}
