#include "pdf/tools/pdf_tools.h"

#include "pdf/pdf_document.h"
#include "pdf/tools/detail/tool_engine.h"
#include "pdf/tools/output_file.h"
#include "pdf/tools/page_selection.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <cstring>
#include <vector>

using pdf_detail::ToolContext;
using pdf_detail::ToolDoc;

namespace pdftools {

PdfToolCancelled::PdfToolCancelled()
    : PdfError(Kind::other, PdfError::tr("已取消")) {}

namespace {

[[noreturn]] void fail(const QString& message) {
    throw PdfError(PdfError::Kind::other, message);
}

// Reports and asks whether to go on.
bool advance(const Progress& progress, int done, int total) {
    if (progress.report)
        progress.report(done, total);
    return !(progress.cancelled && progress.cancelled());
}

void stopIfCancelled(const Progress& progress) {
    if (progress.cancelled && progress.cancelled())
        throw PdfToolCancelled();
}

// Writes the whole document in one step and puts it in place unless cancelled meanwhile.
void saveWhole(ToolDoc& doc, OutputFile& out, const pdf_write_options& options,
               const Progress& progress) {
    advance(progress, 0, 1);
    doc.save(out.tempPath(), options);
    if (!advance(progress, 1, 1))
        throw PdfToolCancelled();
    out.commit();
}

pdf_detail::Step stepsFrom(const Progress& progress, int offset, int total) {
    return [&progress, offset, total](int done, int) {
        return advance(progress, offset + done, total);
    };
}

pdf_write_options writeOptions() {
    pdf_write_options options = pdf_default_write_options;
    options.do_compress = 1; // streams we add are written plainly; deflate them
    return options;
}

PageSelection select(const QString& ranges, int pageCount) {
    PageSelection selection = PageSelection::parse(ranges, pageCount);
    if (!selection.isValid())
        fail(selection.error());
    return selection;
}

void copyPassword(char (&field)[128], const QString& password) {
    const QByteArray utf8 = password.toUtf8();
    if (utf8.size() >= qsizetype(sizeof field))
        fail(PdfError::tr("密码过长（最多 127 个字节）"));
    std::memcpy(field, utf8.constData(), size_t(utf8.size()));
    field[utf8.size()] = '\0';
}

// The watermark as a one-page PDF of exactly the text's size. Qt embeds the font subset that
// the text needs, also for Chinese text.
QByteArray makeStamp(const Watermark& mark, const QString& text) {
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPointSizeF(mark.fontSize);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(72); // one device pixel is one point
        writer.setCreator(QStringLiteral("Lekto"));
        const QFontMetricsF metrics(font, &writer);
        const double padding = mark.fontSize * 0.1;
        const QSizeF size(metrics.horizontalAdvance(text) + 2 * padding,
                          metrics.height() + 2 * padding);
        writer.setPageMargins(QMarginsF());
        writer.setPageSize(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch));
        QPainter painter(&writer);
        painter.setFont(font);
        painter.setPen(mark.color);
        painter.setOpacity(std::clamp(mark.opacity, 0.0, 1.0));
        painter.drawText(QPointF(padding, padding + metrics.ascent()), text);
    }
    return bytes;
}

// Where the mark goes on a page as shown: rotated about its centre, the centre placed by the
// position with a margin around the rotated mark.
QTransform placement(const Watermark& mark, QSizeF stamp, QSizeF page) {
    const double radians = mark.angle * M_PI / 180.0;
    const double w = stamp.width(), h = stamp.height();
    const double boxW = std::abs(w * std::cos(radians)) + std::abs(h * std::sin(radians));
    const double boxH = std::abs(w * std::sin(radians)) + std::abs(h * std::cos(radians));
    constexpr double margin = 36; // half an inch
    const double left = margin + boxW / 2, right = page.width() - margin - boxW / 2;
    const double top = margin + boxH / 2, bottom = page.height() - margin - boxH / 2;
    QPointF centre(page.width() / 2, page.height() / 2);
    switch (mark.position) {
    case WatermarkPosition::center:
        break;
    case WatermarkPosition::topLeft:
        centre = {left, top};
        break;
    case WatermarkPosition::topRight:
        centre = {right, top};
        break;
    case WatermarkPosition::bottomLeft:
        centre = {left, bottom};
        break;
    case WatermarkPosition::bottomRight:
        centre = {right, bottom};
        break;
    }
    // The mark's space has y up; the page as shown has y down.
    return QTransform::fromTranslate(-w / 2, -h / 2) * QTransform::fromScale(1, -1) *
           QTransform().rotate(-mark.angle) * QTransform::fromTranslate(centre.x(), centre.y());
}

