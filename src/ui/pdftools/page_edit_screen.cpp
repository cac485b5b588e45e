/*
 * Puts the page-edit form together and keeps its two views of one edit, the tile grid and the
 * typed fields, in step through a shared model. Choosing a file opens it, resets the model and
 * then fills the grid. Typing in a field goes to the model, whose changed signal rewrites the
 * other fields, while the tiles update themselves from the same signal. Starting takes a copy of
 * the model's pages and hands it to the runner together with the source and output paths.
 */
#include "ui/pdftools/page_edit_screen.h"

#include "pdf/pdf_document.h"
#include "pdf/tools/pdf_tools.h"
#include "ui/common/app_theme.h"
#include "ui/common/icons.h"
#include "ui/pdftools/form_screen_frame.h"
#include "ui/pdftools/form_style.h"
#include "ui/pdftools/page_edit_grid.h"
#include "ui/pdftools/path_chooser_field.h"
#include "ui/pdftools/tool_result_bar.h"
#include "ui/pdftools/vm/page_edit_view_model.h"
#include "ui/pdftools/vm/pdf_tool_runner.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QString PageEditScreen::tabLabel() {
    return tr("页面编辑");
}

PageEditScreen::PageEditScreen(QWidget* parent)
    : QWidget(parent)
    , _model(new PageEditViewModel(this))
    , _runner(new PdfToolRunner(this)) {
    const FormScreenFrame::Halves halves =
        FormScreenFrame::build(this, Icons::autoStories, tr("页面编辑"));
    halves.left->addWidget(FormStyle::label(tr("页面预览"), 18, this, QFont::Medium));
    halves.left->addWidget(_buildToolbar());
    _grid = new PageEditGrid(_model, this);
    halves.left->addWidget(_grid, 1);
    // The hint's colour is passed as a function, which picks the label() overload that reads it
    // again on a theme change.
    QLabel* keys = FormStyle::label(
        tr("单击选择，按住 Ctrl 或 Shift 多选，拖动调整顺序；方向键移动，空格选择，"
           "Ctrl+←/→ 移动页面，[ 和 ] 旋转，Delete 删除"),
        12, &FormStyle::mutedColor, this);
    keys->setWordWrap(true);
    halves.left->addWidget(keys);
    halves.right->addWidget(_buildSettings());
    _start = FormScreenFrame::addActions(this, halves, tr("开始处理"), _runner);
    connect(_start, &QPushButton::clicked, this, &PageEditScreen::_run);
    connect(_runner, &PdfToolRunner::finished, this, &PageEditScreen::_updateStart);
    connect(_grid, &PageEditGrid::deleteRequested, this, &PageEditScreen::_remove);
    // Connected after the fields and the start button exist, because _syncFields writes to both.
    connect(_model, &PageEditViewModel::changed, this, &PageEditScreen::_syncFields);
    _updateStart();
}

PageEditScreen::~PageEditScreen() = default;

// The fields and kTurns share their indexes, so the matching angle's index picks the field; an
// angle not in kTurns, such as 45, gives null.
QLineEdit* PageEditScreen::rotationField(int degrees) const {
    for (int i = 0; i < _rotations.size(); ++i)
        if (PageEditViewModel::kTurns[i] == degrees)
            return _rotations[i];
    return nullptr;
}

QWidget* PageEditScreen::_buildToolbar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    struct Action {
        QString text;
        QString tip;
        char16_t glyph;
        std::function<void()> run;
    };
    const QList<Action> actions = {
        {tr("向左旋转"), tr("逆时针旋转 90°（[）"), Icons::rotateLeft,
         [this] { _model->rotate(-90); }},
        {tr("向右旋转"), tr("顺时针旋转 90°（]）"), Icons::rotateRight,
         [this] { _model->rotate(90); }},
        {tr("删除"), tr("删除选中的页面（Delete）"), Icons::deleteIcon, [this] { _remove(); }},
        {tr("全选"), tr("选择所有页面（Ctrl+A）"), Icons::selectAll,
         [this] { _model->selectAll(); }},
        {tr("还原"), tr("恢复原来的页面、顺序和方向"), Icons::restore,
         [this] { _model->restore(); }},
    };
    for (const Action& action : actions) {
        QPushButton* button = FormStyle::outlinedButton(action.text, bar, action.glyph);
        button->setToolTip(action.tip);
        // The connection keeps its own copy of the function, so the local list may go away when
        // the toolbar is built.
        connect(button, &QPushButton::clicked, this, action.run);
        row->addWidget(button);
        _pageActions.append(button);
    }
    row->addStretch(1);
    return bar;
}

// The panel must already have its layout, since the caption and the field are added to it here.
QLineEdit* PageEditScreen::_field(const QString& caption, const QString& hint, QWidget* panel) {
    QLabel* label = FormStyle::label(caption, 14, panel);
    QLineEdit* field = FormStyle::textField(hint, caption, panel);
    label->setBuddy(field);
    panel->layout()->addWidget(label);
    panel->layout()->addWidget(field);
    // textEdited is emitted for the user's typing but not for setText, so the rewriting in
    // _syncFields does not come back here as an edit.
    connect(field, &QLineEdit::textEdited, this, [this, field] { _fieldEdited(field); });
    // A field that was left valid shows the model's compact form again.
    connect(field, &QLineEdit::editingFinished, this, [this] {
        // While an error shows, the text is left as typed so it can be corrected. isHidden()
        // reports the label's own state, even when the whole form is not on screen.
        if (_fieldError->isHidden())
            _syncFields();
    });
    return field;
}

