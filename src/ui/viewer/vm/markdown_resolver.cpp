/*
 * Sorts the addresses in a Markdown file by their scheme, loads the images that need no network,
 * reads the file and rewrites its text for the renderer. Resolving an address only names its
 * target, without looking at the disk; loadMarkdownImage builds on that result and does the
 * reading or decoding. Failures to load or read come back as a message for the user inside the
 * result. Rewriting works on text alone, line by line, and leaves code as it is.
 */
#include "ui/viewer/vm/markdown_resolver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

bool hasScheme(const QString& address, const char* scheme) {
    return address.startsWith(QLatin1String(scheme) + QLatin1Char(':'), Qt::CaseInsensitive);
}

// A path as written, percent escapes decoded, joined to the shown file's directory unless it is
// absolute.
QString localPath(const QString& written, const QString& shownFile) {
    // Decoding comes before the test for a leading slash, so an escaped slash makes a path
    // absolute too. With /docs/a.md shown, "../img/my%20cat.png" becomes "/img/my cat.png".
    const QString decoded = QUrl::fromPercentEncoding(written.toUtf8());
    if (decoded.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(decoded);
    return QDir::cleanPath(QFileInfo(shownFile).absolutePath() + QLatin1Char('/') + decoded);
}

// Cuts at the first raw "#" and must run before percent decoding: "./a%23b.md#top" then keeps its
// escaped hash and names the file "a#b.md".
QString withoutFragment(const QString& target) {
    const qsizetype hash = target.indexOf(QLatin1Char('#'));
    return hash < 0 ? target : target.left(hash);
}

} // namespace

MarkdownLink resolveMarkdownLink(const QString& target, const QString& shownFile) {
    MarkdownLink link;
    if (target.isEmpty())
        return link;
    if (hasScheme(target, "http") || hasScheme(target, "https")) {
        link.kind = MarkdownLink::web;
        link.url = QUrl(target);
        return link;
    }
    if (hasScheme(target, "file")) {
        link.kind = MarkdownLink::localFile;
        link.path = QDir::cleanPath(QUrl(withoutFragment(target)).toLocalFile());
        return link;
    }
    const QString file = withoutFragment(target);
    if (file.startsWith(QLatin1Char('/')) || file.startsWith(QLatin1String("./")) ||
        file.startsWith(QLatin1String("../"))) {
        link.kind = MarkdownLink::localFile;
        link.path = localPath(file, shownFile);
    }
    return link;
}

MarkdownImageSource resolveMarkdownImage(const QString& address, const QString& shownFile) {
    MarkdownImageSource source;
    if (hasScheme(address, "data")) {
        // Only the kind is set; loadMarkdownImage decodes the address it was given itself.
        source.kind = MarkdownImageSource::data;
        return source;
    }
    if (hasScheme(address, "http") || hasScheme(address, "https")) {
        source.kind = MarkdownImageSource::remote;
        source.url = QUrl(address);
        return source;
    }
    if (hasScheme(address, "file")) {
        source.kind = MarkdownImageSource::localFile;
        source.path = QDir::cleanPath(QUrl(address).toLocalFile());
        return source;
    }
    // Any other scheme ("ftp:", "javascript:"); a Windows drive letter is no scheme here.
    const QUrl url(address);
    if (!url.scheme().isEmpty() && url.scheme().size() > 1)
        return source;
    source.kind = MarkdownImageSource::localFile;
    source.path = localPath(address, shownFile);
    return source;
}

QByteArray decodeDataUrl(const QString& address) {
    if (!hasScheme(address, "data"))
        return {};
    const qsizetype comma = address.indexOf(QLatin1Char(','));
    if (comma < 0)
        return {};
    // The header lies between "data:", five characters, and the first comma: "image/png;base64" in
    // "data:image/png;base64,AAAA". Without the base64 ending the payload is taken as
    // percent-encoded text, as in "data:text/plain,a%20b".
    const QString header = address.mid(5, comma - 5);
    const QByteArray payload = address.mid(comma + 1).toLatin1();
    if (header.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive))
        return QByteArray::fromBase64(payload);
    return QByteArray::fromPercentEncoding(payload);
}

MarkdownImage loadMarkdownImage(const QString& address, const QString& shownFile) {
    const MarkdownImageSource source = resolveMarkdownImage(address, shownFile);
    MarkdownImage loaded;
    switch (source.kind) {
    case MarkdownImageSource::remote:
        return loaded;
    case MarkdownImageSource::unsupported:
        loaded.message = QCoreApplication::translate("MarkdownImage", "无法加载图片: ") + address;
        return loaded;
    case MarkdownImageSource::data:
        loaded.image = QImage::fromData(decodeDataUrl(address));
        break;
    case MarkdownImageSource::localFile: {
        // A directory fails this test as well and gets the same message as a missing file.
        if (!QFileInfo(source.path).isFile()) {
            loaded.message = QCoreApplication::translate("MarkdownImage", "图片不存在: ") + address;
            return loaded;
        }
        QImageReader reader(source.path);
        // QImageReader ignores the orientation stored in a photo's metadata unless asked, and the
        // picture would lie on its side.
        reader.setAutoTransform(true);
        loaded.image = reader.read();
        break;
    }
    }
    // Local and data: images both end here, so an unreadable file, bytes in no known image format
    // and a data: address without a comma all give this message.
    if (loaded.image.isNull())
        loaded.message = QCoreApplication::translate("MarkdownImage", "图片加载失败");
    return loaded;
}

