#include "pdf/tools/detail/compact_writer.h"
#include "pdf/tools/detail/tool_run.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QSet>

#include <cmath>
#include <vector>

namespace pdftools {

using namespace detail;

namespace {

struct PageImage {
    int num = 0;
    int width = 0;
};

// The image XObjects a page draws directly (up to `max`), with the page's width in points.
int listImages(fz_context* ctx, pdf_document* doc, int index, PageImage* images, int max,
               float* pageWidth) {
    int found = 0;
    fz_var(found);
    fz_try(ctx) {
        pdf_obj* page = pdf_lookup_page_obj(ctx, doc, index);
        fz_rect box = fz_empty_rect;
        fz_matrix ctm;
        pdf_page_obj_transform(ctx, page, &box, &ctm);
        *pageWidth = std::min(box.x1 - box.x0, box.y1 - box.y0);
        pdf_obj* xobjects = pdf_dict_getp_inheritable(ctx, page, "Resources/XObject");
        for (int i = 0, n = pdf_dict_len(ctx, xobjects); i < n && found < max; ++i) {
            pdf_obj* obj = pdf_dict_get_val(ctx, xobjects, i);
            if (!pdf_is_indirect(ctx, obj) ||
                !pdf_name_eq(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Subtype)), PDF_NAME(Image)))
                continue;
            images[found].num = pdf_to_num(ctx, obj);
            images[found].width = pdf_dict_get_int(ctx, obj, PDF_NAME(Width));
            ++found;
        }
    }
    fz_catch(ctx) {
        found = 0;
    }
    return found;
}

// Plain 8-bit grey or RGB images without masks: the kind that can become a JPEG as it is.
bool isPlainImage(fz_context* ctx, pdf_obj* image) {
    if (pdf_dict_get(ctx, image, PDF_NAME(SMask)) || pdf_dict_get(ctx, image, PDF_NAME(Mask)) ||
        pdf_dict_get_bool(ctx, image, PDF_NAME(ImageMask)) ||
        pdf_dict_get(ctx, image, PDF_NAME(Decode)))
        return false;
    if (pdf_dict_get_int(ctx, image, PDF_NAME(BitsPerComponent)) != 8)
        return false;
    pdf_obj* cs = pdf_dict_get(ctx, image, PDF_NAME(ColorSpace));
    return pdf_name_eq(ctx, cs, PDF_NAME(DeviceRGB)) || pdf_name_eq(ctx, cs, PDF_NAME(DeviceGray));
}

// Decodes an image into a QImage; a null image when it is not a plain one.
QImage decodeImage(fz_context* ctx, pdf_document* doc, int num) {
    fz_image* image = nullptr;
    fz_pixmap* pix = nullptr;
    int ok = 0;
    fz_var(image);
    fz_var(pix);
    fz_var(ok);
    fz_try(ctx) {
        pdf_obj* obj = pdf_new_indirect(ctx, doc, num, 0);
        ok = isPlainImage(ctx, obj);
        if (ok) {
            image = pdf_load_image(ctx, doc, obj);
            pix = fz_get_pixmap_from_image(ctx, image, nullptr, nullptr, nullptr, nullptr);
            ok = pix->alpha == 0 && (pix->n == 1 || pix->n == 3);
        }
        pdf_drop_obj(ctx, obj);
    }
    fz_catch(ctx) {
        ok = 0;
    }
    QImage result;
    if (ok) {
        const QImage::Format format =
            pix->n == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB888;
        result = QImage(pix->samples, pix->w, pix->h, int(pix->stride), format).copy();
    }
    fz_drop_pixmap(ctx, pix);
    fz_drop_image(ctx, image);
    return result;
}

