#pragma once

#include "pdf/tools/pdf_tools.h"
#include "ui/pdftools/vm/pdf_tool_runner.h"

#include <QWidget>

#include <functional>

class PathChooserField;
class QBoxLayout;
class QLineEdit;
class QPushButton;
class ToolResultBar;

// The form of a one-file PDF tool (compress, encrypt, decrypt, watermark, convert): the source
// file and the tool's options on the left; the output name and folder, the progress and the
// outcome on the right, above "取消" and the start button.
class PdfToolForm : public QWidget {
    Q_OBJECT
public:
    struct Spec {
        QString tabLabel;
        char16_t icon = 0;
        QString title;
        QString startText;
        QString outputSuffix; // added to the source's name for the suggested output name
    };
    // Makes the work for a run from the chosen source and output, or says on `error` why the
    // options do not allow one.
    using JobFactory = std::function<PdfToolRunner::Job(
        const QString& source, const pdftools::Output& output, QString* error)>;

    PdfToolForm(const Spec& spec, QWidget* parent = nullptr);

    // Where the tool puts its option rows (left half, under the source file).
    QBoxLayout* optionsLayout() const { return _options; }
    void setJobFactory(JobFactory factory) { _makeJob = std::move(factory); }
    // The output's extension ("pdf" unless the tool writes another format).
    void setOutputExtension(const QString& extension);
    // A line added to the success message (e.g. the sizes before and after).
    void
    setSuccessNote(std::function<QString(const QString& source, const QStringList& files)> note);

    PathChooserField* source() const { return _source; }
    QLineEdit* outputName() const { return _outputName; }
    PathChooserField* saveLocation() const { return _saveLocation; }
    QPushButton* startButton() const { return _start; }
    ToolResultBar* resultBar() const { return _result; }
    PdfToolRunner* runner() const { return _runner; }

private:
    void _sourceChosen(const QString& path);
    void _run();
    void _updateStart();

    Spec _spec;
    QString _extension = QStringLiteral("pdf");
    JobFactory _makeJob;
    std::function<QString(const QString&, const QStringList&)> _note;
    PdfToolRunner* _runner;
    PathChooserField* _source = nullptr;
    QBoxLayout* _options = nullptr;
    QLineEdit* _outputName = nullptr;
    PathChooserField* _saveLocation = nullptr;
    ToolResultBar* _result = nullptr;
    QPushButton* _start = nullptr;
};
