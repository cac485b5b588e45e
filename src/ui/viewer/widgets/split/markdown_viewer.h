#pragma once

#include <QFutureWatcher>
#include <QWidget>

#include "ui/viewer/vm/markdown_resolver.h"

#include <optional>

class MarkdownTextBrowser;
class QLabel;
class QStackedLayout;
class QToolButton;
class QUrl;
class QVariantAnimation;

// The right pane's Markdown view: reads the file off the UI thread and shows it rendered under a
// small toolbar (refresh, to the top, to the bottom); a spinner while reading, and a view with the
// reason and a refresh button when the file cannot be shown. Local links to .md files open in
// place; web links open in the browser after a question.
class MarkdownViewer : public QWidget {
    Q_OBJECT
public:
    explicit MarkdownViewer(const QString& path, QWidget* parent = nullptr);

    const QString& path() const { return _path; }
    const QString& content() const { return _content; }
    bool isLoading() const { return _isLoading; }
    bool hasError() const { return _hasError; }
    const std::optional<QString>& errorMessage() const { return _errorMessage; }
    MarkdownTextBrowser* browser() const { return _browser; }

    // Reads `path` again.
    void refresh();
    void scrollToTop();
    void scrollToBottom();
    // What a press on a link with that target does.
    void _handleLinkTap(const QString& target);

Q_SIGNALS:
    // A read finished, successfully or not.
    void loaded();

private:
    void _loadMarkdownFile();
    // Reads `file` and shows it in place; `linked` reads report failure as the link's.
    void _read(const QString& file, bool linked);
    void _show();
    void _animateScroll(int to);
    void _openWebLink(const QUrl& url);

    QString _path; // the file the view was made for; refresh reads it
    QString _content;
    bool _isLoading = true;
    bool _hasError = false;
    std::optional<QString> _errorMessage;
    quint64 _readTag = 0; // an older read that ends late is dropped

    QStackedLayout* _stack;
    QWidget* _spinner;
    QWidget* _errorView;
    QLabel* _errorPath;
    QLabel* _errorText;
    QWidget* _textView;
    MarkdownTextBrowser* _browser;
    QVariantAnimation* _scroll;
};
