/*
 * Shows a run's progress and then its outcome, driven by two signals of the runner: progressed
 * moves the bar, finished ends in _finished(), which passes failures to showError() and describes
 * the files otherwise. Nothing here listens for the start of a run, so showRunning() has to be
 * called from outside. The buttons act on the first entry of _files, so that list and their
 * visibility change together.
 */
#include "ui/pdftools/tool_result_bar.h"

#include "ui/common/app_theme.h"
#include "ui/common/plain_label.h"
#include "ui/pdftools/form_style.h"
#include "ui/pdftools/result_opener.h"
#include "ui/pdftools/vm/pdf_tool_runner.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// One opener shared by every bar in the process. It is looked up at the click, so setOpener() also
// affects bars that already exist.
ToolResultBar::Opener& opener() {
    static ToolResultBar::Opener current = ResultOpener::open;
    return current;
}

} // namespace

ToolResultBar::ToolResultBar(PdfToolRunner* runner, QWidget* parent)
    : QWidget(parent)
    , _progress(new QProgressBar(this))
    , _message(new QLabel(this))
    , _open(FormStyle::outlinedButton(tr("打开"), this))
    , _reveal(FormStyle::outlinedButton(tr("在文件夹中显示"), this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    _progress->setAccessibleName(tr("进度"));
    _progress->setTextVisible(true);
    _progress->hide();
    layout->addWidget(_progress);
    _message->setWordWrap(true);
    // Messages carry file paths and error texts; as plain text, a < in them is not taken for
    // markup.
    _message->setTextFormat(Qt::PlainText);
    _message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _message->hide();
    // The colour depends on _failed, so code that sets the flag calls _restyleMessage()
    // afterwards.
    _restyleMessage = followTextColor(_message, [this] {
        return _failed ? AppTheme::current().error : AppTheme::current().onSurface;
    });
    layout->addWidget(_message);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(_open);
    buttons->addWidget(_reveal);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    _open->hide();
    _reveal->hide();

    connect(runner, &PdfToolRunner::progressed, this, [this](int done, int total) {
        // A range of 0 to 0 is QProgressBar's busy display; the minimum of 1 keeps a report with
        // total 0 from bringing it back.
        _progress->setRange(0, std::max(1, total));
        _progress->setValue(done);
    });
    connect(runner, &PdfToolRunner::finished, this, &ToolResultBar::_finished);
    connect(_open, &QPushButton::clicked, this, [this] {
        if (!_files.isEmpty())
            opener()(_files.first());
    });
    connect(_reveal, &QPushButton::clicked, this, [this] {
        if (!_files.isEmpty())
            QDesktopServices::openUrl(
                QUrl::fromLocalFile(QFileInfo(_files.first()).absolutePath()));
    });
}

QString ToolResultBar::message() const {
    // Asks isHidden() rather than isVisible(), which would also be false while a parent is not on
    // screen.
    return _message->isHidden() ? QString() : _message->text();
}

void ToolResultBar::setOpener(Opener next) {
    // An empty function restores the default.
    opener() = next ? std::move(next) : Opener(ResultOpener::open);
}

void ToolResultBar::clearMessage() {
    _files.clear();
    _message->hide();
    _open->hide();
    _reveal->hide();
}

void ToolResultBar::showRunning() {
    clearMessage();
    _progress->setRange(0, 0); // busy until the first report
    _progress->show();
}

void ToolResultBar::showNote(const QString& note) {
    // With no message showing, the note is dropped. It has to come after the outcome, which
    // replaces the whole text.
    if (!note.isEmpty() && !_message->isHidden())
        _message->setText(_message->text() + QLatin1Char('\n') + note);
}

void ToolResultBar::showError(const QString& message) {
    _files.clear();
    _progress->hide();
    _open->hide();
    _reveal->hide();
    _failed = true;
    _restyleMessage();
    _message->setText(message);
    _message->show();
    _bringIntoView();
}

void ToolResultBar::_bringIntoView() {
    // Once the settings around it have made room for what it shows now.
    QTimer::singleShot(0, this, [this] {
        // Only the nearest enclosing scroll area is moved; without one nothing happens.
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(w)) {
                area->ensureWidgetVisible(this, 0, 0);
                return;
            }
    });
}

void ToolResultBar::_finished(bool succeeded, const QString& message, const QStringList& files) {
    _progress->hide();
    if (!succeeded) {
        // The runner reports a cancelled run as a failure with an empty message.
        showError(message.isEmpty() ? tr("已取消") : message);
        return;
    }
    _files = files;
    _failed = false;
    _restyleMessage();
    // The path is filled in last, since a later arg() would also replace a %1 or %2 occurring in
    // it. Success without files reads as 0 files with no folder, and the buttons stay hidden.
    _message->setText(
        files.size() == 1
            ? (_doneText.isEmpty() ? tr("已完成：%1") : _doneText).arg(files.first())
            : tr("已完成：%1 个文件，保存在 %2")
                  .arg(files.size())
                  .arg(files.isEmpty() ? QString() : QFileInfo(files.first()).absolutePath()));
    _message->show();
    _open->setVisible(!files.isEmpty());
    _reveal->setVisible(!files.isEmpty());
    _bringIntoView();
}
