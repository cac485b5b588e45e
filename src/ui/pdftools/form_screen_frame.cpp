/*
 * Builds the common skeleton of the forms and checks the output they are asked to write. build()
 * comes first and returns the layouts; addSourceChooser() and addOutputRows() append to whichever
 * layout the caller passes. addActions() comes last, since it ends the settings with a stretch and
 * fills the fixed area below them. chooseOutput() stands apart from the layout work: it validates
 * the typed name and folder, and puts the replace question through a confirmer that all forms
 * share.
 */
#include "ui/pdftools/form_screen_frame.h"

#include "pdf/tools/output_file.h"
#include "ui/common/app_theme.h"
#include "ui/common/plain_label.h"
#include "ui/common/tab_requests.h"
#include "ui/pdftools/form_style.h"
#include "ui/pdftools/path_chooser_field.h"
#include "ui/pdftools/tool_result_bar.h"
#include "ui/pdftools/vm/pdf_tool_runner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace FormScreenFrame {

Halves build(QWidget* screen, char16_t glyph, const QString& title) {
    followBackgroundColor(screen, &ColorScheme::surfaceContainerLowest);

    auto* column = new QVBoxLayout(screen);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(24);
    column->addWidget(FormStyle::titleRow(glyph, title, screen));

    QFrame* card = FormStyle::card(screen);
    // The stretch gives the card all the height the title row leaves.
    column->addWidget(card, 1);
    auto* halves = new QHBoxLayout(card);
    halves->setContentsMargins(0, 0, 0, 0);
    halves->setSpacing(0);
    auto* left = new QVBoxLayout;
    left->setContentsMargins(24, 24, 24, 24);
    left->setSpacing(16);
    auto* actions = new QVBoxLayout;
    actions->setContentsMargins(24, 24, 24, 24);
    actions->setSpacing(8);
    QScrollArea* scroll = FormStyle::scrollArea(card);
    auto* settings = new QWidget(scroll);
    auto* right = new QVBoxLayout(settings);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(8);
    // The settings widget already has its layout here; QScrollArea needs that before setWidget(),
    // or the content may not show.
    scroll->setWidget(settings);
    // Only the scroll area stretches, so what addActions() adds below keeps its own height at the
    // bottom.
    actions->addWidget(scroll, 1);
    halves->addLayout(left, 1);
    halves->addWidget(FormStyle::divider(card, true));
    halves->addLayout(actions, 1);
    return {left, right, actions};
}

