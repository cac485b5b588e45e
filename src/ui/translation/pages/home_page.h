#pragma once

#include "translation/utils/clipboard_watcher.h"
#include "ui/translation/pages/clipboard_page.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QStackedLayout;
class TranslationPage;

// The translation module's host page: a header with the button that switches between the
// translation panel and the clipboard history, and the page shown. While it exists it records
// every new clipboard text in the history.
class HomePage : public QWidget, public ClipboardListener {
    Q_OBJECT
public:
    explicit HomePage(QWidget* parent = nullptr);
    ~HomePage() override;

    TranslationPage* translationPage() const { return _translationPage; }
    // The history page while it is shown; null otherwise.
    ClipboardPage* clipboardPage() const { return _clipboardPage; }
    QWidget* _currentPage() const;
    void showClipboardHistory(bool show);

    void onClipboardChanged() override;

private:
    TranslationPage* _translationPage = nullptr;
    QPointer<ClipboardPage> _clipboardPage;
    QStackedLayout* _pages = nullptr;
    QLabel* _title = nullptr;
    QPushButton* _switch = nullptr;
};
