#pragma once

#include <QHash>
#include <QTextBrowser>

class QNetworkAccessManager;
class QNetworkReply;

// The rendered Markdown of the viewer: GitHub-flavoured Markdown through Qt's own reader, in the
// viewer's style, with links left to the viewer (anchorClicked) and images found by our rules:
// local files (relative ones next to the file shown, file:// addresses as paths), data: addresses
// decoded in place, and http(s) images fetched in the background (10 s, 10 MiB at most). Where an
// image cannot be shown its place says why.
class MarkdownTextBrowser : public QTextBrowser {
    Q_OBJECT
public:
    static constexpr int kRemoteTimeoutMs = 10000;
    static constexpr qint64 kMaxRemoteBytes = 10 * 1024 * 1024;

    explicit MarkdownTextBrowser(QWidget* parent = nullptr);

    // Shows `markdown`; relative images resolve against the directory of `file`.
    void showMarkdown(const QString& markdown, const QString& file);
    const QString& shownFile() const { return _shownFile; }

    QVariant loadResource(int type, const QUrl& name) override;

    // What stands where an image cannot be shown: its reason as a small picture of text.
    static QImage messageImage(const QString& message);

Q_SIGNALS:
    // A remote image arrived (or failed) and the text was laid out again.
    void remoteImageSettled(const QUrl& url);

private:
    QVariant _remoteImage(const QUrl& url, const QString& address);
    void _remoteFinished(QNetworkReply* reply, const QString& address);

    QString _shownFile;
    QNetworkAccessManager* _network = nullptr;
    QHash<QUrl, QNetworkReply*> _fetching;
};