void writePages(const QString& input, const QList<PageEdit>& pages, const OutputFile& out,
                const Progress& progress) {
    QStringList numbers;
    bool rotated = false;
    for (const PageEdit& edit : pages) {
        numbers.append(QString::number(edit.page));
        rotated = rotated || edit.rotation % 360 != 0;
    }
    advance(progress, 0, 2);
    pdf_detail::retainPages(input, numbers.join(QLatin1Char(',')).toLatin1(), out.tempPath());
    stopIfCancelled(progress);
    if (rotated) {
        const QString turned = out.tempPath() + QStringLiteral(".rotated");
        {
            ToolContext context;
            auto doc = ToolDoc::open(context, out.tempPath());
            for (int i = 0; i < pages.size(); ++i)
                if (pages[i].rotation % 360 != 0)
                    pdf_detail::rotatePage(*doc, i, pages[i].rotation);
            try {
                doc->save(turned, writeOptions());
            } catch (...) {
                QFile::remove(turned);
                throw;
            }
        }
        if (std::rename(QFile::encodeName(turned).constData(),
                        QFile::encodeName(out.tempPath()).constData()) != 0) {
            QFile::remove(turned);
            fail(PdfError::tr("无法写入输出文件"));
        }
    }
    if (!advance(progress, 2, 2))
        throw PdfToolCancelled();
}

} // namespace

int pageCount(const QString& path) {
    ToolContext context;
    return ToolDoc::open(context, path)->pageCount();
}

void merge(const QStringList& inputs, const Output& output, const Progress& progress) {
    if (inputs.isEmpty())
        fail(PdfError::tr("请添加要合并的文件"));
    OutputFile out(output.path, output.replace, inputs);
    ToolContext context;
    std::vector<std::unique_ptr<ToolDoc>> docs;
    int total = 0;
    for (const QString& input : inputs) {
        docs.push_back(ToolDoc::open(context, input));
        total += docs.back()->pageCount();
    }
    auto merged = ToolDoc::create(context);
    int done = 0;
    for (size_t i = 0; i < docs.size(); ++i) {
        const QString title = QFileInfo(inputs[qsizetype(i)]).completeBaseName();
        if (!pdf_detail::appendDocument(*merged, *docs[i], title, stepsFrom(progress, done, total)))
            throw PdfToolCancelled();
        done += docs[i]->pageCount();
        docs[i].reset(); // everything needed was copied
    }
    // Every object of the new document is in use and numbered without gaps: it can be written
    // compactly straight away.
    pdf_detail::writeCompact(*merged, out.tempPath());
    out.commit();
}

void extract(const QString& input, const QString& ranges, const Output& output,
             const Progress& progress) {
    const PageSelection selection = select(ranges, pageCount(input));
    QList<PageEdit> pages;
    for (int page : selection.pages())
        pages.append({page, 0});
    editPages(input, pages, output, progress);
}

QStringList extractEach(const QString& input, const QString& ranges, const QString& folder,
                        const QString& baseName, bool replace, const Progress& progress) {
    const PageSelection selection = select(ranges, pageCount(input));
    // Every name is checked before anything is written, and nothing is committed until all
    // files are complete.
    std::vector<std::unique_ptr<OutputFile>> outs;
    for (const PageSelection::Range& range : selection.ranges()) {
        const QString name =
            QStringLiteral("%1_%2.pdf").arg(baseName, PageSelection::format({range}));
        outs.push_back(
            std::make_unique<OutputFile>(QDir(folder).filePath(name), replace, QStringList{input}));
    }
    const int total = int(outs.size());
    for (int i = 0; i < total; ++i) {
        const PageSelection::Range range = selection.ranges()[i];
        QList<PageEdit> pages;
        for (int page = range.first; page <= range.last; ++page)
            pages.append({page, 0});
        writePages(input, pages, *outs[size_t(i)], {});
        if (!advance(progress, i + 1, total))
            throw PdfToolCancelled();
    }
    QStringList written;
    for (auto& out : outs) {
        out->commit();
        written.append(out->path());
    }
    return written;
}

void editPages(const QString& input, const QList<PageEdit>& pages, const Output& output,
               const Progress& progress) {
    if (pages.isEmpty())
        fail(PdfError::tr("没有选择任何页面"));
    const int count = pageCount(input);
    for (const PageEdit& edit : pages) {
        if (edit.page < 1 || edit.page > count)
            fail(PdfError::tr("页码超出范围: %1（共 %2 页）").arg(edit.page).arg(count));
        if (edit.rotation % 90 != 0)
            fail(PdfError::tr("旋转角度必须是 90 的倍数"));
    }
    OutputFile out(output.path, output.replace, {input});
    writePages(input, pages, out, progress);
    out.commit();
}