namespace {

// No is the default button, and anything but Yes counts as a refusal, so a hasty Enter leaves the
// existing file alone.
bool askToReplace(QWidget* parent, const QString& path) {
    return QMessageBox::question(
               parent, QCoreApplication::translate("FormScreenFrame", "文件已存在"),
               QCoreApplication::translate("FormScreenFrame", "“%1”已存在，要替换它吗？")
                   .arg(QFileInfo(path).fileName()),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

// Holds the one confirmer in use, starting with the message box. It is returned by reference so
// that setReplaceConfirmer() can assign to it.
ReplaceConfirmer& confirmer() {
    static ReplaceConfirmer current = askToReplace;
    return current;
}

} // namespace

bool confirmReplace(QWidget* parent, const QString& path) {
    return confirmer()(parent, path);
}

void setReplaceConfirmer(ReplaceConfirmer next) {
    // An empty function brings the message box back, so confirmReplace() never calls an empty
    // std::function.
    confirmer() = next ? std::move(next) : ReplaceConfirmer(askToReplace);
}

std::optional<pdftools::Output> chooseOutput(QWidget* parent, const QString& folder,
                                             const QString& name, const QString& extension,
                                             const QStringList& inputs, QString* error) {
    // Trimmed first, so a name of spaces alone is rejected as empty below.
    QString file = name.trimmed();
    // `error` is written without a null check, so callers must pass a valid pointer; it is left
    // untouched on success.
    if (folder.isEmpty()) {
        *error = QCoreApplication::translate("FormScreenFrame", "请选择保存位置");
        return std::nullopt;
    }
    if (file.isEmpty()) {
        *error = QCoreApplication::translate("FormScreenFrame", "请输入输出文件名");
        return std::nullopt;
    }
    // A name, not a path: it must not lead out of the chosen folder.
    if (file.contains(QLatin1Char('/')) || file == QLatin1String(".") ||
        file == QLatin1String("..")) {
        *error = QCoreApplication::translate("FormScreenFrame", "文件名不能包含“/”");
        return std::nullopt;
    }
    // With extension "pdf", "notes" becomes "notes.pdf", "notes.PDF" stays, and "notes.txt"
    // becomes "notes.txt.pdf".
    if (!extension.isEmpty() && !file.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive))
        file += QLatin1Char('.') + extension;
    const QString path = QDir(folder).filePath(file);
    // Compared only once the extension is on, so that typing "a" is checked as "a.pdf". The text
    // returned is the error to show; empty means no clash.
    if (const QString clash = OutputFile::inputClash(path, inputs); !clash.isEmpty()) {
        *error = clash;
        return std::nullopt;
    }
    const bool exists = QFileInfo::exists(path);
    if (exists && !confirmReplace(parent, path)) {
        *error = QCoreApplication::translate("FormScreenFrame", "输出文件已存在：%1").arg(file);
        return std::nullopt;
    }
    // A true `exists` here means that the replacement was confirmed.
    return pdftools::Output{path, exists};
}

PathChooserField* addSourceChooser(QWidget* screen, QBoxLayout* layout) {
    layout->addWidget(FormStyle::label(QCoreApplication::translate("FormScreenFrame", "选择文件"),
                                       18, screen, QFont::Medium));
    auto* chooser =
        new PathChooserField(QCoreApplication::translate("FormScreenFrame", "请选择 PDF 文件"),
                             PathChooserField::Mode::pdfFile, screen);
    layout->addWidget(chooser);
    return chooser;
}

OutputRows addOutputRows(QWidget* screen, QBoxLayout* layout, PdfToolRunner* runner) {
    layout->addWidget(FormStyle::label(QCoreApplication::translate("FormScreenFrame", "输出设置"),
                                       18, screen, QFont::Medium));
    const QString nameCaption = QCoreApplication::translate("FormScreenFrame", "输出文件名");
    layout->addWidget(FormStyle::label(nameCaption, 14, screen));
    OutputRows rows{};
    rows.name = FormStyle::textField(
        QCoreApplication::translate("FormScreenFrame", "请输入输出文件名"), nameCaption, screen);
    layout->addWidget(rows.name);
    layout->addWidget(
        FormStyle::label(QCoreApplication::translate("FormScreenFrame", "保存位置"), 14, screen));
    rows.location =
        new PathChooserField(QCoreApplication::translate("FormScreenFrame", "选择保存位置"),
                             PathChooserField::Mode::folder, screen);
    layout->addWidget(rows.location);
    layout->addSpacing(16);
    rows.result = new ToolResultBar(runner, screen);
    layout->addWidget(rows.result);
    return rows;
}

QPushButton* addActions(QWidget* screen, const Halves& halves, const QString& startText,
                        PdfToolRunner* runner) {
    // Goes into the scrolled settings and keeps their rows at the top when the area is taller than
    // they are.
    halves.right->addStretch(1);
    QBoxLayout* right = halves.actions;
    right->addWidget(FormStyle::divider(screen));
    right->addSpacing(8);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    QPushButton* cancel =
        FormStyle::outlinedButton(QCoreApplication::translate("FormScreenFrame", "取消"), screen);
    QPushButton* start = FormStyle::filledButton(startText, screen);
    buttons->addWidget(cancel);
    buttons->addWidget(start);
    right->addLayout(buttons);
    // The form lives in a workspace tab, so leaving it means closing that tab.
    QObject::connect(cancel, &QPushButton::clicked, screen, [screen, runner] {
        // The first click during a run only cancels it and leaves the tab open; closing takes
        // another click once isRunning() is false. Without a runner, the button closes the tab
        // straight away. The runner is captured as a plain pointer, so it must stay valid as long
        // as the button can be clicked.
        if (runner && runner->isRunning()) {
            runner->cancel();
            return;
        }
        TabRequests::installed()->closeScreen(screen);
    });
    // Not connected to anything here: starting the run is up to the caller.
    return start;
}

} // namespace FormScreenFrame
