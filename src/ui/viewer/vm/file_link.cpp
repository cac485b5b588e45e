/*
 * Turns a "file:" link into a cleaned absolute path and a page number, splitting the fragment off
 * before decoding so that an escaped "%23" stays part of the name.
 */
#include "ui/viewer/vm/file_link.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

std::optional<FileLinkTarget> resolveFileLink(const QString& url, const QString& documentPath) {
    if (!url.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive))
        return std::nullopt;
    QString rest = url.mid(5);
    // "file://name" from MuPDF is a relative name, not a host; "file:///abs" is absolute.
    if (rest.startsWith(QStringLiteral("//")))
        rest = rest.mid(2);
    const qsizetype hash = rest.indexOf(QLatin1Char('#'));
    const QString fragment = hash >= 0 ? rest.mid(hash + 1) : QString();
    const QString name =
        QUrl::fromPercentEncoding(rest.left(hash >= 0 ? hash : rest.size()).toUtf8());
    if (name.isEmpty())
        return std::nullopt;
    FileLinkTarget target;
    target.path = QDir::cleanPath(
        QFileInfo(name).isAbsolute() ? name : QFileInfo(documentPath).absoluteDir().filePath(name));
    // The parameter counts at the start or after an "&", so "page=12" and "zoom=50&page=12" both
    // ask for page 12; digits too many for an int give 0, the same as no page.
    static const QRegularExpression page(QStringLiteral("(?:^|&)page=(\\d+)"));
    if (const QRegularExpressionMatch m = page.match(fragment); m.hasMatch())
        target.page = m.captured(1).toInt();
    return target;
}