CompressResult compress(const QString& input, CompressLevel level, const Output& output,
                        const Progress& progress) {
    OutputFile out(output.path, output.replace, {input});
    ToolContext context;
    auto doc = ToolDoc::open(context, input);
    if (level == CompressLevel::strong &&
        !pdf_detail::downsampleImages(*doc, 150, stepsFrom(progress, 0, doc->pageCount())))
        throw PdfToolCancelled();
    pdf_write_options options = writeOptions();
    // Unused objects dropped and the rest renumbered without gaps. MuPDF's duplicate merging
    // (garbage level 3) compares every object with every other: minutes on a long manual.
    options.do_garbage = 2;
    options.do_compress_fonts = 1;
    options.do_compress_images = 1;
    if (doc->isEncrypted()) {
        // Strings and streams stay encrypted as they are; MuPDF's writer knows how.
        doc->save(out.tempPath(), options);
    } else {
        const QString clean = out.tempPath() + QStringLiteral(".clean");
        try {
            doc->save(clean, options);
            stopIfCancelled(progress);
            ToolContext compactContext;
            auto cleaned = ToolDoc::open(compactContext, clean);
            pdf_detail::writeCompact(*cleaned, out.tempPath());
        } catch (...) {
            QFile::remove(clean);
            throw;
        }
        QFile::remove(clean);
    }
    stopIfCancelled(progress);
    CompressResult result{QFileInfo(input).size(), QFileInfo(out.tempPath()).size()};
    out.commit();
    return result;
}

void encrypt(const QString& input, const QString& userPassword, const QString& ownerPassword,
             const Permissions& permissions, const Output& output, const Progress& progress) {
    if (userPassword.isEmpty() && ownerPassword.isEmpty())
        fail(PdfError::tr("请输入密码"));
    pdf_write_options options = writeOptions();
    options.do_encrypt = PDF_ENCRYPT_AES_256;
    copyPassword(options.upwd_utf8, userPassword);
    copyPassword(options.opwd_utf8, ownerPassword.isEmpty() ? userPassword : ownerPassword);
    int allowed = ~3; // bits 1 and 2 must be zero; every other bit grants
    if (!permissions.print)
        allowed &= ~(PDF_PERM_PRINT | PDF_PERM_PRINT_HQ);
    if (!permissions.copy)
        allowed &= ~PDF_PERM_COPY;
    if (!permissions.modify)
        allowed &= ~(PDF_PERM_MODIFY | PDF_PERM_ASSEMBLE);
    if (!permissions.annotate)
        allowed &= ~(PDF_PERM_ANNOTATE | PDF_PERM_FORM);
    options.permissions = allowed;

    OutputFile out(output.path, output.replace, {input});
    ToolContext context;
    auto doc = ToolDoc::open(context, input);
    saveWhole(*doc, out, options, progress);
}

void decrypt(const QString& input, const QString& password, const Output& output,
             const Progress& progress) {
    OutputFile out(output.path, output.replace, {input});
    ToolContext context;
    auto doc = ToolDoc::open(context, input, password);
    if (!doc->isEncrypted())
        fail(PdfError::tr("此文件没有加密：%1").arg(QFileInfo(input).fileName()));
    pdf_write_options options = writeOptions();
    options.do_encrypt = PDF_ENCRYPT_NONE;
    saveWhole(*doc, out, options, progress);
}

void watermark(const QString& input, const Watermark& mark, const Output& output,
               const Progress& progress) {
    // One line: a watermark is a short mark, not a paragraph.
    const QString text = mark.text.simplified();
    if (text.isEmpty())
        fail(PdfError::tr("请输入水印文字"));
    if (text.size() > kMaxWatermarkLength)
        fail(PdfError::tr("水印文字过长（最多 %1 个字符）").arg(kMaxWatermarkLength));
    if (!(mark.fontSize >= 4 && mark.fontSize <= 400))
        fail(PdfError::tr("水印字号必须在 4 到 400 之间"));
    OutputFile out(output.path, output.replace, {input});
    ToolContext context;
    auto doc = ToolDoc::open(context, input);
    auto stampDoc = ToolDoc::openMemory(context, makeStamp(mark, text));
    pdf_detail::Stamp stamp(*doc, *stampDoc);
    const int count = doc->pageCount();
    for (int i = 0; i < count; ++i) {
        stamp.drawOn(i, [&](QSizeF page) { return placement(mark, stamp.size(), page); });
        if (!advance(progress, i + 1, count))
            throw PdfToolCancelled();
    }
    doc->save(out.tempPath(), writeOptions());
    out.commit();
}

