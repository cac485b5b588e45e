#include "utils/file_utils.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtConcurrent>

namespace FileUtils {

std::optional<QString> md5OfFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!hash.addData(&file))
        return std::nullopt;
    return QString::fromLatin1(hash.result().toHex());
}

QFuture<std::optional<QString>> calculateFileHash(const QString& path) {
    return QtConcurrent::run([path] { return md5OfFile(path); });
}

} // namespace FileUtils