void replaceImage(fz_context* ctx, pdf_document* doc, int num, const QImage& image,
                  const QByteArray& jpeg, ToolFailure& failure) {
    const unsigned char* data = reinterpret_cast<const unsigned char*>(jpeg.constData());
    const size_t size = size_t(jpeg.size());
    const int w = image.width();
    const int h = image.height();
    const bool grey = image.format() == QImage::Format_Grayscale8;
    fz_buffer* buffer = nullptr;
    pdf_obj* obj = nullptr;
    fz_var(buffer);
    fz_var(obj);
    fz_try(ctx) {
        obj = pdf_new_indirect(ctx, doc, num, 0);
        buffer = fz_new_buffer_from_copied_data(ctx, data, size);
        pdf_update_stream(ctx, doc, obj, buffer, 1);
        pdf_dict_put(ctx, obj, PDF_NAME(Filter), PDF_NAME(DCTDecode));
        pdf_dict_del(ctx, obj, PDF_NAME(DecodeParms));
        pdf_dict_put_int(ctx, obj, PDF_NAME(Width), w);
        pdf_dict_put_int(ctx, obj, PDF_NAME(Height), h);
        pdf_dict_put(ctx, obj, PDF_NAME(ColorSpace),
                     grey ? PDF_NAME(DeviceGray) : PDF_NAME(DeviceRGB));
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, buffer);
        pdf_drop_obj(ctx, obj);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
}

qint64 rawLength(fz_context* ctx, pdf_document* doc, int num) {
    qint64 length = 0;
    fz_var(length);
    fz_try(ctx) {
        pdf_obj* obj = pdf_new_indirect(ctx, doc, num, 0);
        length = pdf_dict_get_int(ctx, obj, PDF_NAME(Length));
        pdf_drop_obj(ctx, obj);
    }
    fz_catch(ctx) {
        length = 0;
    }
    return length;
}

