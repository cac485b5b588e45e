/*
 * Reserves an output path and fills it in two steps. The constructor refuses unusable paths and
 * creates an empty temporary file beside the target; the caller writes to tempPath() and then
 * calls commit(), which installs that file under the final name. Until commit() succeeds,
 * _committed stays false and the destructor deletes the temporary file.
 */
#include "pdf/tools/output_file.h"

#include "pdf/pdf_error.h"
#include "utils/careful_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

[[noreturn]] void fail(const QString& message, const QString& detail = {}) {
    throw PdfError(PdfError::Kind::other, message, detail);
}

// Existing files compare by canonical path, so a symbolic link equals its target.
// canonicalFilePath() is empty for a missing file, so otherwise the absolute paths compare as
// text: /a/x/../b.pdf equals /a/b.pdf.
bool sameFile(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

} // namespace

OutputFile::OutputFile(const QString& path, bool replace, const QStringList& inputs)
    : _path(QFileInfo(path).absoluteFilePath())
    , _replace(replace) {
    const QFileInfo info(_path);
    if (path.isEmpty() || info.fileName().isEmpty())
        fail(PdfError::tr("请输入输出文件名"));
    // Tested apart from existence, since `replace` does not lift this ban.
    if (const QString clash = inputClash(_path, inputs); !clash.isEmpty())
        fail(clash);
    if (info.exists() && !replace)
        fail(PdfError::tr("输出文件已存在：%1").arg(info.fileName()));
    if (info.exists() && !info.isFile())
        fail(PdfError::tr("输出位置不是普通文件：%1").arg(_path));
    const QDir folder = info.absoluteDir();
    if (!folder.exists())
        fail(PdfError::tr("保存位置不存在：%1").arg(folder.path()));

    QTemporaryFile temp(folder.filePath(QStringLiteral(".%1.XXXXXX.part").arg(info.fileName())));
    // The file must outlive this local object, which goes at the end of the constructor.
    temp.setAutoRemove(false);
    if (!temp.open())
        fail(PdfError::tr("无法写入保存位置：%1").arg(folder.path()), temp.errorString());
    _temp = temp.fileName();
}

QString OutputFile::inputClash(const QString& path, const QStringList& inputs) {
    for (const QString& input : inputs)
        if (sameFile(input, path))
            return PdfError::tr("输出文件不能是输入文件：%1").arg(QFileInfo(path).fileName());
    return {};
}

OutputFile::~OutputFile() {
    if (!_committed && !_temp.isEmpty())
        QFile::remove(_temp);
}

void OutputFile::commit() {
    // Temporary files are private to their owner; the result is an ordinary file.
    QFile::setPermissions(_temp, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                     QFile::ReadOther);
    if (const auto failed = CarefulFile::install(_temp, _path, _replace)) {
        // The name was free in the constructor, so the file has appeared since then.
        if (!_replace && QFileInfo::exists(_path))
            fail(PdfError::tr("输出文件已存在：%1").arg(QFileInfo(_path).fileName()));
        fail(PdfError::tr("无法写入输出文件：%1").arg(*failed));
    }
    _committed = true;
}
