/*
 * Collects a target path and the flatten choice, and hands them to the model, which does the
 * export. _start checks the path, asks about an existing file, switches the result bar to running
 * and starts the model. The export button stays disabled from a successful start until the runner
 * reports finished. Errors found here and failures from the model end up in the same result bar.
 */
#include "ui/viewer/widgets/annotation_export_dialog.h"
#include "ui/common/dialog_heading.h"

#include "ui/pdftools/form_style.h"
#include "ui/pdftools/tool_result_bar.h"
#include "ui/pdftools/vm/pdf_tool_runner.h"
#include "ui/viewer/vm/annotation_export_view_model.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

bool askToReplace(QWidget* parent, const QString& path) {
    return QMessageBox::question(parent, AnnotationExportDialog::tr("导出带批注的 PDF"),
                                 AnnotationExportDialog::tr("%1 已存在，要替换它吗？")
                                     .arg(QFileInfo(path).fileName())) == QMessageBox::Yes;
}

// One question shared by all dialogs, set up with askToReplace on first use. It returns a
// reference so that setReplaceQuestion can assign through it.
AnnotationExportDialog::ReplaceQuestion& replaceQuestion() {
    static AnnotationExportDialog::ReplaceQuestion current = askToReplace;
    return current;
}

} // namespace

// The default output is read once, here. A dialog that is opened again keeps the path and the
// check box as the user left them.
AnnotationExportDialog::AnnotationExportDialog(AnnotationExportViewModel* model, QWidget* parent)
    : QDialog(parent)
    , _model(model)
    , _path(new QLineEdit(model->defaultOutput(), this))
    , _flatten(FormStyle::checkBox(tr("合并到页面"), this))
    , _export(new QPushButton(tr("导出"), this))
    , _result(new ToolResultBar(model->runner(), this)) {
    const QString title = tr("导出带批注的 PDF");
    setWindowTitle(title);
    setMinimumWidth(460);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(10);
    auto* heading = dialogHeading(title, this);
    layout->addWidget(heading);

    auto* where = new QLabel(tr("保存到"), this);
    where->setBuddy(_path);
    _path->setAccessibleName(tr("保存到"));
    auto* browse = new QPushButton(tr("浏览…"), this);
    browse->setAccessibleName(tr("浏览…"));
    auto* row = new QHBoxLayout;
    row->addWidget(_path, 1);
    row->addWidget(browse);
    layout->addWidget(where);
    layout->addLayout(row);

    _flatten->setAccessibleName(tr("合并到页面"));
    _flatten->setAccessibleDescription(
        tr("批注画进页面内容，不再是可编辑的批注，用于不显示批注的阅读器"));
    _flatten->setToolTip(_flatten->accessibleDescription());
    layout->addWidget(_flatten);
    layout->addWidget(_result);

    auto* close = new QPushButton(tr("关闭"), this);
    close->setAccessibleName(tr("关闭"));
    _export->setAccessibleName(tr("导出"));
    // Enter in the path field presses the default button, so it starts the export.
    _export->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addWidget(_export);
    layout->addLayout(buttons);

    _result->setDoneText(tr("已导出：%1"));
    connect(browse, &QPushButton::clicked, this, &AnnotationExportDialog::_browse);
    connect(_export, &QPushButton::clicked, this, &AnnotationExportDialog::_start);
    // reject only hides the dialog. Its connections stay, so a run that finishes meanwhile still
    // enables the export button again.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(_model, &AnnotationExportViewModel::failed, _result, &ToolResultBar::showError);
    connect(_model->runner(), &PdfToolRunner::finished, this,
            [this] { _export->setEnabled(true); });
    _path->setFocus();
}

void AnnotationExportDialog::setReplaceQuestion(ReplaceQuestion question) {
    // An empty function brings back the message box; storing it as it is would make the call in
    // _start throw std::bad_function_call.
    replaceQuestion() = question ? std::move(question) : ReplaceQuestion(askToReplace);
}

void AnnotationExportDialog::_browse() {
    // Qt's own dialog, like the tools' pickers, so that it is reached through the accessibility
    // tree; it asks before replacing a file itself.
    const QString chosen = QFileDialog::getSaveFileName(this, tr("导出带批注的 PDF"), _path->text(),
                                                        tr("PDF 文件 (*.pdf)"), nullptr,
                                                        QFileDialog::DontUseNativeDialog);
    // Cancelling the picker returns an empty string, which must not wipe the path already entered.
    if (!chosen.isEmpty())
        _path->setText(chosen);
}

void AnnotationExportDialog::_start() {
    // A path of spaces alone counts as empty. The trimmed text is what gets checked, shown in the
    // question and exported to.
    const QString path = _path->text().trimmed();
    if (path.isEmpty()) {
        _result->showError(tr("请选择保存位置"));
        return;
    }
    // Past the question, exists also means that the user agreed to replace the file, and start
    // receives it in that sense.
    const bool exists = QFileInfo::exists(path);
    if (exists && !replaceQuestion()(this, path))
        return;
    // Comes before start, so that a failure the model reports during the call replaces the running
    // display instead of being covered by it.
    _result->showRunning();
    // If start returns false the button stays enabled, and the user can correct the path and try
    // again.
    if (_model->start(path, _flatten->isChecked(), exists))
        _export->setEnabled(false);
}
