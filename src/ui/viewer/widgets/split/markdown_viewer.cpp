/*
 * Reads a Markdown file on a worker thread and switches a stack of three pages between waiting,
 * failure and the rendered text. Construction, refresh and a pressed link to a local .md file all
 * go through _read, which numbers its reads so that just the latest may set the state; _show then
 * picks the page from _isLoading and _hasError. Links are resolved against the file on screen,
 * which differs from _path once a link has been followed, while refresh goes back to _path.
 */
#include "ui/viewer/widgets/split/markdown_viewer.h"

#include "ui/common/icon_button.h"
#include "ui/common/icons.h"
#include "ui/common/plain_label.h"
#include "ui/common/short_message.h"
#include "ui/viewer/widgets/split/markdown_text_browser.h"
#include "utils/work_pool.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QtConcurrent>

namespace {

const QColor kRed(0xFFD32F2Fu);
const QColor kGrey(0xFF8E8E93u);

} // namespace

MarkdownViewer::MarkdownViewer(const QString& path, QWidget* parent)
    : QWidget(parent)
    , _path(path)
    , _stack(new QStackedLayout(this))
    , _spinner(new QWidget(this))
    , _errorView(new QWidget(this))
    , _textView(new QWidget(this))
    , _browser(new MarkdownTextBrowser(_textView))
    , _scroll(new QVariantAnimation(this)) {
    // Reading: an endless bar in the middle.
    auto* busy = new QProgressBar(_spinner);
    // An equal minimum and maximum put the bar into its busy state, which moves without a
    // percentage.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedSize(120, 4);
    busy->setAccessibleName(tr("正在加载"));
    auto* spinnerLayout = new QVBoxLayout(_spinner);
    spinnerLayout->addWidget(busy, 0, Qt::AlignCenter);

    // Failed: the reason, and a way out.
    auto* icon = new QLabel(_errorView);
    icon->setPixmap(Icons::icon(Icons::errorOutline, kRed, 64).pixmap(64, 64));
    icon->setAlignment(Qt::AlignCenter);
    // Both labels start empty: _read fills in the path when a read fails, and _show fills in the
    // reason.
    _errorPath = makePlainLabel(QString(), kGrey, 12, _errorView);
    _errorText = makePlainLabel(QString(), kRed, 12, _errorView);
    auto* retry = new QPushButton(tr("刷新"), _errorView);
    retry->setAccessibleName(tr("刷新"));
    connect(retry, &QPushButton::clicked, this, &MarkdownViewer::refresh);
    auto* errorLayout = new QVBoxLayout(_errorView);
    errorLayout->addStretch(1);
    errorLayout->addWidget(icon);
    errorLayout->addWidget(makePlainLabel(tr("加载Markdown文件时出错"), kRed, 14, _errorView));
    errorLayout->addWidget(_errorPath);
    errorLayout->addWidget(_errorText);
    errorLayout->addWidget(retry, 0, Qt::AlignCenter);
    errorLayout->addStretch(1);

    // Shown: the toolbar over the text.
    auto* toolbar = new QWidget(_textView);
    // A plain child widget does not paint its palette's Window colour unless this is set.
    toolbar->setAutoFillBackground(true);
    QPalette toolbarPalette = toolbar->palette();
    toolbarPalette.setColor(QPalette::Window, QColor(0xFFF5F5F5u));
    toolbar->setPalette(toolbarPalette);
    const QColor iconColor(0xFF18181Bu);
    QToolButton* reload = makeIconButton(Icons::refresh, iconColor, 16, tr("刷新"), toolbar);
    QToolButton* top = makeIconButton(Icons::arrowUpward, iconColor, 16, tr("滚动到顶部"), toolbar);
    QToolButton* bottom =
        makeIconButton(Icons::arrowDownward, iconColor, 16, tr("滚动到底部"), toolbar);
    for (QToolButton* b : {reload, top, bottom})
        b->setToolTip(b->accessibleName());
    connect(reload, &QToolButton::clicked, this, &MarkdownViewer::refresh);
    connect(top, &QToolButton::clicked, this, &MarkdownViewer::scrollToTop);
    connect(bottom, &QToolButton::clicked, this, &MarkdownViewer::scrollToBottom);
    auto* toolbarLayout = new QHBoxLayout(toolbar);
    toolbarLayout->setContentsMargins(8, 2, 8, 2);
    toolbarLayout->addWidget(reload);
    toolbarLayout->addStretch(1);
    toolbarLayout->addWidget(top);
    toolbarLayout->addWidget(bottom);
    auto* textLayout = new QVBoxLayout(_textView);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->setSpacing(0);
    textLayout->addWidget(toolbar);
    textLayout->addWidget(_browser, 1);
    connect(_browser, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { _handleLinkTap(url.toString()); });

    _stack->addWidget(_spinner);
    _stack->addWidget(_errorView);
    _stack->addWidget(_textView);
    _scroll->setDuration(300);
    _scroll->setEasingCurve(QEasingCurve::InOutCubic);
    // The animation runs between two ints, so each step converts directly to a scroll bar
    // position.
    connect(_scroll, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { _browser->verticalScrollBar()->setValue(v.toInt()); });
    // Comes last because _read calls _show at once, which needs the three pages in the stack. The
    // result arrives through the event loop, so a caller can still connect to loaded after
    // construction.
    _loadMarkdownFile();
}

