#include "ui/viewer/widgets/split/markdown_text_browser.h"

#include "ui/viewer/vm/markdown_resolver.h"
#include "ui/viewer/widgets/split/markdown_style.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QTextDocument>

MarkdownTextBrowser::MarkdownTextBrowser(QWidget* parent)
    : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setAccessibleName(tr("Markdown 文档"));
    setFrameShape(QFrame::NoFrame);
    setTextInteractionFlags(Qt::TextBrowserInteraction);
    // The document reads as paper in either theme, as the PDF pages beside it do.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, QColor(0xFF111111u));
    setPalette(palette);
}

void MarkdownTextBrowser::showMarkdown(const QString& markdown, const QString& file) {
    _shownFile = file;
    // A new document per file: images cached for the previous file must not stand in for this
    // one's, which may have the same relative names.
    // setDocument() deletes the editor's own first document itself; only ours are left to us,
    // and whether it is ours must be asked before the swap.
    auto* document = new QTextDocument(this);
    QTextDocument* old = this->document();
    const bool oldIsOurs = old && old->parent() == this;
    setDocument(document);
    if (oldIsOurs)
        old->deleteLater();
    document->setMarkdown(markdownForDisplay(markdown),
                          QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub |
                                                          QTextDocument::MarkdownNoHTML));
    styleMarkdownDocument(*document);
}

QImage MarkdownTextBrowser::messageImage(const QString& message) {
    QFont font;
    font.setPixelSize(13);
    const QFontMetrics metrics(font);
    QImage image(QSize(metrics.horizontalAdvance(message) + 8, metrics.height() + 4),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(QColor(0xFFD32F2Fu));
    p.drawText(image.rect(), Qt::AlignCenter, message);
    return image;
}

QVariant MarkdownTextBrowser::loadResource(int type, const QUrl& name) {
    if (type != QTextDocument::ImageResource)
        return {}; // style sheets or pages named in the text are never fetched
    const QString address = name.toString();
    const MarkdownImageSource source = resolveMarkdownImage(address, _shownFile);
    if (source.kind == MarkdownImageSource::remote)
        return _remoteImage(source.url, address);
    const MarkdownImage loaded = loadMarkdownImage(address, _shownFile);
    return loaded.image.isNull() ? messageImage(loaded.message) : loaded.image;
}

QVariant MarkdownTextBrowser::_remoteImage(const QUrl& url, const QString& address) {
    if (!_fetching.contains(url)) {
        if (!_network)
            _network = new QNetworkAccessManager(this);
        QNetworkRequest request(url);
        request.setTransferTimeout(kRemoteTimeoutMs);
        QNetworkReply* reply = _network->get(request);
        _fetching.insert(url, reply);
        connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
            if (received > kMaxRemoteBytes)
                reply->abort();
        });
        connect(reply, &QNetworkReply::finished, this,
                [this, reply, address] { _remoteFinished(reply, address); });
    }
    // A blank place until the image is there; the text is laid out again when it arrives.
    QImage blank(1, 1, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    return blank;
}

void MarkdownTextBrowser::_remoteFinished(QNetworkReply* reply, const QString& address) {
    reply->deleteLater();
    const QUrl url = _fetching.key(reply);
    _fetching.remove(url);
    QImage image;
    if (reply->error() == QNetworkReply::NoError) {
        const QByteArray bytes = reply->readAll();
        if (bytes.size() <= kMaxRemoteBytes)
            image = QImage::fromData(bytes);
    }
    if (image.isNull())
        image = messageImage(tr("无法加载图片: ") + address);
    document()->addResource(QTextDocument::ImageResource, url, image);
    // Lay the text out again so that the image takes its real size.
    document()->markContentsDirty(0, document()->characterCount());
    viewport()->update();
    Q_EMIT remoteImageSettled(url);
}