QStringList convert(const QString& input, ConvertFormat format, const Output& output, int dpi,
                    const Progress& progress) {
    if (format == ConvertFormat::docx || format == ConvertFormat::odt) {
        OutputFile out(output.path, output.replace, {input});
        ToolContext context;
        auto doc = ToolDoc::open(context, input);
        const char* writer = format == ConvertFormat::docx ? "docx" : "odt";
        if (!pdf_detail::writeAs(*doc, out.tempPath(), writer,
                                 stepsFrom(progress, 0, doc->pageCount())))
            throw PdfToolCancelled();
        out.commit();
        return {out.path()};
    }

    const std::shared_ptr<PdfDocument> doc = PdfDocument::open(input);
    const int count = doc->pageCount();
    if (format == ConvertFormat::text) {
        OutputFile out(output.path, output.replace, {input});
        QFile file(out.tempPath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fail(PdfError::tr("无法写入输出文件：%1").arg(file.errorString()));
        for (int page = 1; page <= count; ++page) {
            // A form feed ends each page, as text extractors do.
            const QByteArray text = doc->pageText(page)->text().toUtf8() + "\n\f";
            if (file.write(text) != text.size())
                fail(PdfError::tr("无法写入输出文件：%1").arg(file.errorString()));
            if (!advance(progress, page, count))
                throw PdfToolCancelled();
        }
        if (!file.flush())
            fail(PdfError::tr("无法写入输出文件：%1").arg(file.errorString()));
        file.close();
        out.commit();
        return {out.path()};
    }

    if (dpi < 10 || dpi > 1200)
        fail(PdfError::tr("分辨率必须在 10 到 1200 之间"));
    const QFileInfo info(output.path);
    const char* kind = format == ConvertFormat::png ? "PNG" : "JPEG";
    const QString suffix =
        format == ConvertFormat::png ? QStringLiteral("png") : QStringLiteral("jpg");
    std::vector<std::unique_ptr<OutputFile>> outs;
    for (int page = 1; page <= count; ++page) {
        const QString name =
            QStringLiteral("%1-%2.%3").arg(info.completeBaseName()).arg(page).arg(suffix);
        outs.push_back(std::make_unique<OutputFile>(info.absoluteDir().filePath(name),
                                                    output.replace, QStringList{input}));
    }
    for (int page = 1; page <= count; ++page) {
        const QImage image = doc->renderPage(page, dpi / 72.0);
        if (image.isNull() || !image.save(outs[size_t(page - 1)]->tempPath(), kind, 90))
            fail(PdfError::tr("第 %1 页无法保存为图像").arg(page));
        if (!advance(progress, page, count))
            throw PdfToolCancelled();
    }
    QStringList written;
    for (auto& out : outs) {
        out->commit();
        written.append(out->path());
    }
    return written;
}

QList<PageEdit> rotationEdits(int pageCount, const QString& pages, int degrees) {
    const QList<int> chosen = select(pages, pageCount).pages();
    QList<PageEdit> edits;
    for (int page = 1; page <= pageCount; ++page)
        edits.append({page, chosen.contains(page) ? degrees : 0});
    return edits;
}

QList<PageEdit> deletionEdits(int pageCount, const QString& pages) {
    const QList<int> removed = select(pages, pageCount).pages();
    QList<PageEdit> edits;
    for (int page = 1; page <= pageCount; ++page)
        if (!removed.contains(page))
            edits.append({page, 0});
    if (edits.isEmpty())
        fail(PdfError::tr("不能删除所有页面"));
    return edits;
}

QList<PageEdit> orderEdits(int pageCount, const QString& order) {
    const QList<int> pages = select(order, pageCount).pages();
    QList<bool> seen(pageCount + 1, false);
    for (int page : pages) {
        if (seen[page])
            fail(PdfError::tr("新顺序必须包含每一页，且每页只出现一次"));
        seen[page] = true;
    }
    if (pages.size() != pageCount)
        fail(PdfError::tr("新顺序必须包含每一页，且每页只出现一次"));
    QList<PageEdit> edits;
    for (int page : pages)
        edits.append({page, 0});
    return edits;
}

} // namespace pdftools