// Images of the document wider than `maxDpi` allows across the page that shows them are
// scaled down and stored as JPEG. Returns false when `step` stopped it.
bool downsampleImages(ToolDoc& doc, double maxDpi, const Step& step) {
    fz_context* ctx = doc.ctx;
    const int count = doc.pageCount();
    QSet<int> done;
    constexpr int kMaxImagesPerPage = 256;
    PageImage images[kMaxImagesPerPage];
    for (int page = 0; page < count; ++page) {
        float pageWidth = 0;
        const int found = listImages(ctx, doc.doc, page, images, kMaxImagesPerPage, &pageWidth);
        for (int i = 0; i < found; ++i) {
            const PageImage& entry = images[i];
            if (done.contains(entry.num) || pageWidth <= 0)
                continue;
            done.insert(entry.num);
            // An image can be shown no wider than the page, so this is the least resolution at
            // which it is drawn: above the limit it certainly carries detail nobody sees.
            const double dpi = entry.width / (pageWidth / 72.0);
            if (dpi <= maxDpi)
                continue;
            const QImage original = decodeImage(ctx, doc.doc, entry.num);
            if (original.isNull())
                continue;
            const double factor = maxDpi / dpi;
            const QImage scaled =
                original.scaled(std::max(1, int(std::lround(original.width() * factor))),
                                std::max(1, int(std::lround(original.height() * factor))),
                                Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            QByteArray jpeg;
            QBuffer out(&jpeg);
            out.open(QIODevice::WriteOnly);
            if (!scaled.save(&out, "JPEG", 80) || jpeg.size() >= rawLength(ctx, doc.doc, entry.num))
                continue;
            ToolFailure failure;
            replaceImage(ctx, doc.doc, entry.num, scaled, jpeg, failure);
            failure.raiseIfFailed(PdfError::tr("无法压缩图像"));
        }
        if (step && !step(page + 1, count))
            return false;
    }
    return true;
}

// The document written by MuPDF into memory with `options` and read back: how its garbage
// collection and renumbering are had without a file of their own.
std::unique_ptr<ToolDoc> rewritten(ToolContext& context, ToolDoc& doc,
                                   const pdf_write_options& options) {
    fz_context* ctx = doc.ctx;
    fz_buffer* buffer = nullptr;
    fz_output* out = nullptr;
    QByteArray bytes;
    ToolFailure failure;
    fz_var(buffer);
    fz_var(out);
    fz_try(ctx) {
        buffer = fz_new_buffer(ctx, 1 << 20);
        out = fz_new_output_with_buffer(ctx, buffer);
        pdf_write_document(ctx, doc.doc, out, &options);
        fz_close_output(ctx, out);
    }
    fz_always(ctx) {
        fz_drop_output(ctx, out);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    if (!failure.failed) {
        unsigned char* data = nullptr;
        const size_t size = fz_buffer_storage(ctx, buffer, &data);
        bytes = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    }
    fz_drop_buffer(ctx, buffer);
    failure.raiseIfFailed(PdfError::tr("内存不足"));
    return ToolDoc::openMemory(context, bytes, PdfError::tr("无法压缩此文件"));
}

// Objects that may be shared where they are repeated: data and the resources drawn with it.
// Pages, annotations and the document's structure stay distinct even when they look alike.
bool mayShare(fz_context* ctx, pdf_obj* obj, bool stream) {
    if (stream)
        return true;
    pdf_obj* type = pdf_dict_get(ctx, obj, PDF_NAME(Type));
    return pdf_name_eq(ctx, type, PDF_NAME(Font)) ||
           pdf_name_eq(ctx, type, PDF_NAME(FontDescriptor)) ||
           pdf_name_eq(ctx, type, PDF_NAME(ExtGState));
}

// References to the numbers `replaced` maps pointed at what they map to, inside `obj` (not
// following references).
void redirect(fz_context* ctx, pdf_document* doc, pdf_obj* obj, const int* replaced, int count,
              int depth) {
    if (depth > 100)
        return;
    const int dict = pdf_is_dict(ctx, obj);
    const int n = dict ? pdf_dict_len(ctx, obj) : pdf_array_len(ctx, obj);
    for (int i = 0; i < n; ++i) {
        pdf_obj* value = dict ? pdf_dict_get_val(ctx, obj, i) : pdf_array_get(ctx, obj, i);
        if (pdf_is_indirect(ctx, value)) {
            const int num = pdf_to_num(ctx, value);
            if (num > 0 && num < count && replaced[num]) {
                pdf_obj* target = pdf_new_indirect(ctx, doc, replaced[num], 0);
                if (dict)
                    pdf_dict_put_drop(ctx, obj, pdf_dict_get_key(ctx, obj, i), target);
                else
                    pdf_array_put_drop(ctx, obj, i, target);
            }
        } else if (pdf_is_dict(ctx, value) || pdf_is_array(ctx, value)) {
            redirect(ctx, doc, value, replaced, count, depth + 1);
        }
    }
}

// Object `num` as bytes that are equal exactly when two objects are alike (its dictionary, then
// its stream's data as stored), or null when it is not to be shared.
fz_buffer* shareableBytes(fz_context* ctx, pdf_document* doc, int num, ToolFailure& failure) {
    fz_buffer* bytes = nullptr;
    fz_buffer* raw = nullptr;
    fz_output* out = nullptr;
    pdf_obj* obj = nullptr;
    fz_var(bytes);
    fz_var(raw);
    fz_var(out);
    fz_var(obj);
    fz_try(ctx) {
        obj = pdf_load_object(ctx, doc, num);
        const int stream = pdf_obj_num_is_stream(ctx, doc, num);
        if (mayShare(ctx, obj, stream)) {
            bytes = fz_new_buffer(ctx, 256);
            out = fz_new_output_with_buffer(ctx, bytes);
            pdf_print_obj(ctx, out, obj, 1, 0);
            fz_close_output(ctx, out);
            if (stream) {
                raw = pdf_load_raw_stream_number(ctx, doc, num);
                fz_append_buffer(ctx, bytes, raw);
            }
        }
    }
    fz_always(ctx) {
        fz_drop_output(ctx, out);
        fz_drop_buffer(ctx, raw);
        pdf_drop_obj(ctx, obj);
    }
    fz_catch(ctx) {
        fz_drop_buffer(ctx, bytes);
        bytes = nullptr;
        failure.capture(ctx);
    }
    return bytes;
}

// Every reference to a number `replaced` maps moved to what it maps to, and those objects
// deleted.
void replaceObjects(fz_context* ctx, pdf_document* doc, const int* replaced, int count,
                    ToolFailure& failure) {
    pdf_obj* obj = nullptr;
    fz_var(obj);
    fz_try(ctx) {
        for (int num = 1; num < count; ++num) {
            if (replaced[num])
                continue;
            obj = pdf_load_object(ctx, doc, num);
            redirect(ctx, doc, obj, replaced, count, 0);
            pdf_drop_obj(ctx, obj);
            obj = nullptr;
        }
        redirect(ctx, doc, pdf_trailer(ctx, doc), replaced, count, 0);
        for (int num = 1; num < count; ++num)
            if (replaced[num])
                pdf_delete_object(ctx, doc, num);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, obj);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
}

int xrefLength(fz_context* ctx, pdf_document* doc) {
    int count = 0;
    fz_var(count);
    fz_try(ctx) {
        count = pdf_xref_len(ctx, doc);
    }
    fz_catch(ctx) {
        count = 0;
    }
    return count;
}

// One pass of merging identical objects: every shareable object that is byte for byte another
// one is replaced by that one. Returns how many went. Comparing digests keeps it linear where
// MuPDF's own merging compares every object with every other.
int mergeDuplicatesOnce(ToolDoc& doc) {
    fz_context* ctx = doc.ctx;
    const int count = xrefLength(ctx, doc.doc);
    std::vector<int> replaced(size_t(count), 0);
    QHash<QByteArray, int> first;
    int merged = 0;
    for (int num = 1; num < count; ++num) {
        ToolFailure failure; // an object that cannot be read is left as it is
        fz_buffer* bytes = shareableBytes(ctx, doc.doc, num, failure);
        if (!bytes)
            continue;
        unsigned char* data = nullptr;
        const size_t size = fz_buffer_storage(ctx, bytes, &data);
        const QByteArray key = QCryptographicHash::hash(QByteArrayView(data, qsizetype(size)),
                                                        QCryptographicHash::Sha256);
        fz_drop_buffer(ctx, bytes);
        if (const int kept = first.value(key)) {
            replaced[size_t(num)] = kept;
            ++merged;
        } else {
            first.insert(key, num);
        }
    }
    if (merged > 0) {
        ToolFailure failure;
        replaceObjects(ctx, doc.doc, replaced.data(), count, failure);
        failure.raiseIfFailed(PdfError::tr("无法压缩此文件"));
    }
    return merged;
}

// Merging fonts' files can make the fonts alike, and then the resources that name them: a few
// passes reach what one cannot.
void mergeDuplicates(ToolDoc& doc) {
    constexpr int kMaxPasses = 4;
    for (int pass = 0; pass < kMaxPasses; ++pass)
        if (mergeDuplicatesOnce(doc) == 0)
            return;
}

// The input as it is, when nothing smaller could be made of it.
void copyWhole(const QString& input, const QString& target) {
    QFile from(input), to(target);
    if (!from.open(QIODevice::ReadOnly) || !to.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(PdfError::tr("无法写入输出文件：%1").arg(to.errorString()));
    while (!from.atEnd()) {
        const QByteArray chunk = from.read(1 << 20);
        if (chunk.isEmpty() || to.write(chunk) != chunk.size())
            fail(PdfError::tr("无法写入输出文件：%1").arg(PdfError::tr("磁盘已满")));
    }
    if (!to.flush())
        fail(PdfError::tr("无法写入输出文件：%1").arg(PdfError::tr("磁盘已满")));
}

} // namespace

CompressResult compress(const QString& input, CompressLevel level, const Output& output,
                        const Progress& progress) {
    OutputFile out(output.path, output.replace, {input});
    ToolContext context;
    auto doc = ToolDoc::open(context, input);
    if (level == CompressLevel::strong &&
        !downsampleImages(*doc, 150, stepsFrom(progress, 0, doc->pageCount())))
        throw PdfToolCancelled();
    if (doc->isEncrypted()) {
        // Strings and streams stay encrypted as they are; MuPDF's writer knows how.
        pdf_write_options options = writeOptions();
        options.do_garbage = level == CompressLevel::light ? 0 : 2;
        options.do_compress_fonts = 1;
        options.do_compress_images = 1;
        doc->save(out.tempPath(), options);
    } else if (level == CompressLevel::light) {
        pdf_detail::writeCompact(*doc, out.tempPath());
    } else {
        // Unused objects dropped and the rest renumbered without gaps, then duplicates merged.
        pdf_write_options options = pdf_default_write_options;
        options.do_garbage = 2;
        auto cleaned = rewritten(context, *doc, options);
        doc.reset();
        stopIfCancelled(progress);
        mergeDuplicates(*cleaned);
        stopIfCancelled(progress);
        pdf_detail::writeCompact(*cleaned, out.tempPath(), {.recompress = true});
    }
    stopIfCancelled(progress);
    CompressResult result{QFileInfo(input).size(), QFileInfo(out.tempPath()).size()};
    if (result.sizeAfter >= result.sizeBefore) {
        // Never a larger file: the original is what the user gets.
        copyWhole(input, out.tempPath());
        result.sizeAfter = result.sizeBefore;
        result.alreadyCompact = true;
    }
    out.commit();
    return result;
}

} // namespace pdftools
