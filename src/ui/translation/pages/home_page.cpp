/*
 * Hosts the translation page and, on demand, the clipboard history under a common header, and
 * records clipboard texts as they change. Whether the history is shown is known from
 * _clipboardPage alone: the page is created on showing and deleted on leaving.
 * showClipboardHistory() keeps the stack, the title and the switch button in step.
 */
#include "ui/translation/pages/home_page.h"

#include "translation/pages/clipboard_history.h"
#include "ui/common/app_theme.h"
#include "ui/translation/pages/clipboard_page.h"
#include "ui/translation/pages/translation_page.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

HomePage::HomePage(QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, 6, 6, 2);
    _title = new QLabel(this);
    AppTheme::follow(_title, [this] {
        _title->setStyleSheet(QStringLiteral("font-size:14px;font-weight:500;color:%1;")
                                  .arg(AppTheme::current().onSurface.name()));
    });
    header->addWidget(_title, 1);
    _switch = new QPushButton(this);
    _switch->setFlat(true);
    _switch->setCursor(Qt::PointingHandCursor);
    AppTheme::follow(_switch, [this] {
        _switch->setStyleSheet(
            QStringLiteral("QPushButton{border:none;border-radius:14px;padding:4px "
                           "10px;color:%1;font-size:12px;}"
                           "QPushButton:hover,QPushButton:focus{background:%2;}")
                .arg(AppTheme::current().primary.name(),
                     AppTheme::current().surfaceContainerHigh.name()));
    });
    connect(_switch, &QPushButton::clicked, this,
            [this] { showClipboardHistory(_clipboardPage.isNull()); });
    header->addWidget(_switch);
    layout->addLayout(header);

    _pages = new QStackedLayout;
    _translationPage = new TranslationPage(this);
    _pages->addWidget(_translationPage);
    layout->addLayout(_pages, 1);
    // With no history page yet this only sets the header texts; _title and _switch must exist by
    // now.
    showClipboardHistory(false);

    ClipboardWatcher::instance().addListener(this);
    ClipboardWatcher::instance().start();
}

HomePage::~HomePage() {
    // The page must leave the watcher's listeners before it is gone, or a later change would reach
    // a destroyed object.
    ClipboardWatcher::instance().removeListener(this);
    ClipboardWatcher::instance().stop();
}

QWidget* HomePage::_currentPage() const {
    return _pages->currentWidget();
}

void HomePage::showClipboardHistory(bool show) {
    if (show && !_clipboardPage) {
        // The new page reads the history in its constructor, so no reload() is needed here.
        _clipboardPage = new ClipboardPage(this);
        _pages->addWidget(_clipboardPage);
        _pages->setCurrentWidget(_clipboardPage);
    } else if (!show && _clipboardPage) {
        _pages->setCurrentWidget(_translationPage);
        // Deleting the page sets the QPointer to null, which the switch button reads to choose the
        // next direction.
        delete _clipboardPage;
    }
    const QString label = show ? tr("返回翻译") : tr("剪贴板历史");
    _switch->setText(label);
    _switch->setAccessibleName(label);
    _title->setText(show ? tr("剪贴板历史") : tr("翻译"));
}

void HomePage::onClipboardChanged() {
    // When there is nothing to record or record() returns false, the list is not read again.
    const auto text = ClipboardHistory::recordableText(QGuiApplication::clipboard()->mimeData());
    if (!text || !ClipboardHistory::record(*text))
        return;
    if (_clipboardPage)
        _clipboardPage->reload();
}
