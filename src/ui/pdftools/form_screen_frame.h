#pragma once

#include <QString>

#include "pdf/tools/pdf_tools.h"

#include <functional>
#include <optional>

class PathChooserField;
class PdfToolRunner;
class QBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;
class ToolResultBar;

// The frame the forms share: the title row above a rounded card split into two
// halves, and at the bottom of the right half the "取消" button (closing the form's tab) beside
// the form's start button. The right half's settings scroll when the window is too low for them,
// so that nothing they show (a result, its buttons) makes the window grow or is cut off.
namespace FormScreenFrame {

struct Halves {
    QBoxLayout* left;
    QBoxLayout* right;   // the settings, in a scroll area
    QBoxLayout* actions; // under it, always in view
};

// Lays out `screen` and returns the two halves to fill.
Halves build(QWidget* screen, char16_t glyph, const QString& title);
// Appends the "选择文件" heading and a chooser of one PDF file.
PathChooserField* addSourceChooser(QWidget* screen, QBoxLayout* layout);

struct OutputRows {
    QLineEdit* name;
    PathChooserField* location;
    ToolResultBar* result;
};
// Appends the "输出设置" heading, the output name and the save location, and under them the bar
// that shows `runner`'s progress and outcome.
OutputRows addOutputRows(QWidget* screen, QBoxLayout* layout, PdfToolRunner* runner);

// Puts the divider and the button row under the settings; returns the start button. While
// `runner` runs, "取消" stops the run instead of closing the tab.
QPushButton* addActions(QWidget* screen, const Halves& halves, const QString& startText,
                        PdfToolRunner* runner);

// Asks whether an existing output may be replaced. Tests answer through setReplaceConfirmer.
bool confirmReplace(QWidget* parent, const QString& path);
// The output a form writes: the name typed (with `extension` added when it has none) in the
// chosen folder. Says why on `error` and returns nothing when the name is unusable, when it
// names one of `inputs` (before anything is asked), or when the file exists and the user does
// not want it replaced.
std::optional<pdftools::Output> chooseOutput(QWidget* parent, const QString& folder,
                                             const QString& name, const QString& extension,
                                             const QStringList& inputs, QString* error);

using ReplaceConfirmer = std::function<bool(QWidget* parent, const QString& path)>;
void setReplaceConfirmer(ReplaceConfirmer confirmer);

} // namespace FormScreenFrame
