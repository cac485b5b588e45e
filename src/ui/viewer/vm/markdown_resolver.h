#pragma once

#include <QImage>
#include <QString>
#include <QUrl>

// Where the links and images of a Markdown file lead. Relative addresses resolve against the
// directory of the file shown, which after following a link is the linked file, not the first
// one; file:// addresses become local paths; percent escapes are decoded.

struct MarkdownLink {
    enum Kind {
        none,      // nothing happens (a bare name without "./", an anchor, another scheme)
        localFile, // `path` is the file the link names (it may not exist)
        web,       // `url` opens in the browser after a question
    };
    Kind kind = none;
    QString path;
    QUrl url;
};

MarkdownLink resolveMarkdownLink(const QString& target, const QString& shownFile);

struct MarkdownImageSource {
    enum Kind {
        localFile,   // `path`
        remote,      // `url`, http or https
        data,        // `url`, a data: address decoded in place
        unsupported, // any other scheme
    };
    Kind kind = unsupported;
    QString path;
    QUrl url;
};

MarkdownImageSource resolveMarkdownImage(const QString& address, const QString& shownFile);

// The bytes of a data: address ("data:image/png;base64,…"); empty when it is not one.
QByteArray decodeDataUrl(const QString& address);

// An image of a Markdown file that needs no network: the image, or the message shown in its
// place ("图片不存在: …", "图片加载失败", "无法加载图片: …" for an address it cannot fetch).
struct MarkdownImage {
    QImage image;
    QString message;
};

// Loads a local or data: image. Remote addresses are the caller's to fetch; for them the result
// is empty. Any thread.
MarkdownImage loadMarkdownImage(const QString& address, const QString& shownFile);

// A file's extension as the messages show it: from the last dot of its name, dot included,
// lower-cased; empty when there is none.
QString fileExtension(const QString& path);

// Reading a Markdown file as the viewer shows it.
struct MarkdownFileRead {
    bool ok = false;
    QString text;  // the file's text when ok
    QString error; // why it could not be shown, for the user
};

// Larger files are refused rather than frozen on.
inline constexpr qint64 kMaxMarkdownBytes = 8 * 1024 * 1024;

// Reads the whole file as UTF-8. Refuses a missing file, a directory, a file over
// kMaxMarkdownBytes and bytes that are not UTF-8. Any thread.
MarkdownFileRead readMarkdownFile(const QString& path);