void MarkdownViewer::refresh() {
    _loadMarkdownFile();
}

void MarkdownViewer::_loadMarkdownFile() {
    _read(_path, false);
}

// Shows the spinner at once, reads on the pool and takes the result back on the UI thread.
// _content is replaced by a successful read alone, so content() still gives the previous text
// during a read and after a failed one.
void MarkdownViewer::_read(const QString& file, bool linked) {
    _isLoading = true;
    _hasError = false;
    _show();
    // If read 1 is slow and read 2 starts meanwhile, _readTag is 2 when read 1 ends; 1 != 2, so it
    // leaves the state and the spinner to read 2.
    const quint64 tag = ++_readTag;
    auto* watcher = new QFutureWatcher<MarkdownFileRead>(this);
    // Connected before setFuture so that a read that ends quickly is not missed. With this view as
    // context, the handler does not run once the view is gone.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, tag, file, linked] {
        // Done before the tag check so that outdated reads release their watcher too, and deferred
        // because the watcher is still emitting its signal.
        watcher->deleteLater();
        if (tag != _readTag)
            return; // a newer read was started since
        const MarkdownFileRead read = watcher->result();
        _isLoading = false;
        _hasError = !read.ok;
        if (read.ok) {
            _errorMessage.reset();
            _content = read.text;
            _browser->showMarkdown(_content, file);
        } else {
            // Both arguments go in with one call, so a "%2" inside a file name is not taken for
            // the second place marker.
            _errorMessage =
                linked ? tr("无法加载文件: %1\n错误: %2").arg(file, read.error) : read.error;
            _errorPath->setText(file);
        }
        _show();
        Q_EMIT loaded();
    });
    // The task holds a copy of the path and touches no widget, so it may still be running when the
    // view is destroyed.
    watcher->setFuture(QtConcurrent::run(workPool(), [file] { return readMarkdownFile(file); }));
}

void MarkdownViewer::_show() {
    if (_isLoading) {
        _stack->setCurrentWidget(_spinner);
        return;
    }
    if (_hasError) {
        _errorText->setText(_errorMessage.value_or(QString()));
        _errorText->setVisible(_errorMessage.has_value());
        _stack->setCurrentWidget(_errorView);
        return;
    }
    _stack->setCurrentWidget(_textView);
}

void MarkdownViewer::scrollToTop() {
    _animateScroll(0);
}

void MarkdownViewer::scrollToBottom() {
    // The target is the maximum at the time of the press; text that grows during the animation
    // does not move it.
    _animateScroll(_browser->verticalScrollBar()->maximum());
}

void MarkdownViewer::_animateScroll(int to) {
    // start() does nothing on a running animation, so a second press has to stop the first one;
    // the new run then begins wherever the bar stands.
    _scroll->stop();
    _scroll->setStartValue(_browser->verticalScrollBar()->value());
    _scroll->setEndValue(to);
    _scroll->start();
}

// Relative targets belong to the document that contains them, so the shown file is the base; _path
// stands in until a file has been shown.
void MarkdownViewer::_handleLinkTap(const QString& target) {
    const MarkdownLink link = resolveMarkdownLink(
        target, _browser->shownFile().isEmpty() ? _path : _browser->shownFile());
    switch (link.kind) {
    case MarkdownLink::none:
        return;
    case MarkdownLink::web:
        _openWebLink(link.url);
        return;
    case MarkdownLink::localFile:
        break;
    }
    const QFileInfo info(link.path);
    if (!info.exists()) {
        ShortMessage::showMessage(this, tr("文件不存在: ") + link.path);
        return;
    }
    // The suffix is compared without regard to case, so "notes.MD" opens in place, while a
    // directory called "notes.md" fails isFile and gets the message below.
    if (info.isFile() && info.suffix().compare(QLatin1String("md"), Qt::CaseInsensitive) == 0) {
        _read(link.path, true);
        return;
    }
    ShortMessage::showMessage(this, tr("不支持的文件类型: ") + fileExtension(link.path));
}

void MarkdownViewer::_openWebLink(const QUrl& url) {
    if (!url.isValid()) {
        ShortMessage::showMessage(this, tr("无法打开URL: ") + url.toString());
        return;
    }
    QPointer<MarkdownViewer> alive(this);
    QMessageBox box(QMessageBox::NoIcon, tr("打开外部链接"),
                    tr("是否在浏览器中打开链接?\n") + url.toString(), QMessageBox::NoButton, this);
    // Keeps markup characters in the address from being rendered, so the user sees the address as
    // it is.
    box.setTextFormat(Qt::PlainText);
    QPushButton* cancel = box.addButton(tr("取消"), QMessageBox::RejectRole);
    QPushButton* open = box.addButton(tr("打开"), QMessageBox::AcceptRole);
    // Enter chooses cancel, so leaving for the browser takes a deliberate press.
    box.setDefaultButton(cancel);
    box.exec();
    if (alive && box.clickedButton() == open)
        QDesktopServices::openUrl(url);
}
