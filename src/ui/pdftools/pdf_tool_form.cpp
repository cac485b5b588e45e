/*
 * Lays out the form shared by the one-file tools and drives a run from it. Choosing a source
 * suggests an output name and, if none is set, a folder. The start button then settles the output,
 * asks the installed job factory for the work and hands that to the runner, whose finished signal
 * adds the optional note and updates the button. Callers install the job factory and any note
 * after construction, as both are looked up only when needed.
 */
#include "ui/pdftools/pdf_tool_form.h"

#include "ui/pdftools/form_screen_frame.h"
#include "ui/pdftools/form_style.h"
#include "ui/pdftools/path_chooser_field.h"
#include "ui/pdftools/tool_result_bar.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PdfToolForm::PdfToolForm(const Spec& spec, QWidget* parent)
    : QWidget(parent)
    , _spec(spec)
    , _runner(new PdfToolRunner(this)) {
    const FormScreenFrame::Halves halves = FormScreenFrame::build(this, spec.icon, spec.title);

    halves.left->setSpacing(8);
    _source = FormScreenFrame::addSourceChooser(this, halves.left);
    halves.left->addSpacing(16);
    halves.left->addWidget(FormStyle::label(tr("选项"), 18, this, QFont::Medium));
    auto* options = new QVBoxLayout;
    options->setSpacing(8);
    halves.left->addLayout(options);
    halves.left->addStretch(1);
    _options = options;

    const FormScreenFrame::OutputRows output =
        FormScreenFrame::addOutputRows(this, halves.right, _runner);
    _outputName = output.name;
    _saveLocation = output.location;
    _result = output.result;
    _start = FormScreenFrame::addActions(this, halves, spec.startText, _runner);

    connect(_source, &PathChooserField::valueChanged, this, &PdfToolForm::_sourceChosen);
    connect(_start, &QPushButton::clicked, this, &PdfToolForm::_run);
    // The note is asked for only after success and only if one was set, while the button is
    // updated after failures too.
    connect(_runner, &PdfToolRunner::finished, this,
            [this](bool succeeded, const QString&, const QStringList& files) {
                if (succeeded && _note && _source->value())
                    _result->showNote(_note(*_source->value(), files));
                _updateStart();
            });
    _updateStart();
}

void PdfToolForm::setOutputExtension(const QString& extension) {
    const QString old = _extension;
    _extension = extension;
    // A suggested name follows the format; a name the user typed stays as it is.
    QString name = _outputName->text();
    if (name.endsWith(QLatin1Char('.') + old)) {
        // Only the old extension is cut and its dot stays: "report.docx" becomes "report." and
        // then "report.png".
        name.chop(old.size());
        _outputName->setText(name + extension);
    }
}

void PdfToolForm::setSuccessNote(std::function<QString(const QString&, const QStringList&)> note) {
    _note = std::move(note);
}

void PdfToolForm::_sourceChosen(const QString& path) {
    const QFileInfo info(path);
    // completeBaseName drops just the last extension, so "a.b.pdf" with the suffix "_OCR" suggests
    // "a.b_OCR.pdf".
    _outputName->setText(info.completeBaseName() + _spec.outputSuffix + QLatin1Char('.') +
                         _extension);
    // A folder that is already set is kept when another source is chosen.
    if (!_saveLocation->value())
        _saveLocation->setValue(info.absolutePath());
    _result->clearMessage();
    _updateStart();
}

void PdfToolForm::_run() {
    if (_runner->isRunning() || !_source->value())
        return;
    QString error;
    const std::optional<pdftools::Output> output =
        FormScreenFrame::chooseOutput(this, _saveLocation->value().value_or(QString()),
                                      _outputName->text(), _extension, {*_source->value()}, &error);
    PdfToolRunner::Job job;
    if (output && _makeJob)
        job = _makeJob(*_source->value(), *output, &error);
    // An empty job means that the output was refused or that the factory rejected the options.
    if (!job) {
        _result->showError(error);
        return;
    }
    _result->showRunning();
    _runner->start(std::move(job));
    _updateStart();
}

void PdfToolForm::_updateStart() {
    _start->setEnabled(_source->value().has_value() && !_runner->isRunning());
}
