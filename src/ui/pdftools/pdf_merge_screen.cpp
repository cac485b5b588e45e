/*
 * Collects PDF files into an ordered list and merges them into one file. The view model owns the
 * list and its totals; the button and drag and drop both feed it through addFiles(), and its
 * changed signal refreshes the summary and the start button. Merging takes the paths from the
 * model, settles the output and hands a job to the runner. The start button depends on both model
 * and runner, so it is updated when the list changes, when a job starts and when one finishes.
 */
#include "ui/pdftools/pdf_merge_screen.h"

#include "ui/common/app_theme.h"
#include "ui/common/icons.h"
#include "ui/pdftools/file_list_view.h"
#include "ui/pdftools/form_screen_frame.h"
#include "ui/pdftools/form_style.h"
#include "ui/pdftools/path_chooser_field.h"
#include "ui/pdftools/tool_result_bar.h"
#include "ui/pdftools/vm/pdf_merge_view_model.h"
#include "ui/pdftools/vm/pdf_tool_runner.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

QString PDFMergeScreen::tabLabel() {
    return tr("PDF 合并");
}

PDFMergeScreen::PDFMergeScreen(QWidget* parent)
    : QWidget(parent)
    , _model(new PDFMergeViewModel(this))
    , _runner(new PdfToolRunner(this)) {
    setAcceptDrops(true);
    const FormScreenFrame::Halves halves =
        FormScreenFrame::build(this, Icons::mergeType, tr("PDF 文件合并"));
    halves.left->addWidget(_buildFileList(), 1);
    halves.right->addWidget(_buildSettings());
    _start = FormScreenFrame::addActions(this, halves, tr("开始合并"), _runner);
    connect(_model, &PDFMergeViewModel::changed, this, &PDFMergeScreen::_refreshSummary);
    connect(_start, &QPushButton::clicked, this, &PDFMergeScreen::_merge);
    connect(_runner, &PdfToolRunner::finished, this, &PDFMergeScreen::_refreshSummary);
    // Must follow both build steps and the creation of the start button, since it writes to the
    // four value labels and to the button.
    _refreshSummary();
}

void PDFMergeScreen::addFiles(const QStringList& paths) {
    // Problems are shown but do not end the call: the defaults below are still filled in from
    // whatever files the list holds.
    const QStringList problems = _model->addFiles(paths);
    if (!problems.isEmpty())
        _result->showError(problems.join(QLatin1Char('\n')));
    // The first file's folder is where the result goes unless another is chosen.
    if (!_saveLocation->value() && !_model->files().isEmpty())
        _saveLocation->setValue(QFileInfo(_model->files().first().path).absolutePath());
    // Only an empty name is filled in, so a name the user typed survives adding more files.
    if (_outputName->text().isEmpty() && !_model->files().isEmpty())
        _outputName->setText(tr("合并.pdf"));
}

void PDFMergeScreen::dragEnterEvent(QDragEnterEvent* event) {
    // Links of any kind are let in here; the drop itself picks out the local files.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void PDFMergeScreen::dropEvent(QDropEvent* event) {
    QStringList paths;
    // Remote links are skipped without a message, so a mixed drop still adds its local files.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    addFiles(paths);
    event->acceptProposedAction();
}

void PDFMergeScreen::_merge() {
    // Checked here too, so that the method does not rely on the button's state alone.
    if (_runner->isRunning() || !_model->canMerge())
        return;
    QStringList inputs;
    // The inputs follow the order of the model's list.
    for (const PDFFile& file : _model->files())
        inputs.append(file.path);
    QString error;
    // The inputs go along with the folder and name; when no output results, the error text is
    // shown and no job starts.
    const std::optional<pdftools::Output> output =
        FormScreenFrame::chooseOutput(this, _saveLocation->value().value_or(QString()),
                                      _outputName->text(), QStringLiteral("pdf"), inputs, &error);
    if (!output) {
        _result->showError(error);
        return;
    }
    _result->showRunning();
    // The runner frees the documents with the job, after the result is reported.
    auto leftovers = std::make_shared<pdftools::Leftovers>();
    // Captured by value, the shared pointer lives as long as the job object, so what merge() puts
    // there outlasts the call. The paths and output are copies, so later changes to the list or
    // fields do not reach a started job.
    _runner->start([inputs, out = *output, leftovers](const pdftools::Progress& progress) {
        pdftools::merge(inputs, out, progress, leftovers.get());
        return QStringList{out.path};
    });
    // The model has not changed, so nothing else would disable the start button for the running
    // job.
    _refreshSummary();
}