QString fileExtension(const QString& path) {
    // Searching the name alone keeps a dot in a folder from counting: "/notes.d/readme" has no
    // extension, while "/notes.d/a.tar.GZ" gives ".gz".
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot).toLower();
}

MarkdownFileRead readMarkdownFile(const QString& path) {
    MarkdownFileRead read;
    const QFileInfo info(path);
    if (!info.exists()) {
        read.error = QCoreApplication::translate("MarkdownFileRead", "文件不存在");
        return read;
    }
    if (info.isDir()) {
        read.error = QCoreApplication::translate("MarkdownFileRead", "这是一个文件夹，不是文件");
        return read;
    }
    // Checked before opening, so that an oversized file is refused without reading any of it.
    if (info.size() > kMaxMarkdownBytes) {
        read.error =
            QCoreApplication::translate("MarkdownFileRead", "文件太大（%1 MB），最多可显示 %2 MB")
                .arg(info.size() / (1024 * 1024))
                .arg(kMaxMarkdownBytes / (1024 * 1024));
        return read;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        read.error = file.errorString();
        return read;
    }
    // Read at most one byte past the limit: the file may have grown since it was looked at.
    const QByteArray bytes = file.read(kMaxMarkdownBytes + 1);
    if (bytes.size() > kMaxMarkdownBytes) {
        read.error = QCoreApplication::translate("MarkdownFileRead", "文件太大，最多可显示 %1 MB")
                         .arg(kMaxMarkdownBytes / (1024 * 1024));
        return read;
    }
    // Stateless makes a character cut off at the end of the bytes an error instead of something
    // kept for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion happens as the result becomes a QString, so hasError means something only
    // after this line.
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        read.error = QCoreApplication::translate("MarkdownFileRead", "文件不是有效的 UTF-8 文本");
        return read;
    }
    // A byte order mark left in place would stand before the "#" of a heading on the first line.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    read.ok = true;
    read.text = std::move(text);
    return read;
}

namespace {

// The <img> tags of a stretch of text outside code as Markdown images, and every image with a
// description the renderer keeps.
QString imagesAsMarkdown(const QString& text) {
    // The address is in group 1 when double-quoted and in group 2 when single-quoted. Text arrives
    // one line at a time, so a tag broken over several lines does not match and stays as written.
    static const QRegularExpression tag(
        QStringLiteral(R"re(<img\b[^>]*?\bsrc\s*=\s*(?:"([^"]*)"|'([^']*)')[^>]*>)re"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression alt(
        QStringLiteral(R"re(\balt\s*=\s*(?:"([^"]*)"|'([^']*)'))re"),
        QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype from = 0;
    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(from, m.capturedStart() - from);
        const QString src = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        const QRegularExpressionMatch a = alt.match(m.captured());
        // At most one of the two groups holds text, so joining them picks whichever quotes were
        // used.
        QString altText = a.hasMatch() ? (a.captured(1) + a.captured(2)) : QString();
        // A bare "]" would end the description early.
        altText.replace(QLatin1Char(']'), QLatin1String("\\]"));
        // The angle brackets let the address hold spaces, which would otherwise end it.
        out += QStringLiteral("![%1](<%2>)").arg(altText, src);
        from = m.capturedEnd();
    }
    // Adds what follows the last tag, or the whole text when there was none. The replacement below
    // then runs over everything, so tags converted without an alt text get their blank description
    // too.
    out += QStringView(text).mid(from);
    // The renderer drops images whose description is empty.
    out.replace(QLatin1String("![]("), QLatin1String("![ ]("));
    return out;
}

} // namespace

// The open fence is the only state carried from line to line. Fence lines and the lines between
// them pass unchanged, and a fence left open protects the rest of the text.
QString markdownForDisplay(const QString& markdown) {
    QStringList lines = markdown.split(QLatin1Char('\n'));
    QString fence; // the open code fence, if any
    for (QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (fence.isEmpty()) {
            if (trimmed.startsWith(QLatin1String("```")) ||
                trimmed.startsWith(QLatin1String("~~~"))) {
                // Keeping the marker itself means that a "~~~" line inside a block opened with
                // backticks does not close it.
                fence = trimmed.left(3);
                continue;
            }
        } else {
            if (trimmed.startsWith(fence))
                fence.clear();
            continue;
        }
        // Even pieces between backticks are outside code spans.
        QStringList pieces = line.split(QLatin1Char('`'));
        // A line like "a `b` c" splits into "a ", "b" and " c"; index 1 is the code and is
        // skipped, and the join puts the backticks back.
        for (qsizetype i = 0; i < pieces.size(); i += 2)
            pieces[i] = imagesAsMarkdown(pieces[i]);
        line = pieces.join(QLatin1Char('`'));
    }
    return lines.join(QLatin1Char('\n'));
}
