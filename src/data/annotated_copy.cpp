/*
 * Turns the marks kept for a PDF into a copy with PDF annotations, or into an XFDF file. A caller
 * gets the marks from archiveOf(), which goes from the file's MD5 to its archive, and passes them
 * to write() or writeXfdf(). Both build their annotations through annotationsFor(), so both refuse
 * the same outputs and pages. Failures leave as PdfError.
 */
#include "data/annotated_copy.h"

#include "data/archive_pdf_annotations.h"
#include "data/repositories/archive_repository.h"
#include "pdf/annotations/xfdf.h"
#include "pdf/pdf_document.h"
#include "pdf/tools/output_file.h"
#include "utils/file_utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <set>

namespace annotatedcopy {

// Only the last suffix is dropped: "/books/a.b.pdf" gives "/books/a.b_批注.pdf".
QString defaultPath(const QString& pdf) {
    const QFileInfo info(pdf);
    return QDir::cleanPath(
        info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral("_批注.pdf")));
}

Archive archiveOf(const QString& pdf) {
    const std::optional<QString> md5 = FileUtils::md5OfFile(pdf);
    if (!md5)
        throw PdfError(PdfError::Kind::missingFile, PdfError::tr("无法读取：%1").arg(pdf));
    const QString path = ArchiveRepository::archivePath(*md5);
    QFile file(path);
    if (!file.exists())
        throw PdfError(PdfError::Kind::other, PdfError::tr("这本书还没有批注：%1").arg(pdf));
    // The size is checked before readAll(), so an oversized archive is refused without being
    // loaded into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > ArchiveRepository::kMaxArchiveBytes)
        throw PdfError(PdfError::Kind::other, PdfError::tr("无法读取批注文件：%1").arg(path));
    QString reason;
    std::optional<Archive> archive = ArchiveRepository::decode(file.readAll(), &reason);
    if (!archive)
        throw PdfError(PdfError::Kind::other, PdfError::tr("无法读取批注文件：%1").arg(path),
                       reason);
    return std::move(*archive);
}

namespace {

// Every page that holds a mark.
std::set<int> markedPages(const Archive& archive) {
    // The set merges pages that hold both kinds of mark and runs in ascending order, so the page
    // named in a refusal is the lowest one out of range.
    std::set<int> pages;
    for (const auto& [page, markers] : archive.markers)
        if (!markers.isEmpty())
            pages.insert(page);
    for (const auto& [page, strokes] : archive.strokes)
        if (!strokes.isEmpty())
            pages.insert(page);
    return pages;
}

// The archive's marks as PDF annotations placed on `pdf`'s pages. Refuses an output over the book
// before the document is read (it would destroy it), and a mark on a page the document lacks.
QList<PdfAnnotation> annotationsFor(const QString& pdf, const Archive& archive,
                                    const QString& author, const QString& output,
                                    const QString& password) {
    const QString clash = OutputFile::inputClash(output, {pdf});
    if (!clash.isEmpty())
        throw PdfError(PdfError::Kind::other, clash);
    const std::shared_ptr<PdfDocument> doc = PdfDocument::open(pdf, password);
    QHash<int, PdfPageGeometry> pages;
    for (int page : markedPages(archive)) {
        // Page numbers start at 1. The check has to be made here, because
        // pdfAnnotationsFromArchive() silently leaves out marks on a page whose geometry it is not
        // given.
        if (page < 1 || page > doc->pageCount())
            throw PdfError(PdfError::Kind::pageOutOfRange,
                           PdfError::tr("批注所在的第 %1 页不在文档中（共 %2 页）")
                               .arg(page)
                               .arg(doc->pageCount()));
        pages.insert(page, doc->page(page));
    }
    return pdfAnnotationsFromArchive(archive, pages, author);
}

} // namespace

void write(const QString& pdf, const Archive& archive, const QString& author,
           const pdftools::Output& output, const pdfannotations::ExportOptions& options,
           const pdftools::Progress& progress) {
    pdfannotations::exportAnnotations(
        pdf, annotationsFor(pdf, archive, author, output.path, options.password), output, options,
        progress);
}

void writeXfdf(const QString& pdf, const Archive& archive, const QString& author,
               const pdftools::Output& output, const QString& password) {
    // The whole XFDF is built in memory first, so a refused page or a wrong output path throws
    // before the OutputFile is created.
    const QByteArray xfdf = pdfannotations::toXfdf(
        annotationsFor(pdf, archive, author, output.path, password), QFileInfo(pdf).fileName());
    OutputFile file(output.path, output.replace, {pdf});
    QFile temp(file.tempPath());
    // A short count means that not everything was accepted. flush() pushes out what QFile still
    // buffers, so that a write error shows here, before commit().
    if (!temp.open(QIODevice::WriteOnly) || temp.write(xfdf) != xfdf.size() || !temp.flush())
        throw PdfError(PdfError::Kind::other,
                       PdfError::tr("无法写入输出文件：%1").arg(temp.errorString()));
    temp.close();
    file.commit();
}

QString userName() {
    // USERNAME is the variable Windows sets. The result is empty when neither is set.
    const QString name = qEnvironmentVariable("USER");
    return name.isEmpty() ? qEnvironmentVariable("USERNAME") : name;
}

} // namespace annotatedcopy