QWidget* PDFMergeScreen::_buildFileList() {
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto* header = new QHBoxLayout;
    header->addWidget(FormStyle::label(tr("文件列表"), 18, panel, QFont::Medium));
    header->addStretch(1);
    QPushButton* add = FormStyle::outlinedButton(tr("添加文件"), panel, Icons::add);
    // No start folder is passed, so the default dialog opens in the home folder. A cancelled
    // dialog gives an empty list and adds nothing.
    connect(add, &QPushButton::clicked, this, [this] {
        addFiles(PathChooserField::pick(window(), PathChooserField::Mode::pdfFiles));
    });
    header->addWidget(add);
    layout->addLayout(header);

    // Created without a parent because the scroll area takes ownership in setWidget().
    _fileList = new FileListView(_model);
    QScrollArea* scroll = FormStyle::scrollArea(panel);
    scroll->setWidget(_fileList);
    layout->addWidget(scroll, 1);
    return panel;
}

QWidget* PDFMergeScreen::_buildSettings() {
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(FormStyle::label(tr("合并设置"), 18, panel, QFont::Medium));
    layout->addSpacing(8);
    layout->addWidget(FormStyle::label(tr("输出文件名"), 14, panel));
    _outputName = FormStyle::textField(tr("请输入输出文件名"), tr("输出文件名"), panel);
    layout->addWidget(_outputName);
    layout->addSpacing(8);
    layout->addWidget(FormStyle::label(tr("保存位置"), 14, panel));
    _saveLocation = new PathChooserField(tr("选择保存位置"), PathChooserField::Mode::folder, panel);
    layout->addWidget(_saveLocation);
    layout->addSpacing(16);
    layout->addWidget(FormStyle::label(tr("文件信息"), 18, panel, QFont::Medium));

    auto* info = new QFrame(panel);
    // The name confines the style to this frame; a bare rule would also give the labels inside it
    // the background and rounded corners.
    info->setObjectName(QStringLiteral("fileInfo"));
    AppTheme::follow(info, [info] {
        info->setStyleSheet(QStringLiteral("#fileInfo{background:%1;border-radius:8px;}")
                                .arg(AppTheme::current().surfaceContainerLow.name()));
    });
    auto* grid = new QGridLayout(info);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(16);
    // The value labels start as children of the frame because _buildInfoItem() takes the parent
    // for its new item from them.
    _fileCount = new QLabel(info);
    _pageCount = new QLabel(info);
    _totalSize = new QLabel(info);
    _mergedSize = new QLabel(info);
    grid->addWidget(_buildInfoItem(tr("总文件数"), _fileCount), 0, 0);
    grid->addWidget(_buildInfoItem(tr("总页数"), _pageCount), 0, 1);
    grid->addWidget(_buildInfoItem(tr("总大小"), _totalSize), 1, 0);
    grid->addWidget(_buildInfoItem(tr("预计合并后大小"), _mergedSize), 1, 1);
    layout->addWidget(info);
    layout->addSpacing(16);
    _result = new ToolResultBar(_runner, panel);
    layout->addWidget(_result);
    return panel;
}

QWidget* PDFMergeScreen::_buildInfoItem(const QString& label, QLabel* value) {
    // The item becomes a sibling of the label at first; adding the label to the item's layout then
    // moves it inside.
    auto* item = new QWidget(value->parentWidget());
    auto* layout = new QVBoxLayout(item);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(FormStyle::label(label, 14, FormStyle::mutedColor, item));
    QFont f = value->font();
    f.setPixelSize(18);
    f.setWeight(QFont::Medium);
    value->setFont(f);
    // Read alone, the value is just a number, so its caption is attached as the description.
    value->setAccessibleDescription(label);
    layout->addWidget(value);
    return item;
}

void PDFMergeScreen::_refreshSummary() {
    // Only formats: 2.34 becomes "2.3 MB". Nothing is converted, so the model has to supply sizes
    // in megabytes.
    const auto mb = [](double size) {
        return QString::number(size, 'f', 1) + QStringLiteral(" MB");
    };
    _fileCount->setText(tr("%n 个文件", nullptr, int(_model->files().size())));
    _pageCount->setText(tr("%n 页", nullptr, int(_model->totalPages())));
    _totalSize->setText(mb(_model->totalSize()));
    _mergedSize->setText(mb(_model->estimatedMergedSize()));
    _start->setEnabled(_model->canMerge() && !_runner->isRunning());
}