QWidget* PageEditScreen::_buildSettings() {
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    _selectedFile = FormScreenFrame::addSourceChooser(panel, layout);
    connect(_selectedFile, &PathChooserField::valueChanged, this, &PageEditScreen::_openSource);
    layout->addSpacing(16);

    layout->addWidget(FormStyle::label(tr("页面与顺序"), 18, panel, QFont::Medium));
    _order = _field(tr("页面顺序"), tr("如 3,1,2,4-；未列出的页面将被删除"), panel);
    // The fields are appended in the order of kTurns; _fieldEdited and _syncFields rely on equal
    // indexes to find the angle for a field.
    for (int degrees : PageEditViewModel::kTurns)
        _rotations.append(
            _field(PageEditViewModel::rotationName(degrees), tr("要旋转的页面，如 1,3"), panel));
    _fieldError = FormStyle::label(QString(), 12, AppTheme::role(&ColorScheme::error), panel);
    _fieldError->setAccessibleName(tr("页面错误"));
    _fieldError->setWordWrap(true);
    _fieldError->hide();
    layout->addWidget(_fieldError);
    layout->addSpacing(16);

    const FormScreenFrame::OutputRows output =
        FormScreenFrame::addOutputRows(panel, layout, _runner);
    _outputName = output.name;
    _saveLocation = output.location;
    _result = output.result;
    return panel;
}

void PageEditScreen::_openSource(const QString& path) {
    // The old tiles go first, so that resetting the model cannot lay them out by the new
    // document's order.
    _grid->setDocument(nullptr);
    _document.reset();
    _result->clearMessage();
    try {
        _document = PdfDocument::open(path);
    } catch (const PdfError& e) {
        _result->showError(e.message());
        // The document is null at this point and the model is emptied to match, so no page of the
        // earlier file can still be edited or written.
        _model->reset(0);
        _updateStart();
        return;
    }
    // The document is set before this reset because _syncFields blanks the fields while there is
    // none, and the grid comes after it because its tiles are arranged by the model's order.
    _model->reset(_document->pageCount());
    _grid->setDocument(_document);
    const QFileInfo info(path);
    // completeBaseName drops just the last suffix, so report.v2.pdf suggests report.v2_已编辑.pdf.
    // The name is replaced for each source, while a save location already chosen is kept.
    _outputName->setText(info.completeBaseName() + tr("_已编辑.pdf"));
    if (!_saveLocation->value())
        _saveLocation->setValue(info.absolutePath());
    _updateStart();
}

void PageEditScreen::_fieldEdited(QLineEdit* field) {
    if (!_document)
        return;
    // Set for the length of the model call, so that the change signal it causes skips this field.
    // Rewriting it in the middle of typing would replace the user's text and move the cursor.
    _editing = field;
    // The order field is not in the list, so its index is -1 and the text is taken as the page
    // order; 0 and up select the angle.
    const int turn = int(_rotations.indexOf(field));
    const QString error =
        turn < 0 ? _model->setOrderText(field->text())
                 : _model->setRotationText(PageEditViewModel::kTurns[turn], field->text());
    _editing = nullptr;
    _fieldError->setText(error);
    _fieldError->setVisible(!error.isEmpty());
}

void PageEditScreen::_syncFields() {
    // A change from the tiles makes every field true again.
    if (!_editing)
        _fieldError->hide();
    // With no document open the fields are emptied rather than filled from the model.
    if (_order != _editing)
        _order->setText(_document ? _model->orderText() : QString());
    for (int i = 0; i < _rotations.size(); ++i)
        if (_rotations[i] != _editing)
            _rotations[i]->setText(_document ? _model->rotationText(PageEditViewModel::kTurns[i])
                                             : QString());
    _updateStart();
}

// The toolbar button and the grid's Delete key both end here. The model returns false when it
// refuses the removal, and the message gives the reason.
void PageEditScreen::_remove() {
    if (!_model->remove())
        _result->showError(tr("不能删除所有页面"));
}

void PageEditScreen::_run() {
    if (_runner->isRunning() || !_selectedFile->value() || !_document)
        return;
    // What is written is what the fields say; a field in error says something else.
    if (!_fieldError->isHidden()) {
        _result->showError(_fieldError->text());
        return;
    }
    QString error;
    // The source path is passed along with the wanted folder and name. When no output comes back,
    // the error text is shown and nothing is started.
    const std::optional<pdftools::Output> output = FormScreenFrame::chooseOutput(
        this, _saveLocation->value().value_or(QString()), _outputName->text(),
        QStringLiteral("pdf"), {*_selectedFile->value()}, &error);
    if (!output) {
        _result->showError(error);
        return;
    }
    const QString source = *_selectedFile->value();
    // The job works on copies of the paths and the page list, so editing the form while it runs
    // does not change what is written.
    const QList<pdftools::PageEdit> pages = _model->pages();
    _result->showRunning();
    _runner->start([=, out = *output](const pdftools::Progress& progress) {
        pdftools::editPages(source, pages, out, progress);
        return QStringList{out.path};
    });
    // Turns the start button off for the running job; the runner's finished signal calls the same
    // method to turn it on again.
    _updateStart();
}

// The page actions need just an open document with pages and stay usable during a run, while
// starting also needs an idle runner.
void PageEditScreen::_updateStart() {
    const bool pages = _document && _model->count() > 0;
    for (QPushButton* button : std::as_const(_pageActions))
        button->setEnabled(pages);
    _start->setEnabled(pages && !_runner->isRunning());
}
